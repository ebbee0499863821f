/*
 * Implements the shared list helpers. SetupSmallListView gives a QTreeWidget a flat
 * single-row-selection look and the colouring delegate. RowKey, SelectedRow and SelectRow read
 * keys and move the selection. ListExportTable copies what is shown, and SmallListSorter reorders
 * top-level items by a clicked column's text.
 */
#include "masterdata/ui/smalllistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "data/listexport.h"

namespace {
// Odd rows on the info-tip colour, the selected row aqua.
class RowColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt(option);
    const bool selected = opt.state & QStyle::State_Selected;
    QColor back;
    if (selected)
      back = QColor(Qt::cyan);
    else if (index.row() % 2 == 1)
      back = QApplication::palette().color(QPalette::ToolTipBase);
    // Even unselected rows get no fill and keep the view's own background; rows count from 0, so
    // odd means the second, fourth and later rows.
    if (back.isValid()) painter->fillRect(opt.rect, back);
    // Dropping the selected state stops the style from painting its own highlight over the aqua,
    // and black text stays readable on it.
    opt.state &= ~QStyle::State_Selected;
    opt.palette.setColor(QPalette::Text, Qt::black);
    QStyledItemDelegate::paint(painter, opt, index);
  }
};
}  // namespace

void SetupSmallListView(QTreeWidget *list, const QStringList &captions, const QList<int> &widths) {
  list->setColumnCount(captions.size());
  list->setHeaderLabels(captions);
  // There may be fewer widths than captions; the remaining columns keep their default width.
  for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths.at(i));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setItemDelegate(new RowColourDelegate(list));
  list->setStyleSheet(
      QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
  // Clickable sections let SmallListSorter receive header clicks.
  list->header()->setSectionsClickable(true);
  list->header()->setStretchLastSection(false);
}

// A null item, or a row without a key, gives 0.
qint64 RowKey(const QTreeWidgetItem *item) { return item ? item->data(0, kRowKeyRole).toLongLong() : 0; }

QTreeWidgetItem *SelectedRow(const QTreeWidget *list) {
  const QList<QTreeWidgetItem *> selected = list->selectedItems();
  // With single selection at most one item is selected.
  return selected.isEmpty() ? nullptr : selected.first();
}

void SelectRow(QTreeWidget *list, QTreeWidgetItem *item) {
  if (!item) return;
  // Clearing the old selection first leaves exactly one row selected.
  list->clearSelection();
  list->setCurrentItem(item);
  item->setSelected(true);
  list->scrollToItem(item);
}

ExportTable ListExportTable(const QTreeWidget *list) {
  QStringList captions;
  QList<int> widths;
  QList<bool> right;
  for (int c = 0; c < list->columnCount(); ++c) {
    captions << list->headerItem()->text(c);
    widths << list->columnWidth(c);
    right << bool(list->headerItem()->textAlignment(c) & Qt::AlignRight);
  }
  QList<QStringList> rows;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(r)->text(c);
    rows << cells;
  }
  return ExportTable::FromRows(captions, widths, right, rows);
}

SmallListSorter::SmallListSorter(QTreeWidget *list) : QObject(list), list_(list) {
  connect(list->header(), &QHeaderView::sectionClicked, this, &SmallListSorter::SortByColumn);
}

void SmallListSorter::SortByColumn(int column) {
  const bool right = list_->headerItem()->textAlignment(column) & Qt::AlignRight;
  state_.Click(column, right);
  QTreeWidgetItem *current = list_->currentItem();
  // Every item is taken out, sorted and put back; the stable sort keeps rows with equal text in
  // their former order.
  QList<QTreeWidgetItem *> items;
  while (list_->topLevelItemCount() > 0) items << list_->takeTopLevelItem(0);
  std::stable_sort(items.begin(), items.end(), [this, column](QTreeWidgetItem *a, QTreeWidgetItem *b) {
    return state_.Before(a->text(column), b->text(column));
  });
  list_->addTopLevelItems(items);
  // Taking the items out drops the selection, so the previously current row is selected again.
  if (current) SelectRow(list_, current);
}
