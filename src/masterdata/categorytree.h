#pragma once
// Category trees (room categories aa_goodstype, customer categories
// aa_companytype) as plain data, built from the table's rows.
#include <QSqlQuery>
#include <QString>
#include <vector>

// What every node of a category tree carries.
struct CategoryNodeData {
  qint64 id = -1;
  qint64 parentid = -1;
  QString name;
  QString levelcode;
  QString tablecode;

  bool IsRoot() const { return id == -1; }
};

// The artificial root "全部"; choosing it means no category.
CategoryNodeData CategoryRootData();

struct CategoryNode {
  CategoryNodeData data;
  std::vector<CategoryNode> children;
};

// The top level of a tree: the root alone when it was asked for (with every
// category below it), else the top-level categories.
using CategoryTree = std::vector<CategoryNode>;

// Builds the tree from rows ordered by tablecode. Each row goes under the row
// its parentid names; rows whose parent is missing (or whose parent chain
// would loop back to themselves) stay at the top level. With the root, the
// top-level categories hang under "全部". Children keep the row order.
CategoryTree BuildCategoryTree(QSqlQuery &rows, bool withRoot, const QString &keyField);

// Reads the whole table ordered by tablecode and builds its tree. A table
// that cannot be read gives an empty tree (plus the root, when asked for)
// and sets *ok to false.
CategoryTree LoadCategoryTree(bool withRoot, const QString &tableName, const QString &keyField, bool *ok = nullptr);

// The node with the given id, or nullptr.
const CategoryNode *FindCategoryNode(const CategoryTree &tree, qint64 id);
