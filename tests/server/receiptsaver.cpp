// One front desk for the concurrency test: opens the server database through
// the program's own data module and saves receipts with lines through the
// receipt store, as the entry window does: the number is prepared first (as
// the screen shows it) and the save takes the next free one when another desk
// stored it meanwhile. Every receipt names a new customer, so customer codes
// are drawn during the saves too.
//
//   receiptsaver <host> <port> <database> <user> <desk> <count>
//
// Prints "ready" once connected and starts saving when a line arrives on
// standard input, so that several desks start at the same moment. Ends with
// "saved <n> renumbered <n> failed <n>" and exit code 0 when no save failed.
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <cstdio>

#include "core/session.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "desktarget.h"
#include "receipts/receipt.h"
#include "receipts/receiptsave.h"

namespace {
Receipt sampleReceipt(int desk, int index) {
  Receipt r;
  r.billType = 0;
  r.billDate = QDate::currentDate();
  r.companyName = QStringLiteral("前台%1客户%2").arg(desk).arg(index);
  r.phone = QStringLiteral("1390000%1").arg(desk * 10000 + index, 4, 10, QLatin1Char('0'));
  r.skfsName = QStringLiteral("现金");
  const int lines = 1 + index % 3;
  double total = 0;
  for (int l = 0; l < lines; ++l) {
    ReceiptLine line;
    line.room = QStringLiteral("%1").arg(801 + l);
    line.inDate = QStringLiteral("2026-12-12 14:00");
    line.outDate = QStringLiteral("2026-12-13 12:00");
    line.qty = QStringLiteral("1");
    line.unit = QStringLiteral("天");
    line.price = QStringLiteral("128.35");
    line.amt = QStringLiteral("128.35");
    line.remark = QStringLiteral("%1-%2-%3").arg(desk).arg(index).arg(l);
    total += 128.35;
    r.lines << line;
  }
  r.totalAmt = QString::number(total, 'f', 2);
  r.factAmt = r.totalAmt;
  return r;
}
}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream out(stdout);
  if (args.size() != 7) {
    out << "usage: receiptsaver <host> <port> <database> <user> <desk> <count>\n";
    return 2;
  }
  const DatabaseTarget target = DeskTarget(args);
  const int desk = args[5].toInt();
  const int count = args[6].toInt();

  CurrentSession().operatorName = QStringLiteral("前台%1").arg(desk);
  QString error;
  if (!TheDatabase().OpenServer(target, &error)) {
    out << "cannot open: " << error << "\n";
    return 1;
  }
  out << "ready\n";
  out.flush();
  char go[16];
  if (!std::fgets(go, sizeof go, stdin)) return 1;

  int saved = 0, renumbered = 0, failed = 0;
  for (int i = 0; i < count; ++i) {
    Receipt r = sampleReceipt(desk, i);
    r.billCode = NextCode(RuleReceipts);  // what the entry window shows
    QString message;
    if (!StoreReceipt(r, false, &message)) {
      ++failed;
      out << "failed " << i << ": " << message << "\n";
      continue;
    }
    ++saved;
    if (!message.isEmpty()) ++renumbered;
  }
  out << "saved " << saved << " renumbered " << renumbered << " failed " << failed << "\n";
  out.flush();
  TheDatabase().Close();
  return failed == 0 ? 0 : 1;
}
