#include "admin/syslogmodel.h"

#include <algorithm>
#include <numeric>

SysLogModel::SysLogModel(QObject *parent) : QAbstractTableModel(parent) {}

QStringList SysLogModel::Captions() {
  return {QStringLiteral("操作员"), QStringLiteral("操作时间"), QStringLiteral("单据编号"), QStringLiteral("事件")};
}

QList<int> SysLogModel::Widths() { return {120, 145, 145, 300}; }

bool SysLogModel::Load(const SqlCondition &condition) {
  beginResetModel();
  const bool ok = LoadSysLog(condition, &rows_);
  ticks_ = QList<bool>(rows_.size(), false);
  tickCount_ = 0;
  endResetModel();
  return ok;
}

int SysLogModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_.size(); }

int SysLogModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

QString SysLogModel::cell(int row, int column) const {
  const SysLogRow &r = rows_[row];
  switch (column) {
    case 0:
      return r.opName;
    case 1:
      return r.opDate;
    case 2:
      return r.billCode;
    case 3:
      return r.opContent;
    default:
      return {};
  }
}

QVariant SysLogModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return cell(row, index.column());
    case Qt::CheckStateRole:
      if (index.column() == 0) return Ticked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::BackgroundRole:
      if (Ticked(row)) return tickedBrush_;
      if (row % 2 == 1) return oddBrush_;
      return {};
    case Qt::UserRole:
      return rows_[row].logId;
    default:
      return {};
  }
}

QVariant SysLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Captions().value(section);
}

Qt::ItemFlags SysLogModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool SysLogModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) return false;
  const bool ticked = value.toInt() == Qt::Checked;
  SetTicked(index.row(), ticked);
  emit TickToggled(index.row(), ticked);
  return true;
}

void SysLogModel::SetTicked(int row, bool ticked) {
  if (row < 0 || row >= ticks_.size() || ticks_[row] == ticked) return;
  ticks_[row] = ticked;
  tickCount_ += ticked ? 1 : -1;
  emit dataChanged(index(row, 0), index(row, 3));
}

void SysLogModel::TickAll() {
  for (int r = 0; r < ticks_.size(); ++r) ticks_[r] = true;
  tickCount_ = ticks_.size();
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, 3));
}

void SysLogModel::ClearTicks() {
  for (int r = 0; r < ticks_.size(); ++r) ticks_[r] = false;
  tickCount_ = 0;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, 3));
}

void SysLogModel::InvertTicks() {
  for (int r = 0; r < ticks_.size(); ++r) ticks_[r] = !ticks_[r];
  tickCount_ = ticks_.size() - tickCount_;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, 3));
}

QList<int> SysLogModel::TickedRows() const {
  QList<int> rows;
  for (int r = 0; r < ticks_.size(); ++r)
    if (ticks_[r]) rows.append(r);
  return rows;
}

void SysLogModel::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  if (ticks_[row]) --tickCount_;
  rows_.removeAt(row);
  ticks_.removeAt(row);
  endRemoveRows();
}

void SysLogModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column > 3) return;
  QList<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = QString::compare(cell(a, column), cell(b, column), Qt::CaseInsensitive);
    return ascending ? c < 0 : c > 0;
  });
  beginResetModel();
  QList<SysLogRow> rows;
  QList<bool> ticks;
  for (int r : order) {
    rows.append(rows_[r]);
    ticks.append(ticks_[r]);
  }
  rows_ = rows;
  ticks_ = ticks;
  endResetModel();
}
