/*
 * Keeps one flag per row in ticks_ and a running tickCount_, so TickCount costs nothing; every
 * mutator keeps the two in step. The subclass shapes the vector through ResetTicks, InsertTickAt,
 * RemoveTickAt and ReorderTicks. User toggles arrive through setData. The bulk actions repaint
 * every row, since the background depends on the tick.
 */
#include "data/checkablelistmodel.h"

#include <algorithm>

CheckableListModel::CheckableListModel(QObject *parent) : QAbstractTableModel(parent) {}

void CheckableListModel::SetTicked(int row, bool ticked) {
  // Out-of-range rows and unchanged ticks return early, so tickCount_ only moves on a real change.
  if (row < 0 || row >= ticks_.size() || bool(ticks_[row]) == ticked) return;
  ticks_[row] = ticked ? 1 : 0;
  tickCount_ += ticked ? 1 : -1;
  // Without columns there is no valid index to report.
  if (columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CheckableListModel::TickAll() {
  ticks_.fill(1);
  tickCount_ = ticks_.size();
  RowsChangedFrom(0);
}

void CheckableListModel::ClearTicks() {
  ticks_.fill(0);
  tickCount_ = 0;
  RowsChangedFrom(0);
}

void CheckableListModel::InvertTicks() {
  for (char &t : ticks_) t = t ? 0 : 1;
  // Example: 10 rows with 3 ticked become 7 ticked.
  tickCount_ = ticks_.size() - tickCount_;
  RowsChangedFrom(0);
}

QList<int> CheckableListModel::TickedRows() const {
  QList<int> rows;
  if (tickCount_ == 0) return rows;
  for (int r = 0; r < ticks_.size(); ++r)
    if (ticks_[r]) rows.append(r);
  return rows;
}

Qt::ItemFlags CheckableListModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool CheckableListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) return false;
  // Only Qt::Checked ticks; any other value, including partially checked, unticks. The signal is
  // emitted even when SetTicked changed nothing.
  const bool ticked = value.toInt() == Qt::Checked;
  SetTicked(index.row(), ticked);
  emit TickToggled(index.row(), ticked);
  return true;
}

QVariant CheckableListModel::TickData(const QModelIndex &index, int role) const {
  const int row = index.row();
  switch (role) {
    case Qt::CheckStateRole:
      if (index.column() == 0) return Ticked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::BackgroundRole:
      if (Ticked(row)) return tickedBrush_;
      // Row numbers start at 0, so the second, fourth and later even-placed rows get the odd-row
      // brush.
      if (row % 2 == 1) return oddBrush_;
      return {};
    default:
      return {};
  }
}

void CheckableListModel::ResetTicks(int rows) {
  ticks_ = QVector<char>(rows, 0);
  tickCount_ = 0;
}

void CheckableListModel::InsertTickAt(int row, bool ticked) {
  ticks_.insert(row, ticked ? 1 : 0);
  if (ticked) ++tickCount_;
}

void CheckableListModel::RemoveTickAt(int row) {
  if (row < 0 || row >= ticks_.size()) return;
  if (ticks_[row]) --tickCount_;
  ticks_.remove(row);
}

void CheckableListModel::ReorderTicks(const QList<int> &order) {
  QVector<char> ticks;
  ticks.reserve(order.size());
  // Old places out of range read as unticked; the count is recomputed because the order may drop
  // or repeat rows, e.g. ticks {1,0,0} with order {2,0} become {0,1}, count 1.
  for (int r : order) ticks.append(ticks_.value(r, 0));
  ticks_ = ticks;
  tickCount_ = int(std::count(ticks_.cbegin(), ticks_.cend(), char(1)));
}

void CheckableListModel::RowsChangedFrom(int first) {
  const int rows = rowCount();
  // Nothing is emitted when first is past the last row.
  if (first < rows && columnCount() > 0) emit dataChanged(index(first, 0), index(rows - 1, columnCount() - 1));
}
