/*
 * Sets up list tables and builds the checkable list view on a CheckableListModel. Ticks work only
 * after SetListModel has been called. From then on the view listens to the model's TickToggled
 * signal and passes each toggle through TickLikeUser, which copies it to the other selected rows.
 * The spreading_ flag makes the view ignore TickToggled signals raised while such a copy is
 * running.
 */
#include "widgets/checkablelistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "data/checkablelistmodel.h"

void ApplyListLook(QTableView *view) {
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Selected rows are drawn aqua, like ticked ones (in every colour group).
  QPalette pal = view->palette();
  pal.setColor(QPalette::Highlight, QColor(Qt::cyan));
  pal.setColor(QPalette::HighlightedText, QColor(Qt::black));
  view->setPalette(pal);
}

CheckableListView::CheckableListView(QWidget *parent) : QTableView(parent) {
  ApplyListLook(this);
  setToolTip(QStringLiteral("单击右键操作"));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  horizontalHeader()->setSectionsClickable(true);
}

void CheckableListView::SetListModel(CheckableListModel *model) {
  model_ = model;
  setModel(model);
  connect(model, &CheckableListModel::TickToggled, this, [this](int row, bool on) {
    // Toggles raised while a spread is already running are ignored, so the SetTicked calls inside
    // TickLikeUser cannot start this handler again.
    if (spreading_) return;
    spreading_ = true;
    TickLikeUser(row, on);
    spreading_ = false;
  });
}

int CheckableListView::CurrentRowIndex() const {
  const QModelIndex current = currentIndex();
  // The current row is used while it is selected. Otherwise the first entry of the selection
  // model's selected rows is used, and -1 when nothing is selected.
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex())) return current.row();
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void CheckableListView::SelectRow(int row) {
  // Without a model, or for a row out of range, the selection is cleared and no row is selected.
  // For example, row 5 in a 5-row model clears it.
  if (!model_ || row < 0 || row >= model_->rowCount()) {
    clearSelection();
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

QList<int> CheckableListView::SelectedRowIndexes() const {
  QList<int> rows;
  for (const QModelIndex &i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CheckableListView::TickLikeUser(int row, bool on) {
  model_->SetTicked(row, on);
  const QList<int> selected = SelectedRowIndexes();
  // Spreads only when the row is one of several selected rows. Ticking row 2 with rows 1 to 3
  // selected ticks all three. With only row 2 selected, or when row 7 lies outside the selection,
  // just that one row changes.
  if (selected.size() > 1 && selected.contains(row))
    for (int r : selected) model_->SetTicked(r, on);
  emit TicksChangedByUser();
}

void CheckableListView::keyPressEvent(QKeyEvent *event) {
  if (model_ && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    const int row = CurrentRowIndex();
    if (row >= 0) {
      // Set around the call so that TickToggled signals raised by these SetTicked calls are not
      // spread a second time.
      spreading_ = true;
      TickLikeUser(row, !model_->Ticked(row));
      spreading_ = false;
    }
    // Space is taken even when there is no current row, so QTableView's own Space handling does
    // not run.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
