/*
 * Serves the detail report to a view page by page instead of reading every line. Load counts the
 * lines and sums the totalled columns in one query. When the view asks for a row, Line fetches its
 * page in two reads. The first read gets a block of line ids in report order, starting after the
 * sort values of an earlier block's last line, or by offset. The second read gets the page's lines
 * by id. Small caches hold pages and blocks and are emptied when full. Load and Sort discard them,
 * and the row after the last line holds the totals.
 */
#include "reports/detailreportmodel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "core/systemsettings.h"
#include "data/database.h"
#include "data/readerror.h"
#include "data/sqldialect.h"
#include "reports/detailreport.h"

namespace {

// Pages and key blocks kept before their cache starts over.
constexpr int kCachedPages = 8;
constexpr int kCachedBlocks = 4;
// Leading result columns of a line read: the receipt id and the payment text.
constexpr int kLineHead = 2;

// Prepared and forward-only, with the values bound by position in list order; false if prepare or
// exec fails.
bool execBound(QSqlQuery &q, const QString &sql, const QVariantList &binds) {
  q.setForwardOnly(true);
  if (!q.prepare(sql)) return false;
  for (const QVariant &v : binds) q.addBindValue(v);
  return q.exec();
}

}  // namespace

// Sizes below 1 become 1, so the divisions by pageRows_ and pagesPerBlock_ never divide by zero.
DetailReportModel::DetailReportModel(QObject *parent, int pageRows, int pagesPerBlock)
    : ReportViewModel(parent), pageRows_(qMax(1, pageRows)), pagesPerBlock_(qMax(1, pagesPerBlock)) {}

bool DetailReportModel::Load(const SqlCondition &condition) {
  return Load(condition, PaymentSplitCount(), CurrentSettings().splitword);
}

bool DetailReportModel::Load(const SqlCondition &condition, int splitCount, const QString &splitWord) {
  beginResetModel();
  // Without a separator there are no split columns, whatever the count.
  splitCount_ = splitWord.isEmpty() ? 0 : qMax(0, splitCount);
  separator_ = splitWord.isEmpty() ? QChar() : splitWord.at(0);
  columns_ = DetailColumns(splitCount_);
  configured_ = columns_.size() - splitCount_;
  const QHash<QString, QString> known = DetailFieldExpressions();
  exprs_.clear();
  // An empty expression marks a configured field neither table has; its cells stay empty and it is
  // left out of sums and sorting.
  for (int i = 0; i < configured_; ++i) exprs_ << known.value(columns_[i].field.toLower());
  condition_ = condition;
  // The report order, made total by the line key so pages never overlap.
  order_ = {{QStringLiteral("b.billcode"), true},
            {QStringLiteral("a.tablecode"), true},
            {QStringLiteral("a.saledetailid"), true}};
  ForgetPages();
  pageErrorShown_ = false;
  // On failure lineCount_ is 0, so rowCount is 0 and the view shows nothing.
  const bool ok = ReadCountAndTotals();
  if (!ok) lineCount_ = 0;
  endResetModel();
  return ok;
}

void DetailReportModel::ForgetPages() {
  pages_.clear();
  blocks_.clear();
  blockEnds_.clear();
  pagesRead_ = 0;
  blocksRead_ = 0;
  blocksByOffset_ = 0;
}

bool DetailReportModel::ReadCountAndTotals() {
  totals_.clear();
  lineCount_ = 0;
  QStringList sums;
  for (int i = 0; i < configured_; ++i)
    if (columns_[i].totalled && !exprs_[i].isEmpty()) sums << TotalOf(exprs_[i]);
  QSqlQuery q(DbConnection());
  QString fields = QStringLiteral("count(*)");
  if (!sums.isEmpty()) fields += QLatin1Char(',') + sums.join(QLatin1Char(','));
  if (!execBound(q, QStringLiteral("select ") + fields + DetailFrom(condition_.sql), condition_.binds) || !q.next()) {
    ShowReadError(q.lastError().text());
    return false;
  }
  lineCount_ = q.value(0).toInt();
  int next = 1;
  for (int i = 0; i < columns_.size(); ++i) {
    // One total per column: "-" where the column is not totalled, "0" for a totalled column
    // without an expression, otherwise the sum with up to 15 significant digits (1234.5 →
    // "1234.5").
    if (!columns_[i].totalled)
      totals_ << QStringLiteral("-");
    else if (i >= configured_ || exprs_[i].isEmpty())
      totals_ << QStringLiteral("0");  // a field the result lacks has empty cells
    else
      totals_ << QString::number(q.value(next++).toDouble(), 'g', 15);
  }
  return true;
}

void DetailReportModel::Sort(int column, bool asText, bool ascending) {
  if (column < 0 || column >= columns_.size()) return;
  // Split columns sort by the whole payment text.
  QString expr = column < configured_ ? exprs_[column] : QStringLiteral("b.skfsname");
  if (expr.isEmpty()) return;  // a field the result lacks: every cell is empty
  beginResetModel();
  expr = asText ? TextOrderKey(expr) : NumberOrderKey(expr);
  // The report order stays behind the chosen column as the tie-breaker.
  order_ = order_.mid(order_.size() - 3);
  // order_ always ends with the three report terms, so keeping the last three drops any earlier
  // chosen column; sorting twice leaves [chosen, billcode, tablecode, saledetailid].
  order_.prepend({expr, ascending});
  ForgetPages();
  endResetModel();
}

QString DetailReportModel::OrderBy() const {
  QStringList terms;
  // A server sorts nulls last in ascending order; the pages expect the data
  // file's way (nulls first), which AfterCondition spells out.
  const bool server = OnServer();
  // When OnServer() is true, ascending terms get "nulls first" and descending terms "nulls last",
  // so the server's order matches what AfterCondition assumes.
  for (const OrderTerm &t : order_)
    terms << t.expr + (t.ascending ? QStringLiteral(" asc") : QStringLiteral(" desc")) +
                 (!server       ? QString()
                  : t.ascending ? QStringLiteral(" nulls first")
                                : QStringLiteral(" nulls last"));
  return QStringLiteral(" order by ") + terms.join(QLatin1Char(','));
}

// Builds the filter for rows after `end`, the sort values of a block's last line. For the report
// order with end (B2, T1, 17) it gives (b.billcode>? or (b.billcode=? and (a.tablecode>? or
// (a.tablecode=? and a.saledetailid>?)))) with binds B2, B2, T1, T1, 17.
QString DetailReportModel::AfterCondition(const QVariantList &end, QVariantList *binds) const {
  // Nulls come first in ascending order and last in descending order; a
  // comparison with null is never true, so they are spelt out.
  auto beyond = [&](const OrderTerm &t, const QVariant &v) -> QString {
    // After a null end value, the ascending rows beyond it are the non-null ones; in descending
    // order nothing lies beyond it, since nulls come last.
    if (v.isNull()) return t.ascending ? t.expr + QStringLiteral(" is not null") : QStringLiteral("0=1");
    *binds << v;
    return t.ascending ? t.expr + QStringLiteral(">?")
                       : QStringLiteral("(") + t.expr + QStringLiteral("<? or ") + t.expr + QStringLiteral(" is null)");
  };
  auto same = [&](const OrderTerm &t, const QVariant &v) -> QString {
    if (v.isNull()) return t.expr + QStringLiteral(" is null");
    *binds << v;
    return t.expr + QStringLiteral("=?");
  };
  // (t1 beyond v1) or (t1 = v1 and ((t2 beyond v2) or (t2 = v2 and …))),
  // its values bound in the order they appear.
  std::function<QString(int)> from = [&](int i) -> QString {
    const QString b = beyond(order_[i], end.value(i));
    if (i == order_.size() - 1) return b;
    const QString s = same(order_[i], end.value(i));
    return QStringLiteral("(%1 or (%2 and %3))").arg(b, s, from(i + 1));
  };
  return from(0);
}

// "null" holds the place of a missing field so the result positions stay aligned with exprs_.
QString DetailReportModel::LineFields() const {
  QString fields = QStringLiteral("b.saleid,b.skfsname");
  for (const QString &e : exprs_) fields += QLatin1Char(',') + (e.isEmpty() ? QStringLiteral("null") : e);
  return fields;
}

ReportRow DetailReportModel::LineOf(const QSqlQuery &q, int first) const {
  ReportRow line;
  line.cells.reserve(columns_.size());
  for (int i = 0; i < configured_; ++i) line.cells << ReportValueText(q.value(first + kLineHead + i));
  if (splitCount_ > 0) {
    const QStringList parts = SplitPayment(q.value(first + 1).toString(), separator_);
    for (int i = 0; i < splitCount_; ++i) line.cells << parts.value(i);
  }
  // A null id, as for a line without a header in the left join, gives an empty key.
  line.key = q.value(first).isNull() ? QString() : q.value(first).toString();
  return line;
}

void DetailReportModel::PageReadFailed(const QString &error) const {
  // Once per load: the view asks for page after page while it paints.
  if (pageErrorShown_) return;
  pageErrorShown_ = true;
  ShowReadError(error);
}

const QVector<qint64> *DetailReportModel::KeyBlock(int block) const {
  auto it = blocks_.constFind(block);
  if (it != blocks_.constEnd()) return &it.value();
  // A full cache is emptied whole, not trimmed; blockEnds_ survives, so later blocks can still
  // start from known ends.
  if (blocks_.size() >= kCachedBlocks) blocks_.clear();
  // Start after the nearest block end known below, skipping the blocks between.
  int known = block - 1;
  while (known >= 0 && !blockEnds_.contains(known)) --known;
  // Example: 50 rows per page and 4 pages per block give 200 ids; block 3 with only block 0's end
  // known reads after that end at offset (3-0-1)×200 = 400, and with no end known at offset 3×200
  // = 600.
  const int blockRows = pageRows_ * pagesPerBlock_;
  QVariantList binds = condition_.binds;
  QString sql = QStringLiteral("select a.saledetailid");
  for (const OrderTerm &t : order_) sql += QLatin1Char(',') + t.expr;
  sql += DetailFrom(condition_.sql);
  if (known >= 0) sql += QStringLiteral(" and ") + AfterCondition(blockEnds_.value(known), &binds);
  sql += OrderBy() + QStringLiteral(" limit ? offset ?");
  binds << blockRows << (block - known - 1) * blockRows;
  QSqlQuery q(DbConnection());
  QVector<qint64> keys;
  keys.reserve(blockRows);
  QVariantList end;
  if (execBound(q, sql, binds))
    while (q.next()) {
      keys << q.value(0).toLongLong();
      // Only a full block records the sort values of its last row as its end; a shorter final
      // block records none.
      if (keys.size() == blockRows)
        for (int i = 0; i < order_.size(); ++i) end << q.value(1 + i);
    }
  if (q.lastError().isValid()) {
    PageReadFailed(q.lastError().text());
    return nullptr;
  }
  ++blocksRead_;
  // blocksRead_ counts block reads; blocksByOffset_ counts those that had to skip rows by offset.
  if (known != block - 1) ++blocksByOffset_;
  if (!end.isEmpty()) blockEnds_.insert(block, end);
  return &blocks_.insert(block, keys).value();
}

void DetailReportModel::FetchPage(int page) const {
  const QVector<qint64> *keys = KeyBlock(page / pagesPerBlock_);
  if (!keys) return;
  if (pages_.size() >= kCachedPages) pages_.clear();
  // Example: page 6 with 4 pages per block lies in block 1, starting at index 2×50 = 100; if that
  // block holds 130 ids, count is 30.
  const int first = page % pagesPerBlock_ * pageRows_;
  const int count = qBound(0, int(keys->size()) - first, pageRows_);
  QHash<qint64, int> at;
  QVariantList binds;
  QStringList marks;
  for (int i = 0; i < count; ++i) {
    // Maps each id to its place on the page, so lines returned in any order land in report order.
    at.insert(keys->at(first + i), i);
    binds << keys->at(first + i);
    marks << QStringLiteral("?");
  }
  // Lines deleted since the keys were read stay empty.
  QVector<ReportRow> lines(count);
  if (count > 0) {
    QSqlQuery q(DbConnection());
    if (execBound(q,
                  QStringLiteral("select a.saledetailid,") + LineFields() + DetailFrom(QString()) +
                      QStringLiteral(" and a.saledetailid in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  binds))
      while (q.next()) {
        const auto i = at.constFind(q.value(0).toLongLong());
        if (i != at.constEnd()) lines[i.value()] = LineOf(q, 1);
      }
    // A failed read caches nothing, so the page is tried again when next asked for, while the
    // error shows only once per load.
    if (q.lastError().isValid()) return PageReadFailed(q.lastError().text());
  }
  ++pagesRead_;
  pages_.insert(page, lines);
}

const ReportRow *DetailReportModel::Line(int row) const {
  if (row < 0 || row >= lineCount_) return nullptr;
  const int page = row / pageRows_;
  auto it = pages_.constFind(page);
  if (it == pages_.constEnd()) {
    FetchPage(page);
    it = pages_.constFind(page);
    if (it == pages_.constEnd()) return nullptr;
  }
  const int at = row % pageRows_;
  // Lines deleted since the count leave the last rows empty.
  return at < it->size() ? &it->at(at) : nullptr;
}

// Reads every line in one ordered pass that bypasses the page caches, then passes the totals row;
// an empty report passes nothing.
bool DetailReportModel::ForEachExportRow(const QList<int> &columns, const ExportRowSink &take, QString *error) const {
  if (lineCount_ == 0) return true;
  QSqlQuery q(DbConnection());
  if (execBound(q, QStringLiteral("select ") + LineFields() + DetailFrom(condition_.sql) + OrderBy(),
                condition_.binds)) {
    QStringList cells;
    while (q.next()) {
      const ReportRow line = LineOf(q, 0);
      cells.clear();
      for (int c : columns) cells << line.cells.value(c);
      take(cells);
    }
  }
  if (q.lastError().isValid()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  QStringList cells;
  for (int c : columns) cells << totals_.value(c);
  take(cells);
  return true;
}

QStringList DetailReportModel::RowCells(int row) const {
  // Row lineCount_ is the totals row.
  if (row == lineCount_ && lineCount_ > 0) return totals_;
  const ReportRow *line = Line(row);
  return line ? line->cells : QStringList();
}

QString DetailReportModel::RowKey(int row) const {
  const ReportRow *line = Line(row);
  return line ? line->key : QString();
}

int DetailReportModel::rowCount(const QModelIndex &parent) const {
  // One extra row holds the totals, and there are no rows at all when there are no lines.
  return parent.isValid() || lineCount_ == 0 ? 0 : lineCount_ + 1;
}

int DetailReportModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DetailReportModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_.size()) return {};
  const int row = index.row();
  const bool totals = row == lineCount_;
  switch (role) {
    case Qt::DisplayRole: {
      const ReportColumn &column = columns_[index.column()];
      return NumberCellText(column.kind, RowCells(row).value(index.column()));
    }
    case kNumberValueRole:
      return RowCells(row).value(index.column());
    case Qt::TextAlignmentRole: {
      const ReportColumn &column = columns_[index.column()];
      return int(NumberColumnAlignment(column.kind, column.rightAligned));
    }
    case Qt::BackgroundRole:
      // Rows with an empty key, whether unread, deleted or without a header id, get the totals
      // colour too.
      if (totals || RowKey(row).isEmpty()) return totalsBrush_;
      // Odd row indices, that is records 2, 4, … counting from 1, get the alternate colour.
      if (row % 2 == 1) return oddBrush_;
      return {};
    case Qt::UserRole:
      return totals ? QString() : RowKey(row);
    default:
      return {};
  }
}

QVariant DetailReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].caption;
  if (role == Qt::TextAlignmentRole)
    return int(NumberColumnAlignment(columns_[section].kind, columns_[section].rightAligned));
  if (role == kNumberKindRole) return int(columns_[section].kind);
  return {};
}
