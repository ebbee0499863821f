/*
 * Keeps master rows in a vector and serves them to a checkable table view, with tick state held by
 * the CheckableListModel base; each method that adds, removes or reorders rows moves the ticks in
 * step with rows_. MasterListView owns the model, sorts on header clicks and re-emits row count,
 * data and current-row changes as CountsChanged.
 */
#include "masterdata/ui/masterlistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <numeric>

namespace {
const QColor kAqua(0, 255, 255);
}

MasterListModel::MasterListModel(const QStringList &headers, const QList<bool> &numberColumns, QObject *parent)
    : CheckableListModel(parent), headers_(headers), numberColumns_(numberColumns) {
  SetRowColours(QApplication::palette().brush(QPalette::ToolTipBase), QBrush(kAqua));
}

int MasterListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_.size(); }

int MasterListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : headers_.size(); }

// Display text is formatted by NumberCellText, with the Amount kind for number columns;
// kNumberValueRole gives the raw cell text. Missing cells read as empty, and other roles go to
// TickData.
QVariant MasterListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const MasterRow &row = rows_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return NumberCellText(KindOf(index.column()), row.cells.value(index.column()));
    case kNumberValueRole:
      return row.cells.value(index.column());
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignVCenter | (IsNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return TickData(index, role);
  }
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
    return static_cast<int>(Qt::AlignVCenter | (IsNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft));
  if (orientation == Qt::Horizontal && role == kNumberKindRole) return int(KindOf(section));
  return QAbstractTableModel::headerData(section, orientation, role);
}

void MasterListModel::SetRows(QVector<MasterRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  ResetTicks(rows_.size());
  endResetModel();
}

// row must be in range; the whole row is signalled as changed.
void MasterListModel::SetRow(int row, const MasterRow &data) {
  rows_[row] = data;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MasterListModel::AppendRow(const MasterRow &data) {
  beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
  InsertTickAt(rows_.size());
  rows_.append(data);
  endInsertRows();
}

void MasterListModel::RemoveRow(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  RemoveTickAt(row);
  rows_.removeAt(row);
  endRemoveRows();
  // The odd-row colour moves with the rows below.
  RowsChangedFrom(row);
}

// One pass over rows_ against the sorted index list keeps the other rows and their old indices,
// which ReorderTicks uses to carry ticks over: 5 rows with {3, 1} removed keep old rows 0, 2 and
// 4. One reset replaces thousands of single-row removals.
void MasterListModel::RemoveRows(QList<int> rows) {
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end());
  beginResetModel();
  QVector<MasterRow> kept;
  QList<int> keptPlaces;
  kept.reserve(rows_.size() - rows.size());
  int next = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    if (next < rows.size() && rows.at(next) == i) {
      ++next;
      continue;
    }
    kept.append(std::move(rows_[i]));
    keptPlaces.append(i);
  }
  rows_ = std::move(kept);
  ReorderTicks(keptPlaces);
  endResetModel();
}

// Linear scan giving the first matching row, or -1.
int MasterListModel::RowOfKey(qint64 key) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).key == key) return i;
  return -1;
}

void MasterListModel::SortBy(int column, bool asText, bool flip) {
  // "a before b" when the comparison r is negative: text columns give
  // r = -compare(a, b), number columns r = a - b, and flip negates r.
  auto before = [this, column, asText, flip](int ia, int ib) {
    const QString ta = rows_.at(ia).cells.value(column);
    const QString tb = rows_.at(ib).cells.value(column);
    int r;
    if (asText) {
      r = -QString::compare(ta, tb, Qt::CaseInsensitive);
    } else {
      const double d = ta.toDouble() - tb.toDouble();  // a non-number counts as 0
      r = d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    if (flip) r = -r;
    return r < 0;
  };
  // order[k] is the old index of new row k; stable_sort keeps equal rows in their current order,
  // and the same order moves the ticks. With flip off, numbers run low to high and text Z to A:
  // "8", "10", "x" sort as x, 8, 10, since x counts as 0.
  QList<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), before);
  emit layoutAboutToBeChanged();
  QVector<MasterRow> sorted;
  sorted.reserve(rows_.size());
  for (int r : order) sorted.append(std::move(rows_[r]));
  rows_ = std::move(sorted);
  ReorderTicks(order);
  emit layoutChanged();
}

// A double click is reported as RowActivated with its row number.
MasterListView::MasterListView(const QStringList &headers, const QList<int> &widths, const QList<bool> &numberColumns,
                               QWidget *parent)
    : CheckableListView(parent), model_(new MasterListModel(headers, numberColumns, this)) {
  setObjectName(QStringLiteral("ListView1"));
  SetListModel(model_);
  verticalHeader()->setDefaultSectionSize(20);
  for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths.at(i));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterListView::ClickColumn);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::dataChanged, this, &MasterListView::CountsChanged);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MasterListView::CountsChanged);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex &index) { emit RowActivated(index.row()); });
}

// SortFlip toggles on every click, whatever the column, starting from true, so the first click
// sorts with flip off. The current record is remembered by key and selected again after the sort;
// with duplicate keys the first match wins.
void MasterListView::ClickColumn(int column) {
  SortAsText = !model_->IsNumberColumn(column);
  SortColumn = column;
  SortFlip = !SortFlip;
  const int current = CurrentRowIndex();
  const qint64 key = current >= 0 ? model_->Row(current).key : 0;
  model_->SortBy(column, SortAsText, SortFlip);
  if (current >= 0) SelectRow(model_->RowOfKey(key));
  emit CountsChanged();
}

// Selects row 0 only when there are rows.
void MasterListView::SetRows(QVector<MasterRow> rows) {
  model_->SetRows(std::move(rows));
  if (model_->rowCount() > 0) SelectRow(0);
  emit CountsChanged();
}
