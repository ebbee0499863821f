#pragma once
// The settings store: the system switches (xt_accountset) and the numbering
// rules (xt_billconfig). Loading them with config.ini into CurrentSettings(),
// and the rows the system-settings screen edits.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/receiptlayout.h"
#include "core/systemsettings.h"

// Reads xt_accountset (newest key first) and config.ini into
// CurrentSettings() and applies the normalisations. Unknown keys are
// ignored; unreadable values take their defaults. The SMS values are loaded
// separately (LoadSmsSettings).
void LoadSystemSettings();

// One switch of xt_accountset as the system-settings screen lists it.
struct SwitchRow {
  int accountsetid = 0;
  QString name;
  QString value;  // cfgvalues
  QString remark;
};

// The switches the screen shows (typeflag 0), by remark and key. Throws
// DbError.
QList<SwitchRow> ReadSwitchRows(const QSqlDatabase &db);
// Stores the value of one switch, inside the caller's transaction. Throws
// DbError.
void StoreSwitchValue(const QSqlDatabase &db, int accountsetid, const QString &value);
// Stores which entry layout the entry window opens with next time
// (receiptsample); false when it could not be written.
bool StoreEntryLayout(const QSqlDatabase &db, ReceiptLayout layout);

// A key the screen does not list (typeflag 1), such as a gateway address:
// its value, trimmed, or empty text when the key is missing or unreadable.
QString ReadHiddenSetting(const QSqlDatabase &db, const QString &key);
// Whether the key exists; throws DbError.
bool HiddenSettingExists(const QSqlDatabase &db, const QString &key);
// Stores the value of the key, adding the key with its name and remark when
// it is missing; inside the caller's transaction. Throws DbError.
void StoreHiddenSetting(const QSqlDatabase &db, const QString &key, const QString &value, const QString &name,
                        const QString &remark);

// One numbering rule of xt_billconfig as the screen edits it.
struct BillRuleRow {
  int billconfigid = 0;
  QString billtype;
  QString billmark;
  QString codetype;
  QString separator;
  QString startno;
  QString example;
  bool dateseparator = false;
  bool notype = false;
};

// Every rule, by key. Throws DbError.
QList<BillRuleRow> ReadBillRules(const QSqlDatabase &db);
// Stores the editable columns of one rule, inside the caller's transaction.
// Throws DbError.
void StoreBillRule(const QSqlDatabase &db, const BillRuleRow &row);
