#pragma once
// The three small master lists (charge units, payment methods, receipt
// remarks): one table each of a unique name and its mnemonic code. They
// differ only in names, captions and messages, held in SmallListKind.
#include <QList>
#include <QString>

struct SmallListKind {
  QString table;          // aa_unit
  QString keyField;       // unitid
  QString formName;       // Form_AA_Unit; the dialog adds "_Edit1"
  QString listCaption;    // 收费单位
  QString columnCaption;  // 单位
  int columnWidth = 160;
  QString dialogCaption;     // 单位资料
  QString nameLabel;         // 单位：
  QString emptyMessage;      // 单位不能为空！
  QString duplicateMessage;  // 单位重复！
};

const SmallListKind &UnitKind();
const SmallListKind &ChargetypeKind();
const SmallListKind &RemarkKind();

struct SmallListRow {
  qint64 key = 0;
  QString name;
  QString namecode;
};

// Every row ordered by name; false (and no rows) when the table can't be read.
bool LoadSmallList(const SmallListKind &kind, QList<SmallListRow> *rows);

// True when another row (not `exceptKey`) holds the name. Names compare as
// the receipt screens look them up: letters without regard to case.
// Throws DbError.
bool SmallListNameTaken(const SmallListKind &kind, const QString &name, qint64 exceptKey = 0);

bool DeleteSmallListRow(const SmallListKind &kind, qint64 key);
bool DeleteAllSmallList(const SmallListKind &kind);

struct SmallListSaveResult {
  QString message;       // "" on success
  SmallListRow row;      // the row as stored (key of a new row included)
  bool written = false;  // false for an unchanged row
  bool Ok() const { return message.isEmpty(); }
};

// Saves a new row (changeMode false) or changes row old.key. Only what
// differs from `old` is written; an unchanged row succeeds without writing.
SmallListSaveResult SaveSmallListRow(const SmallListKind &kind, bool changeMode, const SmallListRow &old,
                                     const QString &name, const QString &namecode);

// The mnemonic code a field keeps when focus leaves it: an empty code is
// made from a non-empty name, a typed one stays.
QString FilledNameCode(const QString &namecode, const QString &name);
