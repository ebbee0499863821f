#pragma once
// The pick lists of master data that entry frames, criteria panels and edit
// dialogs offer. A failing read gives an empty list without a message.
#include <QString>
#include <QStringList>

// Customer names (aa_company), by code.
QStringList CustomerNames();
// Staff names, by name.
QStringList StaffNames();
// Staff names whose type contains `type` ("主管", "会计", "收款人"), by name.
QStringList StaffNamesOfType(const QString &type);
// Payment method names (aa_chargetype), by name.
QStringList ChargeTypeNames();
// Room codes (aa_goods.tablecode), by code.
QStringList RoomCodes();
QStringList UnitNames();
QStringList RemarkNames();
