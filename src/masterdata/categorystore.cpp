/*
 * Keeps the hierarchy of the two category tables through level codes: each level appends two
 * characters from LevelCodeDigits to its parent's code, and InsertCategory derives the next free
 * code from the greatest sibling code. Every writer first checks IsCategoryTable, because table
 * and key names are pasted into the SQL text while values are bound. Insert and change refuse a
 * code that some row already has as its tablecode, and delete refuses a row that still has
 * children. DbError exceptions from queries are caught and turned into the failure message or
 * result.
 */
#include "masterdata/categorystore.h"

#include "data/database.h"
#include "masterdata/namecode.h"

bool IsCategoryTable(const QString &tableName, const QString &keyField) {
  return (tableName == QLatin1String("aa_goodstype") && keyField == QLatin1String("goodstypeid")) ||
         (tableName == QLatin1String("aa_companytype") && keyField == QLatin1String("companytypeid"));
}

namespace {
QChar FollowingDigit(QChar c) {
  const QString digits = QLatin1String(LevelCodeDigits);
  const int at = digits.indexOf(c);  // -1 for a stray character: followed by "0"
  // Returns the character after the found one, so '9' gives 'a'; a stray character has index -1
  // and gives digits.at(0).
  return at + 1 < digits.size() ? digits.at(at + 1) : digits.at(0);
}
}  // namespace

bool NextLevelCode(const QString &prefix, const QString &maxCode, QString *code) {
  if (maxCode.isEmpty()) {
    *code = prefix + QStringLiteral("01");
    return true;
  }
  // Only the last two characters count; a one-character maxCode is read as if it had a leading
  // '0'.
  QChar h = maxCode.size() >= 2 ? maxCode.at(maxCode.size() - 2) : QLatin1Char('0');
  QChar l = maxCode.at(maxCode.size() - 1);
  const QChar z = QLatin1Char('z');
  // With both digits at 'z' no code is left at this level.
  if (h == z && l == z) return false;
  // Carry case: '0z' becomes '10', while '3f' simply becomes '3g'.
  if (l == z) {
    l = QLatin1Char('0');
    h = FollowingDigit(h);
  } else {
    l = FollowingDigit(l);
  }
  *code = prefix + h + l;
  return true;
}

QVariantList CategoryValues(const QString &name, qint64 parentKey) { return {name, MakeNameCode(name), parentKey}; }

QString InsertCategory(const QString &tableName, const QVariantList &values, const QString &typedCode,
                       const QString &keyField, qint64 parentKey, qint64 *newKey) {
  if (newKey) *newKey = 0;
  if (!IsCategoryTable(tableName, keyField) || values.size() != 3) return CategoryMsg::SaveFailed;
  try {
    QString prefix;
    QString maxCode;
    // Top-level categories have parentid -1 and an empty prefix, so their codes are two characters
    // long.
    if (parentKey == -1) {
      maxCode = QueryValue(QStringLiteral("select max(levelcode) as mLV from %1 where parentid=-1").arg(tableName))
                    .toString();
    } else {
      prefix = QueryValue(QStringLiteral("select levelcode from %1 where %2=?").arg(tableName, keyField), {parentKey})
                   .toString();
      // Direct children only: the parent's code followed by exactly one level.
      maxCode = QueryValue(QStringLiteral("select max(levelcode) as mLV from %1"
                                          " where length(levelcode)=? and substr(levelcode,1,?)=?")
                               .arg(tableName),
                           {prefix.size() + 2, prefix.size(), prefix})
                    .toString();
    }
    QString code;
    // For example, a parent with code '02' whose greatest child is '020a' gives the new code
    // '020b'.
    if (!NextLevelCode(prefix, maxCode, &code)) return CategoryMsg::Overflow;

    const QString countSql = QStringLiteral("select count(%1) as iCnt from %2 where ").arg(keyField, tableName);
    // typedCode is only checked for duplicates here; the new row stores the generated code in both
    // tablecode and levelcode.
    if (QueryValue(countSql + QStringLiteral("tablecode=?"), {typedCode}).toLongLong() > 0)
      return CategoryMsg::NewCodeTaken;
    // The parent is looked up again right before the insert; a parentKey of -1 or 0 skips this
    // check.
    if (parentKey > 0 && QueryValue(countSql + QStringLiteral("%1=?").arg(keyField), {parentKey}).toLongLong() == 0)
      return CategoryMsg::ParentGone;

    QVariantList binds = values;
    // binds now holds name, namecode, parentid, code and code, in the order of the column list.
    binds << code << code;
    const qint64 key =
        InsertWithKey(tableName, QStringLiteral("name,namecode,parentid,tablecode,levelcode,") + keyField, binds);
    // A key of 0 counts as a failed insert.
    if (key == 0) return CategoryMsg::SaveFailed;
    if (newKey) *newKey = key;
    return {};
  } catch (const DbError &) {
    return CategoryMsg::SaveFailed;
  }
}

QString ChangeCategory(const QString &tableName, const QString &keyField, qint64 id, bool nameChanged,
                       const QString &name, bool codeChanged, const QString &code, bool *codeTaken) {
  if (codeTaken) *codeTaken = false;
  // With nothing to change, this returns success without touching the database.
  if (!nameChanged && !codeChanged) return {};
  if (!IsCategoryTable(tableName, keyField)) return CategoryMsg::SaveFailed;
  QStringList assignments;
  QVariantList binds;
  if (nameChanged) {
    assignments << QStringLiteral("name=?") << QStringLiteral("namecode=?");
    binds << name << MakeNameCode(name);
  }
  if (codeChanged) {
    try {
      const qint64 used =
          QueryValue(QStringLiteral("select count(%1) as iCnt from %2 where tablecode=?").arg(keyField, tableName),
                     {code})
              .toLongLong();
      // Any row already holding the code blocks the whole change, including a name change made at
      // the same time.
      if (used > 0) {
        if (codeTaken) *codeTaken = true;
        return CategoryMsg::CodeTaken;
      }
    } catch (const DbError &) {
      return CategoryMsg::SaveFailed;
    }
    assignments << QStringLiteral("tablecode=?");
    binds << code;
  }
  // The id is bound last, for the trailing keyField=? condition.
  binds << id;
  if (!ExecUpdate(tableName, assignments.join(QLatin1Char(',')), keyField + QStringLiteral("=?"), binds))
    return CategoryMsg::SaveFailed;
  return {};
}

CategoryDelete DeleteCategory(const QString &tableName, const QString &keyField, qint64 id) {
  if (!IsCategoryTable(tableName, keyField)) return CategoryDelete::Failed;
  // The keyField<>id term ignores a row whose parentid is its own key, so such a row does not
  // block its own deletion.
  try {
    // Asked of the table rather than of a loaded tree, so a child added
    // meanwhile is not orphaned either.
    if (QueryValue(QStringLiteral("select count(*) from %1 where parentid=? and %2<>?").arg(tableName, keyField),
                   {id, id})
            .toLongLong() > 0)
      return CategoryDelete::HasChildren;
  } catch (const DbError &) {
    return CategoryDelete::Failed;
  }
  return ExecDelete(tableName, keyField + QStringLiteral("=?"), {id}) ? CategoryDelete::Deleted
                                                                      : CategoryDelete::Failed;
}

bool DeleteAllCategories(const QString &tableName, const QString &keyField) {
  if (!IsCategoryTable(tableName, keyField)) return false;
  // There is no child check here, since every row goes at once.
  return ExecDelete(tableName, QString());
}
