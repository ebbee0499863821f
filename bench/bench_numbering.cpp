// Times NextCode over a large receipt store: what "新单" costs before the
// entry screen shows its number. Fills a temporary data file with receipts
// numbered by the installed rule (SJ + yyyyMMdd + 4 digits, 200 a day; 200,000
// by default or the count given as the first argument) and customers numbered
// KH0001 …, then times NextCode for
//   - the installed receipt rule (serial per day),
//   - the same rule with the serial running on across days (notype off),
//   - the customer rule,
// and, beside each, a scan of every stored code of the table as the search
// read them before (each code's serial taken out in the program).
// Prints the query plan of the serial search. Each figure is the median of
// 21 runs. Not part of ctest; run `build/bench_numbering [count]`.
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "benchcompare.h"

#include "data/billnumbering.h"
#include "data/database.h"
#include "support/testenv.h"

namespace {

using bench::check;

constexpr int kReceiptsPerDay = 200;
constexpr int kRuns = 21;

void fill(int receipts, int customers) {
  const QDate today = QDate::currentDate();
  Transaction t;
  QSqlQuery head = NewQuery();
  check(head.prepare(QStringLiteral("insert into ss_sale(saleid,billdate,billcode,companyname)values(?,?,?,'客户')")),
        head);
  for (int i = 1; i <= receipts; ++i) {
    const int back = (receipts - i) / kReceiptsPerDay;
    const QDate d = today.addDays(-back);
    const int serial = kReceiptsPerDay - (receipts - i) % kReceiptsPerDay;
    head.addBindValue(i);
    head.addBindValue(d.toString(QStringLiteral("yyyy-MM-dd")));
    head.addBindValue(
        QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(serial, 4, 10, QLatin1Char('0')));
    check(head.exec(), head);
  }
  QSqlQuery company = NewQuery();
  check(company.prepare(QStringLiteral("insert into aa_company(companyid,tablecode,name)values(?,?,?)")), company);
  for (int i = 1; i <= customers; ++i) {
    company.addBindValue(i);
    // Now and then a telephone number was typed as the code.
    company.addBindValue(i % 50 == 0 ? QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))
                                     : QStringLiteral("KH%1").arg(i, 4, 10, QLatin1Char('0')));
    company.addBindValue(QStringLiteral("客户%1").arg(i));
    check(company.exec(), company);
  }
  if (!t.Commit()) qFatal("bench: commit failed");
  ExecSql(QStringLiteral("analyze"));
}

double median(const std::function<void()> &run) {
  QList<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    ms << timer.nsecsElapsed() / 1e6;
  }
  std::sort(ms.begin(), ms.end());
  return ms[kRuns / 2];
}

// Every stored code read into the program, as the search did before.
void readEveryCode(const QString &table, const QString &column) {
  QSqlQuery q = NewQuery();
  q.setForwardOnly(true);
  check(q.exec(QStringLiteral("select %1 from %2 where length(%1)>0").arg(column, table)), q);
  qint64 highest = 0;
  while (q.next()) highest = std::max(highest, TrailingSerial(q.value(0).toString(), 4));
  if (highest < 0) qFatal("bench: no serial");
}

void setRunningSerial(bool running) {
  ExecSql(QStringLiteral("update xt_billconfig set notype=? where billconfigid=4"), {YesNo(!running)});
}

void plan(const QString &what, const QString &table, const QString &column, const CodeShape &shape) {
  const SerialQuery s = HighestSerialQuery(table, column, shape);
  QSqlQuery q = ExecSql(QStringLiteral("explain query plan ") + s.sql, s.binds);
  while (q.next()) std::printf("  plan %-28s %s\n", qPrintable(what), qPrintable(q.value(3).toString()));
}

void report(const char *what, const QString &code, double ms, double scanMs) {
  std::printf("%-34s %-16s NextCode %7.2f ms   reading every code %7.2f ms\n", what, qPrintable(code), ms, scanMs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 200000);
  const int customers = std::max(1, receipts / 10);
  TestAppDir dir;
  QElapsedTimer timer;
  timer.start();
  fill(receipts, customers);
  std::printf("filled %d receipts and %d customers in %lld ms\n\n", receipts, customers, timer.elapsed());

  const QDate today = QDate::currentDate();
  plan(QStringLiteral("receipts, per day"), QStringLiteral("ss_sale"), QStringLiteral("billcode"),
       RuleCodeShape(QStringLiteral("SJ"), QStringLiteral("年月日"), QString(), false, true, today));
  plan(QStringLiteral("receipts, running"), QStringLiteral("ss_sale"), QStringLiteral("billcode"),
       RuleCodeShape(QStringLiteral("SJ"), QStringLiteral("年月日"), QString(), false, false, today));
  plan(QStringLiteral("customers"), QStringLiteral("aa_company"), QStringLiteral("tablecode"),
       RuleCodeShape(QStringLiteral("KH"), QStringLiteral("自定义"), QString(), false, false, today));
  std::printf("\n");

  const double scanReceipts = median([] { readEveryCode(QStringLiteral("ss_sale"), QStringLiteral("billcode")); });
  const double scanCustomers = median([] { readEveryCode(QStringLiteral("aa_company"), QStringLiteral("tablecode")); });

  setRunningSerial(false);
  QString code;
  double ms = median([&] { code = NextCode(RuleReceipts); });
  report("receipts, serial per day", code, ms, scanReceipts);

  setRunningSerial(true);
  ms = median([&] { code = NextCode(RuleReceipts); });
  report("receipts, serial running on", code, ms, scanReceipts);
  setRunningSerial(false);

  ms = median([&] { code = NextCode(RuleCustomers); });
  report("customers", code, ms, scanCustomers);
  return 0;
}
