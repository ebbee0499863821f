/*
 * Shows the xt_log rows read by LoadSysLog in four text columns, with check box state kept by
 * CheckableListModel in a list parallel to the rows. Load, RemoveRow and SortByColumn change rows
 * and ticks together inside one reset or removal, so tick i stays with row i.
 */
#include "admin/syslogmodel.h"

#include <algorithm>
#include <numeric>

SysLogModel::SysLogModel(QObject *parent) : CheckableListModel(parent) {}

QStringList SysLogModel::Captions() {
  return {QStringLiteral("操作员"), QStringLiteral("操作时间"), QStringLiteral("单据编号"), QStringLiteral("事件")};
}

QList<int> SysLogModel::Widths() { return {120, 145, 145, 300}; }

bool SysLogModel::Load(const SqlCondition &condition) {
  beginResetModel();
  const bool ok = LoadSysLog(condition, &rows_);
  // Ticks are sized to the new rows even after a failed read, when the list is empty.
  ResetTicks(rows_.size());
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
    // The log id of the row, used for deleting it.
    case Qt::UserRole:
      return rows_[row].logId;
    default:
      // Every other role, such as check state and colours, comes from the base class.
      return TickData(index, role);
  }
}

QVariant SysLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Captions().value(section);
}

void SysLogModel::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  RemoveTickAt(row);
  rows_.removeAt(row);
  endRemoveRows();
}

void SysLogModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column > 3) return;
  QList<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts row positions, not rows; the stable sort keeps rows with equal text in their previous
  // order, which after Load is newest first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = QString::compare(cell(a, column), cell(b, column), Qt::CaseInsensitive);
    return ascending ? c < 0 : c > 0;
  });
  beginResetModel();
  QList<SysLogRow> rows;
  // order[i] is the old position of new row i: rows A, B, C with order {2, 0, 1} become C, A, B,
  // and ReorderTicks gets the same permutation.
  for (int r : order) rows.append(rows_[r]);
  rows_ = rows;
  ReorderTicks(order);
  endResetModel();
}
