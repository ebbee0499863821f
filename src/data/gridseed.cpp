#include "data/gridseed.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/sqldialect.h"

// The installed column sets. Each grid's `colname` is a field of the result
// set the grid is filled from:
//
// 单据查询主表  receipt query list: columns of ss_sale (the list selects
//              "saleid,billcode,printqty,billtype" + its configured fields
//              from ss_sale). Its default captions are also the default texts
//              of the receipt-entry header and footer labels (客户名称 …
//              大写金额), which read their captions from here; 22 rows at most.
// 单据录入明细  receipt-entry line grid and the query's line list: 9 rows, one
//              per entry grid column. "序" (order 0, field "colno") is the
//              fixed line-number column the list grids skip; the others are
//              the entry grid's column identities (房号 … 备注) and show
//              columns of ss_saledetail.
// 单据明细      detail report: "select a.*,b.*" over ss_saledetail a and
//              ss_sale b. Columns both tables have carry their table prefix
//              ("a.amt" is the line's charge, "b.remark" the receipt's
//              remark); the others are plain names. The unit price is "price",
//              which the report does not total.
// 单据汇总0…6   summary report per grouping: the group key (billdate;
//              tablecode and unit_name; companyname; zgname; kjname; skrname;
//              skfsname) followed by the sums by_qty … by_factamt.
//
// Number columns are right-aligned (alignment 1), which also makes the
// reports total them.

namespace {

struct GridColumn {
  const char *caption;
  const char *field;
  int width;
  bool number;
};

const GridColumn kQueryList[] = {
    {"单据编号", "billcode", 170, false}, {"开单日期", "billdate", 90, false}, {"客户名称", "companyname", 150, false},
    {"联系人", "linkman", 70, false},     {"联系电话", "phone", 100, false},   {"地址", "adr", 120, false},
    {"证件号码", "idcard", 130, false},   {"房费", "amt", 70, true},           {"其它费用", "otheramt", 70, true},
    {"押金", "yjamt", 70, true},          {"优惠金额", "discamt", 70, true},   {"应收金额", "totalamt", 70, true},
    {"实收金额", "factamt", 70, true},    {"大写金额", "cnamt", 150, false},   {"主管", "zgname", 60, false},
    {"会计", "kjname", 60, false},        {"收款人", "skrname", 60, false},    {"收款方式", "skfsname", 80, false},
    {"备注", "remark", 120, false},       {"开单人", "opname", 60, false},     {"打印次数", "printqty", 60, true},
    {"短信次数", "smsqty", 60, true},
};

// Listed in column order; "序" takes order 0, the rest 1, 2, ….
const GridColumn kEntryLines[] = {
    {"序", "colno", 30, false},          {"房号", "tablecode", 90, false}, {"入住时间", "indate", 125, false},
    {"退房时间", "outdate", 125, false}, {"数量", "qty", 60, true},        {"单位", "unit_name", 50, false},
    {"单价", "price", 70, true},         {"房费", "amt", 80, true},        {"备注", "remark", 150, false},
};

const GridColumn kDetailReport[] = {
    {"单据编号", "billcode", 170, false}, {"开单日期", "billdate", 90, false},  {"客户名称", "companyname", 150, false},
    {"联系人", "linkman", 70, false},     {"联系电话", "phone", 100, false},    {"房号", "tablecode", 70, false},
    {"入住时间", "indate", 125, false},   {"退房时间", "outdate", 125, false},  {"数量", "qty", 50, true},
    {"单位", "unit_name", 50, false},     {"单价", "price", 70, true},          {"房费", "a.amt", 70, true},
    {"其它费用", "a.otheramt", 70, true}, {"押金", "a.yjamt", 70, true},        {"优惠金额", "a.discamt", 70, true},
    {"应收金额", "a.totalamt", 70, true}, {"实收金额", "a.factamt", 70, true},  {"入住备注", "a.remark", 120, false},
    {"主管", "zgname", 60, false},        {"会计", "kjname", 60, false},        {"收款人", "skrname", 60, false},
    {"收款方式", "skfsname", 80, false},  {"单据备注", "b.remark", 120, false}, {"地址", "adr", 120, false},
    {"证件号码", "idcard", 130, false},   {"开单人", "opname", 60, false},
};

// The sums every grouping shows after its key.
const GridColumn kSums[] = {
    {"数量", "by_qty", 60, true},         {"房费", "by_amt", 80, true},         {"其它费用", "by_otheramt", 80, true},
    {"押金", "by_yjamt", 80, true},       {"优惠金额", "by_discamt", 80, true}, {"应收金额", "by_totalamt", 80, true},
    {"实收金额", "by_factamt", 80, true},
};

template <size_t N>
QList<GridColumn> listOf(const GridColumn (&columns)[N]) {
  return QList<GridColumn>(columns, columns + N);
}

void appendGrid(QList<GridSeedRow> *rows, const QString &grid, const QList<GridColumn> &columns, int firstOrder) {
  int order = firstOrder;
  for (const GridColumn &c : columns)
    rows->append({grid, order++, QString::fromUtf8(c.field), QString::fromUtf8(c.caption), c.width, c.number});
}

bool failed(const QSqlQuery &q, const QString &what, QString *error) {
  if (error) *error = q.lastError().text() + QStringLiteral(" [g_config ") + what + QLatin1Char(']');
  return false;
}

const char *const kInsertRow =
    "insert into g_config(recid,gridname,colno,colname,colcaption,colwidth,alignment,defaultcaption,defaultwidth,"
    "defaultcolno)values(?,?,?,?,?,?,?,?,?,?)";

void bindRow(QSqlQuery &q, const QVariant &recid, const GridSeedRow &r) {
  q.addBindValue(recid);
  q.addBindValue(r.grid);
  q.addBindValue(r.colno);
  q.addBindValue(r.field);
  q.addBindValue(r.caption);
  q.addBindValue(r.width);
  q.addBindValue(r.number ? 1 : 0);
  q.addBindValue(r.caption);
  q.addBindValue(r.width);
  q.addBindValue(r.colno);
}

}  // namespace

QList<GridSeedRow> GridSeedRows() {
  QList<GridSeedRow> rows;
  appendGrid(&rows, QStringLiteral("单据查询主表"), listOf(kQueryList), 1);
  appendGrid(&rows, QStringLiteral("单据录入明细"), listOf(kEntryLines), 0);
  appendGrid(&rows, QStringLiteral("单据明细"), listOf(kDetailReport), 1);

  // Group keys of the summary groupings 0 (date) … 6 (payment method).
  const QList<QList<GridColumn>> keys = {
      {{"开单日期", "billdate", 90, false}},     {{"房号", "tablecode", 90, false}, {"单位", "unit_name", 60, false}},
      {{"客户名称", "companyname", 160, false}}, {{"主管", "zgname", 90, false}},
      {{"会计", "kjname", 90, false}},           {{"收款人", "skrname", 90, false}},
      {{"收款方式", "skfsname", 110, false}},
  };
  for (int i = 0; i < keys.size(); ++i)
    appendGrid(&rows, QStringLiteral("单据汇总") + QString::number(i), keys[i] + listOf(kSums), 1);
  return rows;
}

bool InsertGridSeedRows(QSqlDatabase db, QString *error) {
  QSqlQuery q(db);
  if (!q.prepare(QString::fromLatin1(kInsertRow))) return failed(q, QStringLiteral("insert"), error);
  qint64 recid = 0;
  for (const GridSeedRow &r : GridSeedRows()) {
    bindRow(q, ++recid, r);
    if (!q.exec()) return failed(q, r.grid, error);
  }
  return true;
}

bool RestoreMissingGridRows(QSqlDatabase db, QStringList *restored, QString *error) {
  QSqlQuery present(db);
  QSqlQuery insert(db);
  if (!present.prepare(QStringLiteral("select count(*) from g_config where gridname=? and defaultcaption=?")))
    return failed(present, QStringLiteral("select"), error);
  if (!insert.prepare(QString::fromLatin1(kInsertRow))) return failed(insert, QStringLiteral("insert"), error);
  // A data file gives a NULL key the next one itself; a server needs it named.
  const bool server = EngineOf(db) == SqlEngine::Postgres;
  qint64 lastRecid = 0;
  if (server) {
    QSqlQuery last(db);
    if (!last.exec(QStringLiteral("select coalesce(max(recid),0) from g_config")) || !last.next())
      return failed(last, QStringLiteral("select"), error);
    lastRecid = last.value(0).toLongLong();
  }
  for (const GridSeedRow &r : GridSeedRows()) {
    present.addBindValue(r.grid);
    present.addBindValue(r.caption);
    if (!present.exec() || !present.next()) return failed(present, r.grid, error);
    const bool there = present.value(0).toInt() > 0;
    present.finish();
    if (there) continue;
    bindRow(insert, server ? QVariant(++lastRecid) : QVariant(), r);
    if (!insert.exec()) return failed(insert, r.grid, error);
    if (restored && !restored->contains(r.grid)) restored->append(r.grid);
  }
  return true;
}
