// Times the summary and detail reports over a large receipt store: one
// million receipts of three room lines each by default (or the count given
// as the first argument), about 900 a day. Reports run over this month (what
// the windows show when opened) and over all dates.
// Each report is set against its own statements stepped through SQLite's C
// API on a second connection to the same file, runs interleaved, medians of
// several pairs. Not part of ctest; see bench/run.sh.
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

#include "benchcompare.h"

#include "data/database.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/reportcriteria.h"
#include "reports/summaryreport.h"
#include "support/testenv.h"

namespace {

using bench::check;

constexpr int kLinesPerReceipt = 3;
constexpr int kReceiptsPerDay = 900;

void fill(int receipts) {
  const QDate today = QDate::currentDate();
  const QStringList people = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
  const QStringList payments = {QStringLiteral("现金"), QStringLiteral("微信,现金"), QStringLiteral("挂账")};
  Transaction t;
  QSqlQuery head = NewQuery();
  check(head.prepare(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,zgname,kjname,"
                                    "skrname,skfsname,factamt)values(?,0,?,?,?,?,?,?,?,?)")),
        head);
  QSqlQuery line = NewQuery();
  check(line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                                    "unit_name,price,amt,totalamt,factamt)values(?,?,?,?,?,1,'天',?,?,?,?)")),
        line);
  qint64 lineId = 0;
  for (int i = 1; i <= receipts; ++i) {
    const QDate d = today.addDays(-(receipts - i) / kReceiptsPerDay);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    const double price = 100 + i % 500;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(
        QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(i, 7, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("客户%1").arg(i % 1000));
    head.addBindValue(people[i % 3]);
    head.addBindValue(people[(i + 1) % 3]);
    head.addBindValue(people[(i + 2) % 3]);
    head.addBindValue(payments[i % 3]);
    head.addBindValue(price * kLinesPerReceipt);
    check(head.exec(), head);
    for (int k = 0; k < kLinesPerReceipt; ++k) {
      line.addBindValue(++lineId);
      line.addBindValue(i);
      line.addBindValue(QString::number(8101 + (i * kLinesPerReceipt + k) % 300));
      line.addBindValue(date + QStringLiteral(" 14:00"));
      line.addBindValue(d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00"));
      for (int n = 0; n < 4; ++n) line.addBindValue(price);
      check(line.exec(), line);
    }
  }
  if (!t.Commit()) qFatal("bench: commit failed");
  ExecSql(QStringLiteral("analyze"));
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 1000000);
  TestAppDir dir;
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("filled %d receipts with %d lines in %lld ms\n\n", receipts, receipts * kLinesPerReceipt,
              timer.elapsed());

  sqlite3 *bare = nullptr;
  if (sqlite3_open_v2(qPrintable(TheDatabase().FilePath()), &bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    bench::fail(bare, "open");

  const QDate today = QDate::currentDate();
  const SqlCondition month = BillDateCondition(QDate(today.year(), today.month(), 1), today);
  const QStringList items = SummaryGroupingItems();
  auto summary = [&](int g, const SqlCondition &condition, const char *range) {
    const QByteArray what = QStringLiteral("summary %1 %2").arg(items[g], QString::fromLatin1(range)).toUtf8();
    bench::Bare statement(bare, SummarySql(g, condition.sql));
    statement.values(condition.binds);
    bench::compare(
        what.constData(), [&] { RunSummaryReport(g, condition); }, [&] { statement.run(); }, 0, 5);
  };
  for (int g = 0; g < kSummaryGroupingCount; ++g) summary(g, month, "this month");
  for (int g : {int(kByDate), int(kByRoom)}) summary(g, SqlCondition(), "all dates");

  // The detail window's first screen (the count and totals, then the first
  // page of lines), against the one statement that reads every line in
  // report order.
  auto detailWindow = [&](const SqlCondition &condition, const char *what) {
    bench::Bare statement(bare, DetailSql(condition.sql));
    statement.values(condition.binds);
    bench::compare(
        what,
        [&] {
          DetailReportModel model;
          model.Load(condition, 2, QStringLiteral(","));
          for (int r = 0; r < 40 && r < model.rowCount(); ++r) model.RowCells(r);
        },
        [&] { statement.run(); }, 1.3, 3);
  };
  detailWindow(month, "detail window, this month");
  detailWindow(SqlCondition(), "detail window, all dates");
  // Scrolling on: the page after a page read, against the same page read
  // by LIMIT/OFFSET.
  {
    DetailReportModel model;
    model.Load(SqlCondition(), 2, QStringLiteral(","));
    int row = 0;
    const QString fields = DetailSql(QString()).section(QStringLiteral(" order by "), 0, 0);
    bench::Bare offset(bare,
                       fields + QStringLiteral(" order by b.billcode,a.tablecode,a.saledetailid limit 512 offset ?"));
    int bareRow = 0;
    bench::compare(
        "detail window, next page, all dates",
        [&] {
          row += 512;
          model.RowCells(row);
        },
        [&] {
          bareRow += 512;
          offset.integer(1, bareRow).run();
        },
        0, 3);
  }
  // The detail report in memory (prints and previews), this month.
  {
    bench::Bare statement(bare, DetailSql(month.sql));
    statement.values(month.binds);
    bench::compare(
        "detail in memory, this month", [&] { RunDetailReport(month, 2, QStringLiteral(",")); },
        [&] { statement.run(); }, 1.3, 5);
  }
  sqlite3_close(bare);
  return 0;
}
