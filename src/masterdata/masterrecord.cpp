/*
 * Keeps a dialog's snapshot of one master record and saves it. StartNew or StartChange sets
 * RecordId, OldValues and OldTypeId, and IsChanged compares the dialog's values with that
 * snapshot. Save validates and normalises the values. SaveChange then writes only the columns that
 * differ from the snapshot, while SaveNew inserts a full row inside a transaction and sets
 * RecordId. Failures come back as a message plus the field to focus.
 */
#include "masterdata/masterrecord.h"

#include <QVariantList>

#include "data/billnumbering.h"
#include "data/database.h"

namespace {
// Any text that is not a number counts as 0, so "", "abc" and "0" compare equal.
double Number(const QString &text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}
}  // namespace

QString MasterRecordEdit::CleanNumber(const QString &text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // " 12.5 " gives "12.5"; "-3" and "x" give "0".
  if (!ok || v < 0 || text.trimmed().isEmpty()) return QStringLiteral("0");
  return text.trimmed();
}

void MasterRecordEdit::StartNew(qint64 defaultTypeId) {
  RecordId = 0;
  OldValues = QStringList();
  // One empty value per field, so an untouched new dialog with the default category reads as
  // unchanged.
  for (int i = 0; i < kind_.fields.size(); ++i) OldValues << QString();
  OldTypeId = defaultTypeId;
}

void MasterRecordEdit::StartChange(qint64 key, const QStringList &values, qint64 typeId) {
  RecordId = key;
  OldValues = values;
  OldTypeId = typeId;
}

bool MasterRecordEdit::SameNumber(const QString &a, const QString &b) const { return Number(a) == Number(b); }

bool MasterRecordEdit::IsChanged(const QStringList &values, qint64 typeId) const {
  if (Cancelled) return false;
  if (typeId != OldTypeId) return true;
  for (int i = 0; i < kind_.fields.size(); ++i) {
    const QString now = values.value(i);
    const QString old = OldValues.value(i);
    // The number field is compared by value, so "80" and "80.0" count as equal.
    if (i == kind_.numberField ? !SameNumber(now, old) : now != old) return true;
  }
  return false;
}

bool MasterRecordEdit::CodeTaken(const QString &code, bool *failed) const {
  try {
    return QueryValue(QStringLiteral("select count(") + kind_.keyField + QStringLiteral(") from ") + kind_.table +
                          QStringLiteral(" where tablecode=?"),
                      {code})
               .toLongLong() > 0;
  } catch (const DbError &) {
    *failed = true;
    // A read error is reported through *failed while false is returned, so callers set failed to
    // false first and check it after a false result.
    return false;
  }
}

MasterSaveResult MasterRecordEdit::Save(bool asNew, QStringList &values, qint64 typeId, qint64 *savedKey) {
  while (values.size() < kind_.fields.size()) values << QString();
  values[0] = values.at(0).trimmed();
  // Only a change needs a code here; a new record with an empty code gets one from the numbering
  // rule in SaveNew.
  if (!asNew && values.at(0).isEmpty()) return {MasterMsg::EmptyCode, 0};
  if (kind_.nameRequired && values.at(1).isEmpty()) return {MasterMsg::EmptyName, 1};
  // Cleaned before both paths, so the compared text and the stored text agree.
  if (kind_.numberField >= 0) values[kind_.numberField] = CleanNumber(values.at(kind_.numberField));
  typeId = typeId > 0 ? typeId : 0;
  return asNew ? SaveNew(values, typeId, savedKey) : SaveChange(values, typeId);
}

MasterSaveResult MasterRecordEdit::SaveChange(QStringList &values, qint64 typeId) {
  // Customers put the focus on the name after a failed change.
  const int failFocus = kind_.nameRequired ? 1 : 0;
  QStringList assignments;
  QVariantList binds;
  for (int i = 0; i < kind_.fields.size(); ++i) {
    const bool changed =
        i == kind_.numberField ? !SameNumber(values.at(i), OldValues.value(i)) : values.at(i) != OldValues.value(i);
    if (!changed) continue;
    // The code is checked only when it changed, since the unchanged code would find this very row.
    if (i == 0) {
      bool failed = false;
      if (CodeTaken(values.at(0), &failed)) return {MasterMsg::CodeTaken, 0};
      if (failed) return {MasterMsg::SaveFailed, failFocus};
    }
    assignments << kind_.fields.at(i) + QStringLiteral("=?");
    binds << (i == kind_.numberField ? QVariant(values.at(i).toDouble()) : QVariant(values.at(i)));
  }
  if (typeId != OldTypeId) {
    assignments << kind_.typeKey + QStringLiteral("=?");
    binds << typeId;
  }
  // Nothing differs: success without touching the database.
  if (assignments.isEmpty()) return {};
  // The key goes last, matching the placeholder of the where clause.
  binds << RecordId;
  if (!ExecUpdate(kind_.table, assignments.join(QLatin1Char(',')), kind_.keyField + QStringLiteral("=?"), binds))
    return {MasterMsg::SaveFailed, failFocus};
  return {};
}

MasterSaveResult MasterRecordEdit::SaveNew(QStringList &values, qint64 typeId, qint64 *savedKey) {
  bool failed = false;
  if (CodeTaken(values.at(0), &failed)) return {MasterMsg::CodeTaken, 0};
  if (failed) return {MasterMsg::SaveFailed, 0};
  QStringList stored = values;
  qint64 key = 0;
  try {
    Transaction t;
    if (stored.at(0).isEmpty()) {
      // Drawn inside the transaction, before the key is taken.
      stored[0] = NextCode(kind_.codeRule);
      // A rule that cannot be read would store a record without a code.
      if (stored.at(0).isEmpty()) return {MasterMsg::SaveFailed, 0};
    }
    key = NextKey(kind_.table);
    QStringList columns = kind_.fields;
    QVariantList binds;
    for (int i = 0; i < stored.size(); ++i)
      binds << (i == kind_.numberField ? QVariant(stored.at(i).toDouble()) : QVariant(stored.at(i)));
    // The category and the key follow the fields, in the same order as their binds.
    columns << kind_.typeKey << kind_.keyField;
    binds << typeId << key;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    ExecSql(QStringLiteral("insert into ") + kind_.table + QLatin1Char('(') + columns.join(QLatin1Char(',')) +
                QStringLiteral(")values(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
            binds);
    if (!t.Commit()) return {MasterMsg::SaveFailed, 0};
  } catch (const DbError &) {
    return {MasterMsg::SaveFailed, 0};
  }
  // On success the caller's values receive the stored code, whether drawn or typed.
  values = stored;
  RecordId = key;
  if (savedKey) *savedKey = key;
  return {};
}
