#pragma once
// Writing the category tables: level codes of new categories, insert,
// rename/recode and delete. Every value is bound; the table and key column
// must be one of the two category tables (IsCategoryTable), since their
// names stand in the SQL text.
#include <QString>
#include <QVariantList>

// Two characters per level, each from this alphabet, in this order.
inline constexpr const char *LevelCodeDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

// "aa_goodstype"/"goodstypeid" or "aa_companytype"/"companytypeid".
bool IsCategoryTable(const QString &tableName, const QString &keyField);

// The code that follows the greatest existing sibling code `maxCode` (empty
// when there is none) under `prefix`: 01, 02 … 09, 0a … 0z, 10 … zz. Returns
// false when the siblings are exhausted (the greatest is already "zz").
bool NextLevelCode(const QString &prefix, const QString &maxCode, QString *code);

// Messages of the category rules.
namespace CategoryMsg {
inline const QString Overflow = QStringLiteral("节点溢出！");
inline const QString NewCodeTaken = QStringLiteral("编号重复，请重新输入！");
inline const QString ParentGone = QStringLiteral("您所选择的隶属于(父项)已被其他用户删除，请重新选择！");
inline const QString SaveFailed = QStringLiteral("保存失败！");
inline const QString EmptyName = QStringLiteral("名称不能为空！");
inline const QString CodeTaken = QStringLiteral("编号重复！");
inline const QString HasChildren = QStringLiteral("该类别包含下级分类，请先删除下级分类！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString ChooseFirst = QStringLiteral("请先选择类别！");
}  // namespace CategoryMsg

// Inserts a new category under `parentKey` (-1 for the top level).
// `values` holds name, namecode and parent key, in that order; `typedCode` is
// the code the operator typed, refused when some row already has it as its
// tablecode (it is not stored: the new row's tablecode is its level code).
// Returns "" on success (the new key in *newKey), else the message to show.
QString InsertCategory(const QString &tableName, const QVariantList &values, const QString &typedCode,
                       const QString &keyField, qint64 parentKey, qint64 *newKey = nullptr);

// The name and its mnemonic code as InsertCategory expects them.
QVariantList CategoryValues(const QString &name, qint64 parentKey);

// Changes name (and its namecode) and/or tablecode of category `id`; the
// level code and the parent never change. Returns "" on success, else the
// message to show; *codeTaken tells the caller that the code was refused.
QString ChangeCategory(const QString &tableName, const QString &keyField, qint64 id, bool nameChanged,
                       const QString &name, bool codeChanged, const QString &code, bool *codeTaken = nullptr);

enum class CategoryDelete { Deleted, HasChildren, Failed };

// Deletes a category that has no child categories. Rooms or customers that
// point to it keep its key.
CategoryDelete DeleteCategory(const QString &tableName, const QString &keyField, qint64 id);

// Deletes every category of the table.
bool DeleteAllCategories(const QString &tableName, const QString &keyField);
