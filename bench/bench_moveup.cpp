// Moves a large data file up to a PostgreSQL server and checks the result:
// a data file with receipts of three room lines each (200,000 by default, or
// the count given as the first argument, 900 a day) goes into an empty
// database of a throw-away cluster through the program's move; then the
// summary report by date runs on both and every day's count and sums must
// agree to the cent. Prints the time of the move and the check. Not part of
// ctest; run `build/bench_moveup [count]` (needs the PostgreSQL server binaries).
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>

#include "benchcompare.h"

#include "admin/servermove.h"
#include "data/database.h"
#include "reports/summaryreport.h"
#include "support/pgcluster.h"
#include "support/testenv.h"

namespace {

using bench::check;

constexpr int kLinesPerReceipt = 3;
constexpr int kReceiptsPerDay = 900;

void fill(int receipts) {
  const QDate first = QDate::currentDate().addDays(-receipts / kReceiptsPerDay);
  Transaction t;
  QSqlQuery head = NewQuery(), line = NewQuery();
  check(head.prepare(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,zgname,kjname,"
                                    "skrname,skfsname,totalamt,factamt)values(?,0,?,?,?,'张三','李四','王五',?,?,?)")),
        head);
  check(line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                                    "unit_name,price,amt,totalamt,factamt)values(?,?,?,?,?,1,'天',?,?,?,?)")),
        line);
  qint64 lineId = 0;
  for (int i = 1; i <= receipts; ++i) {
    const QDate d = first.addDays(i / kReceiptsPerDay);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    const double price = 88.8 + (i % 37) * 1.25;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(QStringLiteral("SJ%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("客户%1").arg(i % 1000));
    head.addBindValue(i % 2 ? QStringLiteral("现金") : QStringLiteral("微信"));
    head.addBindValue(price * kLinesPerReceipt);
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
  ExecSql(QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey)values('ss_sale',?),('ss_saledetail',?)"),
          {receipts, lineId});
  if (!t.Commit()) qFatal("bench: commit failed");
}

// Day → the cells of its summary row, numbers as numbers.
QMap<QString, QList<double>> summaryByDay() {
  QMap<QString, QList<double>> days;
  const ReportTable table = RunSummaryReport(kByDate, SqlCondition());
  for (const ReportRow &r : table.rows) {
    if (r.key.isEmpty()) continue;  // the totals row
    QList<double> values;
    for (const QString &cell : r.cells.mid(1)) values << cell.toDouble();
    days[r.cells.value(0)] = values;
  }
  return days;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 200000);
  const QString unavailable = TestPgCluster::Unavailable();
  if (!unavailable.isEmpty()) qFatal("bench: %s", qPrintable(unavailable));

  TestAppDir dir;
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("data file: %d receipts with %d lines in %lld ms\n", receipts, receipts * kLinesPerReceipt,
              timer.elapsed());
  timer.restart();
  const QMap<QString, QList<double>> onFile = summaryByDay();
  std::printf("summary by date on the data file: %d days in %lld ms\n", int(onFile.size()), timer.elapsed());
  const QString file = TheDatabase().FilePath();
  TheDatabase().Close();

  TestPgCluster cluster;
  QString error;
  if (!cluster.Start(&error)) qFatal("bench: %s", qPrintable(error));
  const DatabaseTarget server = cluster.CreateDatabase(QStringLiteral("moveup"), &error);
  if (!error.isEmpty()) qFatal("bench: %s", qPrintable(error));
  timer.restart();
  const MoveReport report = MoveDataFileToServer(file, server);
  std::printf("move: %lld ms\n%s\n", timer.elapsed(), qPrintable(report.message));
  if (!report.moved) return 1;

  if (!TheDatabase().OpenServer(server, &error)) qFatal("bench: %s", qPrintable(error));
  timer.restart();
  const QMap<QString, QList<double>> onServer = summaryByDay();
  std::printf("summary by date on the server: %d days in %lld ms\n", int(onServer.size()), timer.elapsed());
  int differing = 0;
  for (auto it = onFile.cbegin(); it != onFile.cend(); ++it) {
    const QList<double> other = onServer.value(it.key());
    bool same = other.size() == it.value().size();
    for (int i = 0; same && i < other.size(); ++i) same = std::fabs(other[i] - it.value()[i]) < 0.005;
    if (!same) ++differing;
  }
  if (onServer.size() != onFile.size()) ++differing;
  std::printf("per-day counts and sums: %s (%d days differ)\n", differing == 0 ? "equal" : "DIFFERENT", differing);
  TheDatabase().Close();
  return differing == 0 ? 0 : 1;
}
