#pragma once
// The pick lists and quick searches of the entry frames. Failing reads give
// empty lists without a message.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "masterdata/picklists.h"  // StaffNamesOfType, UnitNames, RemarkNames

// Quick searches matching code, name and mnemonic code (customers also
// contact, telephone, address, identity number and remark); an empty text
// lists everything. Rows hold the table's columns by name. Rooms and
// customers are read a page at a time (`limit` rows from `offset`, by code);
// the few payment methods all at once.
QList<QVariantMap> SearchRooms(const QString &text, int offset, int limit);
QList<QVariantMap> SearchCustomers(const QString &text, int offset, int limit);
QList<QVariantMap> SearchChargeTypes(const QString &text);
// Rows a quick-search list reads per page.
constexpr int kSearchPageRows = 200;

// How often the stored receipt was printed; 0 when it can't be read.
int ReceiptPrintCount(qint64 saleId);
// True when another receipt already carries this number.
bool BillCodeTaken(const QString &billCode);
