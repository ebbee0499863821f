// Times the query and report windows on a PostgreSQL server: a throw-away
// cluster is started, filled on the server with receipts of three room lines
// each (100,000 by default, or the count given as the first argument, about
// 900 a day up to today), and each window's reads are set against the bare
// statement through libpq on the same server:
//   receipt query   the window "单据查询" switching its range or searching
//                   (keys in list order and the first page of cells, as the
//                   window reads them) against every matching row with all
//                   its listed cells in one statement;
//   summary         RunSummaryReport of a grouping against its statement;
//   detail          the detail window's model (keys, totals, first screen)
//                   against the one statement that reads every line.
// Runs interleaved, medians of several pairs. Not part of ctest; run
// `build/bench_pgquery [count]` (needs the PostgreSQL server binaries).
#include <libpq-fe.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchcompare.h"
#include "querywindowdriver.h"

#include "data/database.h"
#include "data/gridconfig.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/querycondition.h"
#include "reports/receiptlistmodel.h"
#include "reports/reportcriteria.h"
#include "reports/summaryreport.h"
#include "reports/ui/receiptquerywindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {

// Receipts and lines made on the server itself: older receipts first, 900
// a day, the newest today.
const char *const kFillSales =
    "insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,phone,zgname,kjname,skrname,"
    "skfsname,amt,totalamt,factamt,printqty) "
    "select i,0,to_char(d,'YYYY-MM-DD'),'SJ'||to_char(d,'YYYYMMDD')||lpad(i::text,7,'0'),'管理员',"
    "(array['杭州西湖贸易有限公司','张伟','宁波远航物流','O''Brien 酒店','绍兴黄酒集团','李娜'])[i%6+1]||(i%1000),"
    "'联系人','139'||lpad(i::text,8,'0'),(array['张三','李四','王五'])[i%3+1],(array['张三','李四','王五'])[(i+1)%3+1],"
    "(array['张三','李四','王五'])[(i+2)%3+1],(array['现金','微信,现金','挂账'])[i%3+1],"
    "(100+i%500)*3,(100+i%500)*3,(100+i%500)*3,case when i%3=0 then 1 else 0 end "
    "from (select ?::int as n) p, generate_series(1,p.n) i, lateral (select current_date-(p.n-i)/900 as d) t";
const char *const kFillLines =
    "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt,totalamt,"
    "factamt,remark) "
    "select (i-1)*3+k,i,(8101+(i*3+k-1)%300)::text,to_char(d,'YYYY-MM-DD')||' 14:00',"
    "to_char(d+1,'YYYY-MM-DD')||' 12:00',1,'天',100+i%500,100+i%500,100+i%500,100+i%500,"
    "case when k=1 then '含早餐' else '' end "
    "from (select ?::int as n) p, generate_series(1,p.n) i, generate_series(1,3) k,"
    " lateral (select current_date-(p.n-i)/900 as d) t";

void fill(int receipts) {
  Transaction t;
  ExecSql(QString::fromUtf8(kFillSales), {receipts});
  ExecSql(QString::fromUtf8(kFillLines), {receipts});
  ExecSql(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values('ss_sale',?),('ss_saledetail',?) "
                         "on conflict(tablename) do update set maxkey=excluded.maxkey"),
          {receipts, receipts * 3});
  if (!t.Commit()) qFatal("bench: commit failed");
  // The server prepares no ANALYZE; it runs as a plain statement.
  if (!NewQuery().exec(QStringLiteral("analyze"))) qFatal("bench: analyze failed");
}

// A bare statement through libpq: "?" markers become $1, $2 …, values go as
// text; every row and column of the answer is read.
class PgBare {
 public:
  explicit PgBare(const DatabaseTarget &t) {
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 sslmode=disable")
                                .arg(t.host)
                                .arg(t.port)
                                .arg(t.name, t.user)
                                .toUtf8();
    conn_ = PQconnectdb(info.constData());
    if (PQstatus(conn_) != CONNECTION_OK) qFatal("bench: libpq: %s", PQerrorMessage(conn_));
  }
  ~PgBare() { PQfinish(conn_); }
  PgBare(const PgBare &) = delete;
  PgBare &operator=(const PgBare &) = delete;

  int run(const QString &sql, const QVariantList &binds) {
    const QByteArray text = numbered(sql).toUtf8();
    std::vector<QByteArray> values;
    std::vector<const char *> params;
    for (const QVariant &v : binds) values.push_back(v.toString().toUtf8());
    for (const QByteArray &v : values) params.push_back(v.constData());
    PGresult *r =
        PQexecParams(conn_, text.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) qFatal("bench: libpq: %s [%s]", PQerrorMessage(conn_), text.constData());
    const int rows = PQntuples(r), columns = PQnfields(r);
    for (int i = 0; i < rows; ++i)
      for (int c = 0; c < columns; ++c) PQgetvalue(r, i, c);
    PQclear(r);
    return rows;
  }

 private:
  static QString numbered(const QString &sql) {
    QString out;
    bool quoted = false;
    int n = 0;
    for (QChar c : sql) {
      if (c == QLatin1Char('\'')) quoted = !quoted;
      if (c == QLatin1Char('?') && !quoted)
        out += QStringLiteral("$%1").arg(++n);
      else
        out += c;
    }
    return out;
  }
  PGconn *conn_ = nullptr;
};

using bench::chooseRange;
using bench::paint;
using bench::searchCustomer;

// Every matching receipt with its listed cells, in list order.
QString listSql(const SqlCondition &c) {
  QString fields = QStringLiteral("a.saleid,a.billcode,a.printqty,a.billtype");
  for (const AppliedColumn &col : AppliedGridColumns(kGridQueryList))
    if (IsPlainFieldName(col.field)) fields += QStringLiteral(",a.") + col.field;
  return QStringLiteral("select ") + fields + QStringLiteral(" from ss_sale a where 1=1 and ") + c.sql +
         QStringLiteral(" order by a.saleid desc");
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // TestAppDir opens a new database on a throw-away server.
  qputenv("HOTEL_TEST_ENGINE", "postgresql");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 100000);
  TestAppDir dir;
  SetBusyHintHandler([](bool, const QString &) {});
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("server %s: filled %d receipts with %d lines in %lld ms\n\n",
              qPrintable(TheDatabase().Target().describe()), receipts, receipts * 3, timer.elapsed());
  PgBare bare(TheDatabase().Target());
  const QDate today = QDate::currentDate();

  // The receipt query window.
  auto form = std::make_unique<ReceiptQueryWindow>();
  form->resize(1200, 700);
  form->show();
  paint(*form);
  const SqlCondition all = RangeCondition(QueryRange::All, today);
  const SqlCondition month = RangeCondition(QueryRange::ThisMonth, today);
  bench::compare(
      "query 全部业务", [&] { chooseRange(*form, QueryRange::All); }, [&] { bare.run(listSql(all), all.binds); }, 0);
  bench::compare(
      "query 本月业务", [&] { chooseRange(*form, QueryRange::ThisMonth); },
      [&] { bare.run(listSql(month), month.binds); }, 0);
  const QString customer = QStringLiteral("宁波远航物流12");
  SqlCondition search;
  QuickSearchCondition(3, customer, QueryRange::All, today, &search);
  chooseRange(*form, QueryRange::All);
  bench::compare(
      "query customer, all dates", [&] { searchCustomer(*form, customer); },
      [&] { bare.run(listSql(search), search.binds); }, 0);
  form.reset();

  // The summary report, each grouping over this month, two over all dates.
  const SqlCondition monthDates = BillDateCondition(QDate(today.year(), today.month(), 1), today);
  const QStringList items = SummaryGroupingItems();
  auto summary = [&](int g, const SqlCondition &condition, const char *range) {
    const QByteArray what = QStringLiteral("summary %1 %2").arg(items[g], QString::fromLatin1(range)).toUtf8();
    const QString sql = SummarySql(g, condition.sql);
    bench::compare(
        what.constData(), [&] { RunSummaryReport(g, condition); }, [&] { bare.run(sql, condition.binds); }, 0, 5);
  };
  for (int g = 0; g < kSummaryGroupingCount; ++g) summary(g, monthDates, "this month");
  for (int g : {int(kByDate), int(kByRoom)}) summary(g, SqlCondition(), "all dates");

  // The detail window over all dates.
  bench::compare(
      "detail all dates, window",
      [&] {
        DetailReportModel model;
        model.Load(SqlCondition(), 2, QStringLiteral(","));
        for (int r = 0; r < 40 && r < model.rowCount(); ++r) model.RowCells(r);
      },
      [&] { bare.run(DetailSql(QString()), {}); }, 0, 3);
  return 0;
}
