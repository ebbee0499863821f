/*
 * Applies configured columns to a model with its view or to a tree widget, and builds cells whose
 * text is formatted by the column field's NumberKind.
 */
#include "reports/ui/gridcolumns.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include "core/moneytext.h"
#include "widgets/fieldfit.h"

// Alignment comes from the field's NumberKind together with the column's rightAligned flag, both
// passed to NumberColumnAlignment.
Qt::Alignment GridColumnAlignment(const AppliedColumn &column) {
  return NumberColumnAlignment(NumberKindOfField(column.field), column.rightAligned);
}

void ApplyGridColumns(QStandardItemModel *model, QTableView *view, const QList<AppliedColumn> &columns) {
  // Rows are dropped before the column count changes, so no old row is reshaped to the new
  // columns.
  model->setRowCount(0);
  model->setColumnCount(columns.size());
  for (int i = 0; i < columns.size(); ++i) {
    const AppliedColumn &c = columns[i];
    auto *header = new QStandardItem(c.caption);
    header->setTextAlignment(GridColumnAlignment(c));
    header->setData(c.field, Qt::UserRole);
    header->setData(int(NumberKindOfField(c.field)), kNumberKindRole);
    model->setHorizontalHeaderItem(i, header);
    // The model version's width goes through FittedColumnWidth with the view and field; the tree
    // version below uses the configured width as is.
    if (view) view->setColumnWidth(i, FittedColumnWidth(view, c.field, c.width));
  }
}

void ApplyGridColumns(QTreeWidget *tree, const QList<AppliedColumn> &columns) {
  // clear removes the tree's items but keeps its header item, which is rewritten column by column.
  tree->clear();
  tree->setColumnCount(columns.size());
  QTreeWidgetItem *header = tree->headerItem();
  for (int i = 0; i < columns.size(); ++i) {
    const AppliedColumn &c = columns[i];
    header->setText(i, c.caption);
    header->setTextAlignment(i, GridColumnAlignment(c));
    header->setData(i, Qt::UserRole, c.field);
    tree->setColumnWidth(i, c.width);
  }
}

QStandardItem *NewGridCell(const AppliedColumn &column, const QString &text) {
  auto *item = new QStandardItem(NumberCellText(NumberKindOfField(column.field), text));
  item->setData(text, kNumberValueRole);
  item->setEditable(false);
  item->setTextAlignment(GridColumnAlignment(column));
  return item;
}
