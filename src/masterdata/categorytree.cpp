/*
 * Turns a table's flat category rows into nested CategoryNode values in three steps. Rows are
 * first collected into FlatNode records indexed by key, then each record is attached by index to
 * its parent's children list, and finally Nest copies the index tree into owning values. Working
 * with indices until the end lets a node gather children before it has been placed itself.
 */
#include "masterdata/categorytree.h"

#include <QHash>

#include "data/database.h"
#include "masterdata/categorystore.h"

// Both id and parentid are -1, which is the parentid that top-level rows carry.
CategoryNodeData CategoryRootData() {
  CategoryNodeData root;
  root.id = -1;
  root.parentid = -1;
  root.name = QStringLiteral("全部");
  root.levelcode = QStringLiteral("-1");
  root.tablecode = QStringLiteral("-1");
  return root;
}

namespace {
struct FlatNode {
  CategoryNodeData data;
  int attachedTo = -1;  // index of the node it was moved under, -1 at the top level
  std::vector<int> children;
};

CategoryNode Nest(const std::vector<FlatNode> &flat, int index) {
  CategoryNode node;
  node.data = flat[index].data;
  node.children.reserve(flat[index].children.size());
  for (int child : flat[index].children) node.children.push_back(Nest(flat, child));
  return node;
}

// True when `candidate` is `node` itself or lies below it.
bool IsWithin(const std::vector<FlatNode> &flat, int candidate, int node) {
  // Walks up the attachedTo links from candidate; attaching k under a node that is k or lies below
  // k would form a cycle.
  for (int k = candidate; k != -1; k = flat[k].attachedTo) {
    if (k == node) return true;
  }
  return false;
}
}  // namespace

CategoryTree BuildCategoryTree(QSqlQuery &rows, bool withRoot, const QString &keyField) {
  std::vector<FlatNode> flat;
  QHash<qint64, int> byKey;
  if (withRoot) {
    flat.push_back({CategoryRootData(), -1, {}});
    // Registering key -1 makes rows with parentid -1 attach under the root.
    byKey.insert(-1, 0);
  }
  while (rows.next()) {
    FlatNode node;
    node.data.id = rows.value(keyField).toLongLong();
    node.data.parentid = rows.value(QStringLiteral("parentid")).toLongLong();
    node.data.name = rows.value(QStringLiteral("name")).toString();
    node.data.levelcode = rows.value(QStringLiteral("levelcode")).toString();
    node.data.tablecode = rows.value(QStringLiteral("tablecode")).toString();
    // A later row with an already seen key is dropped whole.
    if (byKey.contains(node.data.id)) continue;  // a key is entered once
    byKey.insert(node.data.id, static_cast<int>(flat.size()));
    flat.push_back(node);
  }

  // One pass in row order: each node moves once, with whatever already hangs
  // below it, to the end of its parent's children.
  std::vector<int> topLevel;
  for (int k = 0; k < static_cast<int>(flat.size()); ++k) {
    const auto parent = byKey.constFind(flat[k].data.parentid);
    // The root's parentid -1 maps to the root itself, so this test keeps it at the top. Example:
    // row A (parent B) and then row B (parent A): A attaches under B, then B finds A within itself
    // and stays at the top.
    if (parent == byKey.constEnd() || IsWithin(flat, parent.value(), k)) {
      topLevel.push_back(k);
      continue;
    }
    flat[k].attachedTo = parent.value();
    flat[parent.value()].children.push_back(k);
  }

  CategoryTree tree;
  tree.reserve(topLevel.size());
  for (int k : topLevel) tree.push_back(Nest(flat, k));
  return tree;
}

CategoryTree LoadCategoryTree(bool withRoot, const QString &tableName, const QString &keyField, bool *ok) {
  if (ok) *ok = false;
  QSqlQuery rows;
  // A refused table name and a failed select are handled alike.
  if (!IsCategoryTable(tableName, keyField) ||
      !OpenSelect(rows, tableName, QStringLiteral("*"), QStringLiteral("tablecode asc"), QString())) {
    CategoryTree tree;
    if (withRoot) tree.push_back({CategoryRootData(), {}});
    return tree;
  }
  if (ok) *ok = true;
  return BuildCategoryTree(rows, withRoot, keyField);
}

// Searches depth-first in child order, so the first match wins; the returned pointer is only valid
// while tree is left unchanged.
const CategoryNode *FindCategoryNode(const CategoryTree &tree, qint64 id) {
  for (const CategoryNode &node : tree) {
    if (node.data.id == id) return &node;
    if (const CategoryNode *found = FindCategoryNode(node.children, id)) return found;
  }
  return nullptr;
}
