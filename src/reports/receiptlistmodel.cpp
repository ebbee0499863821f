#include "reports/receiptlistmodel.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

#include "data/database.h"
#include "data/keyreader.h"
#include "data/readerror.h"
#include "data/sqldialect.h"

namespace {

constexpr int kPageRows = 256;
// Rows kept read; a long scroll starts afresh beyond this.
constexpr int kCacheRows = 40000;

const QString kListTable = QStringLiteral("ss_sale a");
const QString kHiddenFields = QStringLiteral("a.saleid,a.billcode,a.printqty,a.billtype");

QString qualified(const QString &field) {
  return field.contains(QLatin1Char('.')) ? field : QStringLiteral("a.") + field;
}

QString cellText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

bool IsPlainFieldName(const QString &field) {
  static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(field).hasMatch();
}

ReceiptListModel::ReceiptListModel(QObject *parent) : CheckableListModel(parent) {}

void ReceiptListModel::SetColumns(const QList<AppliedColumn> &columns) {
  beginResetModel();
  columns_.clear();
  kinds_.clear();
  for (const AppliedColumn &c : columns)
    if (IsPlainFieldName(c.field)) {
      columns_.append(c);
      kinds_.append(NumberKindOfField(c.field));
    }
  cache_.clear();
  endResetModel();
}

bool ReceiptListModel::ReadIds(const QString &order) {
  // Same statement as OpenSelect would build, read without a QVariant per key.
  QString sql =
      QStringLiteral("select a.saleid from ") + kListTable + QStringLiteral(" where 1=1  and ") + condition_.sql;
  if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
  order_ = order;
  QString error;
  if (ReadKeys(sql, condition_.binds, &ids_, &error)) return true;
  ShowReadError(error);
  return false;
}

bool ReceiptListModel::Load(const SqlCondition &condition) {
  beginResetModel();
  condition_ = condition;
  cache_.clear();
  pageErrorShown_ = false;
  markedPrinted_.clear();
  const bool ok = ReadIds(QStringLiteral("a.saleid desc"));
  ResetTicks(ids_.size());
  endResetModel();
  return ok;
}

bool ReceiptListModel::Sort(int column, bool asNumber, bool ascending) {
  if (column < 0 || column >= columns_.size()) return false;
  QHash<qint64, int> oldRow;
  for (int r = 0; r < ids_.size(); ++r) oldRow.insert(ids_[r], r);
  const QString field = qualified(columns_[column].field);
  const QString key = asNumber ? NumberOrderKey(field) : TextOrderKey(field);
  const QString order =
      key + (ascending ? QStringLiteral(" asc") : QStringLiteral(" desc")) + QStringLiteral(",a.saleid desc");
  beginResetModel();
  const bool ok = ReadIds(order);
  // Ticks stay with their receipts; a receipt new to the list comes unticked.
  QList<int> moved;
  moved.reserve(ids_.size());
  for (qint64 id : std::as_const(ids_)) moved.append(oldRow.value(id, -1));
  ReorderTicks(moved);
  endResetModel();
  return ok;
}

int ReceiptListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ids_.size(); }

int ReceiptListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_.size(); }

void ReceiptListModel::FetchPage(int row) const {
  if (cache_.size() > kCacheRows) cache_.clear();
  const int first = row / kPageRows * kPageRows;
  const int last = qMin(int(ids_.size()), first + kPageRows);
  QVariantList binds;
  QStringList marks;
  for (int r = first; r < last; ++r)
    if (!cache_.contains(ids_[r])) {
      binds << ids_[r];
      marks << QStringLiteral("?");
    }
  if (binds.isEmpty()) return;
  QString fields = kHiddenFields;
  for (const AppliedColumn &c : columns_) fields += QLatin1Char(',') + qualified(c.field);
  QSqlQuery q;
  if (OpenSelect(q, kListTable, fields, QString(),
                 QStringLiteral(" and a.saleid in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), binds)) {
    while (q.next()) {
      Cached c;
      c.billCode = cellText(q.value(1));
      c.printQty = q.value(2).toInt();
      c.billType = q.value(3).toInt();
      for (int i = 0; i < columns_.size(); ++i) c.cells << cellText(q.value(4 + i));
      cache_.insert(q.value(0).toLongLong(), c);
    }
  }
  // Once per load: the view asks for page after page while it paints.
  if (q.lastError().isValid() && !pageErrorShown_) {
    pageErrorShown_ = true;
    ShowReadError(q.lastError().text());
  }
  // Receipts gone meanwhile show as empty rows rather than being read again
  // and again.
  for (const QVariant &id : binds)
    if (!cache_.contains(id.toLongLong())) {
      Cached empty;
      for (int i = 0; i < columns_.size(); ++i) empty.cells << QString();
      cache_.insert(id.toLongLong(), empty);
    }
}

bool ReceiptListModel::ForEachExportRow(const QList<int> &columns, const ExportRowSink &take, QString *error) const {
  if (ids_.isEmpty()) return true;
  QString fields = QStringLiteral("a.saleid");
  for (int c : columns)
    fields +=
        QLatin1Char(',') + (c >= 0 && c < columns_.size() ? qualified(columns_[c].field) : QStringLiteral("null"));
  QSqlQuery q;
  if (OpenSelect(q, kListTable, fields, order_, QStringLiteral(" and ") + condition_.sql, condition_.binds)) {
    // The rows come in the list's order; only when the store changed since
    // the load does a row need looking up among the listed ones.
    int next = 0;
    QVector<qint64> listed;
    QStringList cells;
    while (q.next()) {
      const qint64 id = q.value(0).toLongLong();
      if (next < ids_.size() && ids_[next] == id) {
        ++next;
      } else {
        if (listed.isEmpty()) {
          listed = ids_;
          std::sort(listed.begin(), listed.end());
        }
        if (!std::binary_search(listed.cbegin(), listed.cend(), id)) continue;
      }
      cells.clear();
      for (int i = 1; i <= columns.size(); ++i) cells << cellText(q.value(i));
      take(cells);
    }
  }
  if (q.lastError().isValid()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  return true;
}

const ReceiptListModel::Cached *ReceiptListModel::Row(int row) const {
  if (row < 0 || row >= ids_.size()) return nullptr;
  auto it = cache_.constFind(ids_[row]);
  if (it == cache_.constEnd()) {
    FetchPage(row);
    it = cache_.constFind(ids_[row]);
    if (it == cache_.constEnd()) return nullptr;
  }
  return &it.value();
}

QVariant ReceiptListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int col = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      const Cached *c = Row(row);
      return c ? NumberCellText(kinds_.value(col), c->cells.value(col)) : QString();
    }
    case kNumberValueRole: {
      const Cached *c = Row(row);
      return c ? c->cells.value(col) : QString();
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(NumberColumnAlignment(kinds_.value(col), columns_.value(col).rightAligned));
    case Qt::DecorationRole:
      if (col == 0) return Printed(row) ? printedIcon_ : notPrintedIcon_;
      return {};
    case Qt::UserRole:
      return SaleId(row);
    default:
      return TickData(index, role);
  }
}

QVariant ReceiptListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].caption;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(NumberColumnAlignment(kinds_.value(section), columns_[section].rightAligned));
  if (role == Qt::UserRole) return columns_[section].field;
  if (role == kNumberKindRole) return int(kinds_.value(section));
  return {};
}

qint64 ReceiptListModel::SaleId(int row) const { return row >= 0 && row < ids_.size() ? ids_[row] : 0; }

QString ReceiptListModel::BillCode(int row) const {
  const Cached *c = Row(row);
  return c ? c->billCode : QString();
}

int ReceiptListModel::BillType(int row) const {
  const Cached *c = Row(row);
  return c ? c->billType : 0;
}

bool ReceiptListModel::Printed(int row) const {
  if (markedPrinted_.contains(SaleId(row))) return true;
  const Cached *c = Row(row);
  return c && c->printQty > 0;
}

QStringList ReceiptListModel::RowTexts(int row) const {
  const Cached *c = Row(row);
  return c ? c->cells : QStringList();
}

int ReceiptListModel::RowOf(qint64 saleId) const { return ids_.indexOf(saleId); }

void ReceiptListModel::RefreshRow(int row) {
  if (row < 0 || row >= ids_.size()) return;
  cache_.remove(ids_[row]);
  markedPrinted_.remove(ids_[row]);
  if (!columns_.isEmpty()) emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

void ReceiptListModel::MarkPrinted(int row) {
  if (row < 0 || row >= ids_.size()) return;
  markedPrinted_.insert(ids_[row]);
  emit dataChanged(index(row, 0), index(row, 0));
}

void ReceiptListModel::RemoveRow(int row) {
  if (row < 0 || row >= ids_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  RemoveTickAt(row);
  cache_.remove(ids_[row]);
  markedPrinted_.remove(ids_[row]);
  ids_.remove(row);
  endRemoveRows();
}
