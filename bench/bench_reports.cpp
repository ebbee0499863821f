// Times the summary and detail reports over a large receipt store: one
// million receipts of three room lines each by default (or the count given
// as the first argument), about 900 a day. Reports run over this month (what
// the windows show when opened) and over all dates.
// Each figure is the best of three runs. Not part of ctest; run
// `build/bench_reports [count]`.
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

#include "data/sharedm.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/reportcriteria.h"
#include "reports/summaryreport.h"
#include "support/testenv.h"

namespace {

constexpr int kLinesPerReceipt = 3;
constexpr int kReceiptsPerDay = 900;
constexpr int kRuns = 3;

void check(bool ok, QSqlQuery &q) {
  if (!ok) qFatal("bench: %s", qPrintable(q.lastError().text()));
}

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
    head.addBindValue(QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(i, 7, 10, QLatin1Char('0')));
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

double bestOf(const std::function<void()> &run) {
  double best = -1;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
  if (receipts < 1) qFatal("bench: the receipt count must be a positive number");
  TestAppDir dir;
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("filled %d receipts with %d lines in %lld ms\n\n", receipts, receipts * kLinesPerReceipt,
              timer.elapsed());

  const QDate today = QDate::currentDate();
  const SqlCondition month = BillDateCondition(QDate(today.year(), today.month(), 1), today);
  const QStringList items = SummaryGroupingItems();
  for (int g = 0; g < kSummaryGroupingCount; ++g) {
    int rows = 0;
    const double ms = bestOf([&] { rows = RunSummaryReport(g, month).rows.size(); });
    std::printf("summary %-8s this month  %6d rows  %9.1f ms\n", qPrintable(items[g]), rows, ms);
  }
  for (int g : {int(kByDate), int(kByRoom)}) {
    int rows = 0;
    const double ms = bestOf([&] { rows = RunSummaryReport(g, SqlCondition()).rows.size(); });
    std::printf("summary %-8s all dates   %6d rows  %9.1f ms\n", qPrintable(items[g]), rows, ms);
  }
  int rows = 0;
  double ms = bestOf([&] { rows = RunDetailReport(month, 2, QStringLiteral(",")).rows.size(); });
  std::printf("detail  this month, split 2       %6d rows  %9.1f ms\n", rows, ms);
  ReportCriteria room;
  room.room = {true, QStringLiteral("8150")};
  ms = bestOf([&] { rows = RunDetailReport(ReportCondition(room), 0, QString()).rows.size(); });
  std::printf("detail  room 8150, all dates      %6d rows  %9.1f ms\n", rows, ms);
  // All dates: the whole table in memory, against the paged model reading
  // its keys, the totals and the first and last screen of lines.
  ms = bestOf([&] { rows = RunDetailReport(SqlCondition(), 2, QStringLiteral(",")).rows.size(); });
  std::printf("detail  all dates, in memory      %6d rows  %9.1f ms\n", rows, ms);
  ms = bestOf([&] {
    DetailReportModel model;
    model.Load(SqlCondition(), 2, QStringLiteral(","));
    rows = model.rowCount();
    for (int r = 0; r < 40 && r < rows; ++r) model.RowCells(r);
    for (int r = qMax(0, rows - 40); r < rows; ++r) model.RowCells(r);
  });
  std::printf("detail  all dates, paged          %6d rows  %9.1f ms\n", rows, ms);
  return 0;
}
