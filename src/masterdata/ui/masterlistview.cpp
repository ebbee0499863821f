#include "masterdata/ui/masterlistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <algorithm>

namespace {
const QColor kAqua(0, 255, 255);
}

MasterListModel::MasterListModel(const QStringList &headers, const QList<bool> &numberColumns, QObject *parent)
    : QAbstractTableModel(parent), headers_(headers), numberColumns_(numberColumns) {}

int MasterListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_.size(); }

int MasterListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : headers_.size(); }

QVariant MasterListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const MasterRow &row = rows_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return NumberCellText(KindOf(index.column()), row.cells.value(index.column()));
    case kNumberValueRole:
      return row.cells.value(index.column());
    case Qt::CheckStateRole:
      if (index.column() == 0) return row.ticked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignVCenter | (IsNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
      if (row.ticked) return QBrush(kAqua);
      if (index.row() % 2 == 1) return QApplication::palette().brush(QPalette::ToolTipBase);
      return {};
    default:
      return {};
  }
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
    return static_cast<int>(Qt::AlignVCenter | (IsNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft));
  if (orientation == Qt::Horizontal && role == kNumberKindRole) return int(KindOf(section));
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool MasterListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
  const bool on = value.toInt() == Qt::Checked;
  SetTicked(index.row(), on);
  emit TickedByUser(index.row(), on);
  return true;
}

Qt::ItemFlags MasterListModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

void MasterListModel::SetRows(QVector<MasterRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  ticks_ = 0;
  for (const MasterRow &r : rows_) ticks_ += r.ticked ? 1 : 0;
  endResetModel();
}

void MasterListModel::SetRow(int row, const MasterRow &data) {
  const bool ticked = rows_.at(row).ticked;
  rows_[row] = data;
  rows_[row].ticked = ticked;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MasterListModel::AppendRow(const MasterRow &data) {
  beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
  rows_.append(data);
  ticks_ += data.ticked ? 1 : 0;
  endInsertRows();
}

void MasterListModel::RemoveRow(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  ticks_ -= rows_.at(row).ticked ? 1 : 0;
  rows_.removeAt(row);
  endRemoveRows();
  // The odd-row colour moves with the rows below.
  if (row < rows_.size()) emit dataChanged(index(row, 0), index(rows_.size() - 1, columnCount() - 1));
}

void MasterListModel::RemoveRows(QList<int> rows) {
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end());
  beginResetModel();
  QVector<MasterRow> kept;
  kept.reserve(rows_.size() - rows.size());
  int next = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    if (next < rows.size() && rows.at(next) == i) {
      ++next;
      continue;
    }
    kept.append(std::move(rows_[i]));
  }
  rows_ = std::move(kept);
  ticks_ = 0;
  for (const MasterRow &r : rows_) ticks_ += r.ticked ? 1 : 0;
  endResetModel();
}

int MasterListModel::RowOfKey(qint64 key) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).key == key) return i;
  return -1;
}

void MasterListModel::SetTicked(int row, bool on) {
  if (row < 0 || row >= rows_.size() || rows_.at(row).ticked == on) return;
  rows_[row].ticked = on;
  ticks_ += on ? 1 : -1;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MasterListModel::TickAll() {
  for (MasterRow &r : rows_) r.ticked = true;
  ticks_ = rows_.size();
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, columnCount() - 1));
}

void MasterListModel::UntickAll() {
  for (MasterRow &r : rows_) r.ticked = false;
  ticks_ = 0;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, columnCount() - 1));
}

void MasterListModel::InvertTicks() {
  for (MasterRow &r : rows_) r.ticked = !r.ticked;
  ticks_ = rows_.size() - ticks_;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, columnCount() - 1));
}

void MasterListModel::SortBy(int column, bool asText, bool flip) {
  // "a before b" when the comparison r is negative: text columns give
  // r = -compare(a, b), number columns r = a - b, and flip negates r.
  auto before = [column, asText, flip](const MasterRow &a, const MasterRow &b) {
    const QString ta = a.cells.value(column);
    const QString tb = b.cells.value(column);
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
  emit layoutAboutToBeChanged();
  std::stable_sort(rows_.begin(), rows_.end(), before);
  emit layoutChanged();
}

MasterListView::MasterListView(const QStringList &headers, const QList<int> &widths, const QList<bool> &numberColumns,
                               QWidget *parent)
    : QTableView(parent), model_(new MasterListModel(headers, numberColumns, this)) {
  setObjectName(QStringLiteral("ListView1"));
  setModel(model_);
  setToolTip(QStringLiteral("单击右键操作"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths.at(i));
  QPalette p = palette();
  p.setColor(QPalette::Highlight, kAqua);
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Inactive, QPalette::Highlight, kAqua);
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  setPalette(p);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterListView::ClickColumn);
  connect(model_, &MasterListModel::TickedByUser, this, [this](int row, bool on) {
    if (spreading_) return;
    spreading_ = true;
    TickLikeUser(row, on);
    spreading_ = false;
  });
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &MasterListView::CountsChanged);
  connect(model_, &QAbstractItemModel::dataChanged, this, &MasterListView::CountsChanged);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MasterListView::CountsChanged);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex &index) { emit RowActivated(index.row()); });
}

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

void MasterListView::SetRows(QVector<MasterRow> rows) {
  model_->SetRows(std::move(rows));
  if (model_->rowCount() > 0) SelectRow(0);
  emit CountsChanged();
}

int MasterListView::CurrentRowIndex() const {
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex())) return current.row();
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void MasterListView::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) {
    clearSelection();
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

QList<int> MasterListView::SelectedRowIndexes() const {
  QList<int> rows;
  for (const QModelIndex &i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void MasterListView::TickLikeUser(int row, bool on) {
  model_->SetTicked(row, on);
  const QList<int> selected = SelectedRowIndexes();
  if (selected.size() > 1 && selected.contains(row))
    for (int r : selected) model_->SetTicked(r, on);
  emit CountsChanged();
}

void MasterListView::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    const int row = CurrentRowIndex();
    if (row >= 0) {
      spreading_ = true;
      TickLikeUser(row, !model_->IsTicked(row));
      spreading_ = false;
    }
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
