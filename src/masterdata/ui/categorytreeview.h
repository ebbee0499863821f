#pragma once
// Showing a category tree in a QTreeWidget: every item carries its
// CategoryNodeData.
#include <QString>

#include "masterdata/categorytree.h"

class QTreeWidget;
class QTreeWidgetItem;

// Replaces the items by the tree, all collapsed; with the root, the root is
// expanded by one level.
void FillCategoryTree(QTreeWidget *view, const CategoryTree &tree, bool withRoot);

// Reads the table and shows it (an unreadable table leaves the tree empty).
void LoadCategoryTree(QTreeWidget *view, bool withRoot, const QString &tableName, const QString &keyField);

CategoryNodeData CategoryDataOf(const QTreeWidgetItem *item);

// The node the operator works on: the current item when it is selected,
// else the first selected item; nullptr when nothing is selected.
QTreeWidgetItem *SelectedCategoryItem(const QTreeWidget *view);

// The item that carries the given id, or nullptr.
QTreeWidgetItem *FindCategoryItem(const QTreeWidget *view, qint64 id);
