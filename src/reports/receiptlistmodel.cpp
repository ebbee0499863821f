/*
 * A table model of the receipt list that holds every matching saleid in order but reads cells only
 * for the pages the view paints. Load and Sort read the ordered ids into ids_ and reset ticks_,
 * which keeps one flag per row in step with ids_. data and the accessors go through Row. On a
 * miss, Row has FetchPage read that page's uncached ids in one IN query into cache_, keyed by
 * saleid. Ticks, printed marks and row removal change only the model's own state until the next
 * load.
 */
#include "reports/receiptlistmodel.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "data/database.h"
#include "data/keyreader.h"
#include "data/readerror.h"
#include "data/sqldialect.h"

namespace {

// Rows per page read; FetchPage aligns each read to a multiple of this.
constexpr int kPageRows = 256;
// Rows kept read; a long scroll starts afresh beyond this.
constexpr int kCacheRows = 40000;

const QString kListTable = QStringLiteral("ss_sale a");
// Read ahead of the configured columns. Value 0 is the key, values 1 to 3 fill billCode, printQty
// and billType, and the columns start at value 4.
const QString kHiddenFields = QStringLiteral("a.saleid,a.billcode,a.printqty,a.billtype");

QString qualified(const QString &field) {
  // A name with a table prefix is used as it is; a bare name is taken from ss_sale a.
  return field.contains(QLatin1Char('.')) ? field : QStringLiteral("a.") + field;
}

QString cellText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

bool IsPlainFieldName(const QString &field) {
  // Only an identifier, optionally after one "table." prefix, passes. SetColumns and
  // LoadReceiptLines drop any other name before it is put into a statement.
  static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(field).hasMatch();
}

ReceiptListModel::ReceiptListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReceiptListModel::SetColumns(const QList<AppliedColumn> &columns) {
  beginResetModel();
  columns_.clear();
  // Dropped columns don't count, so the model's column indexes cover only the kept ones.
  for (const AppliedColumn &c : columns)
    if (IsPlainFieldName(c.field)) columns_.append(c);
  // Cached rows hold one cell per column, so they are thrown away when the columns change.
  cache_.clear();
  endResetModel();
}

// condition_.sql is appended after "1=1 and", so it must be a non-empty fragment like those
// querycondition builds. A failed read shows its error here, and Load or Sort then returns false.
bool ReceiptListModel::ReadIds(const QString &order) {
  // Same statement as OpenSelect would build, read without a QVariant per key.
  QString sql =
      QStringLiteral("select a.saleid from ") + kListTable + QStringLiteral(" where 1=1  and ") + condition_.sql;
  if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
  QString error;
  if (ReadKeys(sql, condition_.binds, &ids_, &error)) return true;
  ShowReadError(error);
  return false;
}

bool ReceiptListModel::Load(const SqlCondition &condition) {
  beginResetModel();
  condition_ = condition;
  cache_.clear();
  // A new load may show a page error once again.
  pageErrorShown_ = false;
  markedPrinted_.clear();
  // Newest receipts first by default.
  const bool ok = ReadIds(QStringLiteral("a.saleid desc"));
  // ticks_ is sized from whatever ids_ holds after the read, so the two have the same length even
  // when the read failed.
  ticks_ = QVector<char>(ids_.size(), 0);
  tickCount_ = 0;
  endResetModel();
  return ok;
}

bool ReceiptListModel::Sort(int column, bool asNumber, bool ascending) {
  if (column < 0 || column >= columns_.size()) return false;
  // Ticks are kept by saleid because rows move. After the read, each id still present is ticked at
  // its new row; ids no longer returned lose their tick.
  QSet<qint64> ticked;
  for (int r = 0; r < ids_.size(); ++r)
    if (ticks_[r]) ticked.insert(ids_[r]);
  const QString field = qualified(columns_[column].field);
  const QString key = asNumber ? NumberOrderKey(field) : TextOrderKey(field);
  // a.saleid desc breaks ties, so equal keys keep the newest-first order of Load and every row has
  // a fixed place.
  const QString order =
      key + (ascending ? QStringLiteral(" asc") : QStringLiteral(" desc")) + QStringLiteral(",a.saleid desc");
  beginResetModel();
  const bool ok = ReadIds(order);
  ticks_ = QVector<char>(ids_.size(), 0);
  tickCount_ = 0;
  for (int r = 0; r < ids_.size(); ++r)
    if (ticked.contains(ids_[r])) {
      ticks_[r] = 1;
      ++tickCount_;
    }
  endResetModel();
  return ok;
}

int ReceiptListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ids_.size(); }

int ReceiptListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_.size(); }

void ReceiptListModel::FetchPage(int row) const {
  // Once cache_ holds more than kCacheRows receipts it is emptied whole, and only the page asked
  // for is read again.
  if (cache_.size() > kCacheRows) cache_.clear();
  // Example: row 300 gives first 256, and last is the smaller of the row count and 512.
  const int first = row / kPageRows * kPageRows;
  const int last = qMin(int(ids_.size()), first + kPageRows);
  // Only ids missing from cache_ are bound; if the whole page is cached, nothing is read.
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
  // There is no order: rows come back in any order and are stored by saleid, not by position.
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
    // pageErrorShown_ is reset only by Load, so the error appears at most once per load however
    // many pages fail.
    pageErrorShown_ = true;
    ShowReadError(q.lastError().text());
  }
  // Receipts gone meanwhile show as empty rows rather than being read again
  // and again.
  for (const QVariant &id : binds)
    if (!cache_.contains(id.toLongLong())) {
      // An id asked for but not returned gets a row of empty cells, so later lookups find it and
      // don't query again.
      Cached empty;
      for (int i = 0; i < columns_.size(); ++i) empty.cells << QString();
      cache_.insert(id.toLongLong(), empty);
    }
}

// Null for a row outside ids_, or when the id is still not in cache_ after FetchPage.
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
      // cells.value gives an empty text for a column past the cells read.
      return c ? c->cells.value(col) : QString();
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((columns_.value(col).rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
    case Qt::CheckStateRole:
      if (col == 0) return Ticked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::DecorationRole:
      if (col == 0) return Printed(row) ? printedIcon_ : notPrintedIcon_;
      return {};
    case Qt::BackgroundRole:
      // A ticked row shows the tick colour instead of the odd-row colour.
      if (Ticked(row)) return tickedBrush_;
      if (row % 2 == 1) return oddBrush_;
      return {};
    case Qt::UserRole:
      // The saleid of the row, or 0 outside the rows.
      return SaleId(row);
    default:
      return {};
  }
}

QVariant ReceiptListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].caption;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((columns_[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (role == Qt::UserRole) return columns_[section].field;
  return {};
}

Qt::ItemFlags ReceiptListModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool ReceiptListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) return false;
  const bool ticked = value.toInt() == Qt::Checked;
  SetTicked(index.row(), ticked);
  // TickToggled is emitted even when the row already had the asked state and SetTicked changed
  // nothing.
  emit TickToggled(index.row(), ticked);
  return true;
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
  // A local mark counts before the cached printqty, so a print shows before the row is read again.
  if (markedPrinted_.contains(SaleId(row))) return true;
  const Cached *c = Row(row);
  return c && c->printQty > 0;
}

QStringList ReceiptListModel::RowTexts(int row) const {
  const Cached *c = Row(row);
  return c ? c->cells : QStringList();
}

// A linear search over ids_; -1 when the id is not listed.
int ReceiptListModel::RowOf(qint64 saleId) const { return ids_.indexOf(saleId); }

bool ReceiptListModel::Ticked(int row) const { return row >= 0 && row < ticks_.size() && ticks_[row]; }

void ReceiptListModel::SetTicked(int row, bool ticked) {
  // An out-of-range row or an unchanged state returns at once, so tickCount_ counts only real
  // changes.
  if (row < 0 || row >= ticks_.size() || bool(ticks_[row]) == ticked) return;
  ticks_[row] = ticked ? 1 : 0;
  tickCount_ += ticked ? 1 : -1;
  // The whole row is repainted because its background depends on the tick.
  if (!columns_.isEmpty()) emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

void ReceiptListModel::TickAll() {
  ticks_.fill(1);
  tickCount_ = ticks_.size();
  if (!ids_.isEmpty() && !columns_.isEmpty())
    emit dataChanged(index(0, 0), index(ids_.size() - 1, columns_.size() - 1));
}

void ReceiptListModel::ClearTicks() {
  ticks_.fill(0);
  tickCount_ = 0;
  if (!ids_.isEmpty() && !columns_.isEmpty())
    emit dataChanged(index(0, 0), index(ids_.size() - 1, columns_.size() - 1));
}

void ReceiptListModel::InvertTicks() {
  for (char &t : ticks_) t = t ? 0 : 1;
  // Example: 10 rows with 3 ticked become 7 ticked.
  tickCount_ = ticks_.size() - tickCount_;
  if (!ids_.isEmpty() && !columns_.isEmpty())
    emit dataChanged(index(0, 0), index(ids_.size() - 1, columns_.size() - 1));
}

QList<int> ReceiptListModel::TickedRows() const {
  QList<int> rows;
  // Skips the scan when nothing is ticked.
  if (tickCount_ == 0) return rows;
  for (int r = 0; r < ticks_.size(); ++r)
    if (ticks_[r]) rows.append(r);
  return rows;
}

void ReceiptListModel::RefreshRow(int row) {
  if (row < 0 || row >= ids_.size()) return;
  // Dropping the cached row and the printed mark makes the next paint read the receipt again, its
  // printqty included.
  cache_.remove(ids_[row]);
  markedPrinted_.remove(ids_[row]);
  if (!columns_.isEmpty()) emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

void ReceiptListModel::MarkPrinted(int row) {
  if (row < 0 || row >= ids_.size()) return;
  // Only column 0 carries the printed icon, so only that cell is repainted; nothing is read again.
  markedPrinted_.insert(ids_[row]);
  emit dataChanged(index(row, 0), index(row, 0));
}

void ReceiptListModel::RemoveRow(int row) {
  if (row < 0 || row >= ids_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  // The tick count is adjusted before ticks_ loses the row, and ids_ and ticks_ shrink together so
  // they stay in step.
  if (ticks_[row]) --tickCount_;
  cache_.remove(ids_[row]);
  markedPrinted_.remove(ids_[row]);
  ids_.remove(row);
  ticks_.remove(row);
  endRemoveRows();
}
