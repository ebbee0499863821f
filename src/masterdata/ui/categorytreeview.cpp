/*
 * Turns a CategoryTree into QTreeWidget items and back. MakeItem builds each item and its children
 * recursively. It keeps the name as the item text and the id, parent id, level code and table code
 * in custom data roles of column 0. CategoryDataOf reads those roles back. The lookup helpers find
 * the operator's selected item or the item with a given id.
 */
#include "masterdata/ui/categorytreeview.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "masterdata/ui/categoryicons.h"

namespace {
// Custom data roles for the fields that the item text does not hold. Each one is read back through
// the same role by CategoryDataOf and FindCategoryItem.
enum Role { IdRole = Qt::UserRole + 1, ParentRole, LevelRole, TableCodeRole };

QTreeWidgetItem *MakeItem(const CategoryNode &node) {
  auto *item = new QTreeWidgetItem(QStringList(node.data.name));
  item->setIcon(0, CategoryNodeIcon());
  item->setData(0, IdRole, node.data.id);
  item->setData(0, ParentRole, node.data.parentid);
  item->setData(0, LevelRole, node.data.levelcode);
  item->setData(0, TableCodeRole, node.data.tablecode);
  // Recursion follows the node tree, so the call depth equals the depth of the category tree.
  for (const CategoryNode &child : node.children) item->addChild(MakeItem(child));
  return item;
}
}  // namespace

void FillCategoryTree(QTreeWidget *view, const CategoryTree &tree, bool withRoot) {
  // Painting is off while the view is cleared and refilled, so it repaints once at the end instead
  // of once per inserted item.
  view->setUpdatesEnabled(false);
  view->clear();
  QList<QTreeWidgetItem *> items;
  for (const CategoryNode &node : tree) items << MakeItem(node);
  view->addTopLevelItems(items);
  view->collapseAll();
  if (withRoot && view->topLevelItemCount() > 0) view->topLevelItem(0)->setExpanded(true);
  view->setUpdatesEnabled(true);
}

void LoadCategoryTree(QTreeWidget *view, bool withRoot, const QString &tableName, const QString &keyField) {
  FillCategoryTree(view, LoadCategoryTree(withRoot, tableName, keyField), withRoot);
}

CategoryNodeData CategoryDataOf(const QTreeWidgetItem *item) {
  CategoryNodeData d;
  // A null item gives a default-built CategoryNodeData.
  if (!item) return d;
  d.id = item->data(0, IdRole).toLongLong();
  d.parentid = item->data(0, ParentRole).toLongLong();
  d.name = item->text(0);
  d.levelcode = item->data(0, LevelRole).toString();
  d.tablecode = item->data(0, TableCodeRole).toString();
  return d;
}

QTreeWidgetItem *SelectedCategoryItem(const QTreeWidget *view) {
  QTreeWidgetItem *current = view->currentItem();
  // With extended selection, the current item can be unselected, for example after a Ctrl-click
  // deselects it. It is used only when it is still selected.
  if (current && current->isSelected()) return current;
  const QList<QTreeWidgetItem *> selected = view->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem *FindCategoryItem(const QTreeWidget *view, qint64 id) {
  // The iterator walks every item in pre-order and needs a non-const tree, hence the const_cast.
  // With duplicate ids, the first one in tree order wins.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view)); *it; ++it) {
    if ((*it)->data(0, IdRole).toLongLong() == id) return *it;
  }
  return nullptr;
}
