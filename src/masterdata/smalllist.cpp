/*
 * Serves the three name-only lists (units, payment methods and remarks), each described by a
 * SmallListKind that MakeKind builds once. Rows hold a key, a name and a namecode. LoadSmallList
 * reads them by name, and SaveSmallListRow checks for empty and duplicate names before it updates
 * or inserts. The delete functions remove one row or the whole table.
 */
#include "masterdata/smalllist.h"

#include <QSqlQuery>

#include "data/database.h"
#include "data/readerror.h"
#include "data/sqldialect.h"
#include "masterdata/namecode.h"

namespace {
SmallListKind MakeKind(const char *table, const char *key, const char *form, const char *caption, const char *column,
                       int width, const char *dialog, const char *word) {
  SmallListKind k;
  k.table = QLatin1String(table);
  k.keyField = QLatin1String(key);
  k.formName = QLatin1String(form);
  k.listCaption = QString::fromUtf8(caption);
  k.columnCaption = QString::fromUtf8(column);
  k.columnWidth = width;
  k.dialogCaption = QString::fromUtf8(dialog);
  // The one word gives the label and both messages: "单位" yields "单位：", "单位不能为空！" and "单位重复！".
  const QString w = QString::fromUtf8(word);
  k.nameLabel = w + QStringLiteral("：");
  k.emptyMessage = w + QStringLiteral("不能为空！");
  k.duplicateMessage = w + QStringLiteral("重复！");
  return k;
}

const QString kSaveFailed = QStringLiteral("保存失败！");
}  // namespace

const SmallListKind &UnitKind() {
  static const SmallListKind k =
      MakeKind("aa_unit", "unitid", "Form_AA_Unit", "收费单位", "单位", 160, "单位资料", "单位");
  return k;
}

const SmallListKind &ChargetypeKind() {
  static const SmallListKind k =
      MakeKind("aa_chargetype", "chargetypeid", "Form_AA_Chargetype", "收款方式", "方式", 200, "收款方式", "方式");
  return k;
}

const SmallListKind &RemarkKind() {
  static const SmallListKind k =
      MakeKind("aa_remark", "remarkid", "Form_AA_Remark", "收据备注", "备注", 160, "备注资料", "备注");
  return k;
}

bool LoadSmallList(const SmallListKind &kind, QList<SmallListRow> *rows) {
  // Cleared first, and again after a failed read, so rows is empty whenever false is returned.
  rows->clear();
  QSqlQuery q = NewQuery();
  if (!OpenSelect(q, kind.table, QStringLiteral("*"), QStringLiteral("name asc"), QString())) return ReadCompleted(q);
  while (q.next()) {
    SmallListRow row;
    row.key = q.value(kind.keyField).toLongLong();
    row.name = q.value(QStringLiteral("name")).toString();
    row.namecode = q.value(QStringLiteral("namecode")).toString();
    rows->append(row);
  }
  if (ReadCompleted(q)) return true;
  rows->clear();
  return false;
}

bool SmallListNameTaken(const SmallListKind &kind, const QString &name, qint64 exceptKey) {
  // The key test lets a row change the case of its own name.
  const QString sql = QStringLiteral("select count(%1) as iCnt from %2 where %3 and %1<>?")
                          .arg(kind.keyField, kind.table, EqualsIgnoringCase(QStringLiteral("name")));
  // The name is compared ignoring case; any count above zero means the name is taken.
  return QueryValue(sql, {name, exceptKey}).toLongLong() > 0;
}

bool DeleteSmallListRow(const SmallListKind &kind, qint64 key) {
  return ExecDelete(kind.table, QStringLiteral("%1=?").arg(kind.keyField), {key});
}

// Passes no condition, for clearing the whole list.
bool DeleteAllSmallList(const SmallListKind &kind) { return ExecDelete(kind.table, QString()); }

SmallListSaveResult SaveSmallListRow(const SmallListKind &kind, bool changeMode, const SmallListRow &old,
                                     const QString &name, const QString &namecode) {
  SmallListSaveResult result;
  // Filled before any check, so the caller gets the typed values back even with an error message.
  result.row = {changeMode ? old.key : 0, name, namecode};
  // Only a blank name is refused; the name itself is stored as typed, not trimmed.
  if (name.trimmed().isEmpty()) {
    result.message = kind.emptyMessage;
    return result;
  }
  try {
    if (changeMode) {
      const bool nameChanged = name != old.name;
      const bool codeChanged = namecode != old.namecode;
      // Nothing changed: no write, and written stays false.
      if (!nameChanged && !codeChanged) return result;
      // The duplicate test runs only when the name changed, and it leaves this row's key out.
      if (nameChanged && SmallListNameTaken(kind, name, old.key)) {
        result.message = kind.duplicateMessage;
        return result;
      }
      QStringList assignments;
      QVariantList binds;
      if (nameChanged) {
        assignments << QStringLiteral("name=?");
        binds << name;
      }
      if (codeChanged) {
        assignments << QStringLiteral("namecode=?");
        binds << namecode;
      }
      binds << old.key;
      if (!ExecUpdate(kind.table, assignments.join(QLatin1Char(',')), QStringLiteral("%1=?").arg(kind.keyField),
                      binds)) {
        result.message = kSaveFailed;
        return result;
      }
    } else {
      if (SmallListNameTaken(kind, name)) {
        result.message = kind.duplicateMessage;
        return result;
      }
      const qint64 key = InsertWithKey(kind.table, QStringLiteral("name,namecode,") + kind.keyField, {name, namecode});
      // A key of 0 means the insert failed.
      if (key == 0) {
        result.message = kSaveFailed;
        return result;
      }
      result.row.key = key;
    }
  } catch (const DbError &) {
    result.message = kSaveFailed;
    return result;
  }
  // Set only once a row was actually updated or inserted.
  result.written = true;
  return result;
}

QString FilledNameCode(const QString &namecode, const QString &name) {
  // A typed namecode is kept; only an empty one is filled from a non-empty name.
  if (!namecode.isEmpty() || name.isEmpty()) return namecode;
  return MakeNameCode(name);
}
