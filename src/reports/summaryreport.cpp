/*
 * Builds and runs the summary statement. An inner query sums the detail lines, joined to their
 * receipt header and filtered by the condition, grouped by the chosen key. An outer query over
 * that result turns missing sums into 0 under the by_ field names and adds the key columns. The
 * SQL pieces of each grouping form one row of kGroupings. RunSummaryReport reads the configured
 * columns by field name and feeds each result row into a ReportTable, ending with the totals row.
 */
#include "reports/summaryreport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/database.h"
#include "data/readerror.h"
#include "data/sqldialect.h"

namespace {

// item is the picker caption and outerKeys the key columns of the outer select over the inner
// result a. groupBy is the inner grouping term, where a leading "+" asks for UnindexedTerm. key is
// the result field that becomes the row's hidden value, and tail is text added after the outer
// query.
struct Grouping {
  const char *item;
  const char *outerKeys;
  const char *innerKey;  // as "<expr> as <key field>"
  const char *groupBy;
  const char *key;
  const char *tail;
};

// The room grouping names the room's unit from the room list: one unit per
// room, even when the list holds a room number twice. It groups by
// "+a.tablecode" so that SQLite reads the lines in table order and sorts the
// groups, instead of fetching every line through the room-number index.
const Grouping kGroupings[] = {
    {"日期汇总", "a.billdate", "b.billdate as billdate", "b.billdate", "billdate", ""},
    {"房号汇总",
     "a.tablecode,(select g.unit_name from aa_goods g where g.tablecode=a.tablecode order by g.goodsid limit 1) "
     "as unit_name",
     "a.tablecode as tablecode", "+a.tablecode", "tablecode", " order by a.tablecode"},
    {"客户汇总", "a.companyname", "b.companyname as companyname", "b.companyname", "companyname", ""},
    {"主管汇总", "a.zgname", "b.zgname as zgname", "b.zgname", "zgname", ""},
    {"会计汇总", "a.kjname", "b.kjname as kjname", "b.kjname", "kjname", ""},
    {"收款人汇总", "a.skrname", "b.skrname as skrname", "b.skrname", "skrname", ""},
    {"收款方式汇总", "a.skfsname", "b.skfsname as skfsname", "b.skfsname", "skfsname", ""},
};

// An out-of-range grouping is clamped to the table: -1 gives the date grouping and 99 gives the
// payment-method grouping.
const Grouping &groupingOf(int grouping) { return kGroupings[qBound(0, grouping, int(kSummaryGroupingCount) - 1)]; }

}  // namespace

QStringList SummaryGroupingItems() {
  QStringList items;
  // The entries follow the order of kGroupings, so an item's index is its grouping number.
  for (const Grouping &g : kGroupings) items << QString::fromUtf8(g.item);
  return items;
}

QString SummaryKeyField(int grouping) { return QString::fromLatin1(groupingOf(grouping).key); }

QString SummarySql(int grouping, const QString &condition) {
  const Grouping &g = groupingOf(grouping);
  // The coalesce calls turn sums that are NULL into 0 under the by_ names the grid columns use.
  QString sql = QStringLiteral(
      "select coalesce(a.qty,0) as by_qty,coalesce(a.amt,0) as by_amt,coalesce(a.otheramt,0) as by_otheramt,"
      "coalesce(a.yjamt,0) as by_yjamt,coalesce(a.discamt,0) as by_discamt,coalesce(a.totalamt,0) as by_totalamt,"
      "coalesce(a.factamt,0) as by_factamt,");
  sql += QString::fromUtf8(g.outerKeys);
  sql += QStringLiteral(" from (select ") + QString::fromUtf8(g.innerKey);
  sql += QStringLiteral(
      ",sum(a.qty) as qty,sum(a.amt) as amt,sum(a.otheramt) as otheramt,sum(a.yjamt) as yjamt,"
      "sum(a.discamt) as discamt,sum(a.totalamt) as totalamt,sum(a.factamt) as factamt"
      " from ss_saledetail a left join ss_sale b on a.saleid=b.saleid where 1=1");
  // The condition's "?" markers stay in the text. The caller binds the values in the same order.
  if (!condition.isEmpty()) sql += QStringLiteral(" and ") + condition;
  QString groupBy = QString::fromUtf8(g.groupBy);
  // For example, "+a.tablecode" becomes UnindexedTerm("a.tablecode").
  if (groupBy.startsWith(QLatin1Char('+'))) groupBy = UnindexedTerm(groupBy.mid(1));
  sql += QStringLiteral(" group by ") + groupBy + QStringLiteral(") a");
  // Only the room grouping has a tail, which orders its groups by room. The other groupings add no
  // order by.
  sql += QString::fromUtf8(g.tail);
  return sql;
}

ReportTable RunSummaryReport(int grouping, const SqlCondition &condition) {
  ReportTable table;
  // The columns come from the grid configuration named after the grouping, before any row is read,
  // so a failed read still shows the headers.
  table.Reset(ReportTable::FromGrid(AppliedGridColumns(SummaryGridName(grouping))));
  QSqlQuery q(DbConnection());
  // The rows are read once, in order, so a forward-only query is enough.
  q.setForwardOnly(true);
  if (q.prepare(SummarySql(grouping, condition.sql))) {
    for (const QVariant &v : condition.binds) q.addBindValue(v);
    if (q.exec()) {
      const QSqlRecord record = q.record();
      QList<int> fields;
      // Each column's position in the result; -1 for a field the statement lacks, which leaves an
      // empty cell.
      for (const ReportColumn &c : table.columns) fields.append(record.indexOf(c.field));
      const int key = record.indexOf(SummaryKeyField(grouping));
      while (q.next()) {
        QStringList cells;
        for (int f : fields) cells.append(f < 0 ? QString() : ReportValueText(q.value(f)));
        table.AddRow(cells, key < 0 ? QString() : q.value(key).toString());
      }
    }
  }
  // Prepare, execute or a row on the way failed: no partial figures.
  if (q.lastError().isValid()) {
    // Reset keeps the columns but drops the rows read so far and zeroes the totals.
    table.Reset(table.columns);
    ShowReadError(q.lastError().text());
    return table;
  }
  table.AddTotalsRow();
  return table;
}
