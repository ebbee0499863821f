// Compares the entry window's database work with the bare statements of the
// same work, run through the SQLite C API on the same data file:
//   save          StoreReceipt (1 header + 3 lines, known customer) against
//                 one bare transaction of the same inserts and key counters;
//   save+customer the same with a customer not yet known (adds it);
//   next number   NextCode for receipts against the bare index range read;
//   customer box  filling the quick-search list (empty text, and a text that
//                 matches a tenth of the customers) against the bare bounded
//                 select stepped through every column;
//   entry window  opening the entry window, and the main window with its
//   main window   entry tab as after the login (absolute times; compare runs
//                 at different sizes).
// The data file holds `receipts` receipts (first argument, default 100,000)
// of three lines with every column the program writes, and 100,000
// customers (second argument). Program and bare runs alternate; each line
// gives the median of the pairs' ratios. Not part of ctest; see bench/run.sh.
// TMPDIR chooses where the data file lives (tmpfs or disk).
#include <sqlite3.h>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "benchcompare.h"

#include "app/ui/registerscreens.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "receipts/amounts.h"
#include "receipts/entrylists.h"
#include "receipts/receipt.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"

namespace {

using bench::Bare;
using bench::compare;
using bench::exec;
using bench::fail;
using bench::median;
using bench::msOf;

constexpr int kReceiptsPerDay = 900;

QString digitList() {
  QStringList c;
  for (int p = 0; p < 14; ++p) c << DigitColumnName(p);
  return c.join(QLatin1Char(','));
}

QString marks(int n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); }

const QString kHeaderColumns = QStringLiteral(
    "saleid,billtype,billdate,billcode,opname,companyname,linkman,phone,adr,idcard,zgname,kjname,skrname,skfsname,"
    "remark,otheramt,yjamt,discamt,amt,totalamt,factamt,cnamt,");
const QString kLineColumns = QStringLiteral(
    "saleid,saledetailid,tablecode,indate,outdate,qty,unit_name,price,amt,otheramt,yjamt,discamt,totalamt,factamt,"
    "remark,");

// Binds a header row as the program writes it (22 columns, then 14 digits).
void bindHeader(Bare &h, qint64 saleId, const QString &date, const QString &code, const QString &customer,
                double total) {
  h.integer(1, saleId).integer(2, 0).text(3, date).text(4, code).text(5, QStringLiteral("管理员"));
  h.text(6, customer).text(7, QStringLiteral("王先生")).text(8, QStringLiteral("13900001111"));
  h.text(9, QStringLiteral("杭州市西湖区")).text(10, QStringLiteral("330100199001011234"));
  h.text(11, QStringLiteral("李主管")).text(12, QStringLiteral("王会计")).text(13, QStringLiteral("管理员"));
  h.text(14, QStringLiteral("现金")).text(15, QStringLiteral("常客"));
  h.num(16, 0).num(17, 0).num(18, 0).num(19, total).num(20, total).num(21, total);
  h.text(22, QStringLiteral("叁佰圆整"));
  for (int p = 0; p < 14; ++p) h.text(23 + p, AmtDigit(p, total));
}

void bindLine(Bare &l, qint64 saleId, qint64 lineId, const QString &room, const QString &date, double price) {
  l.integer(1, saleId).integer(2, lineId).text(3, room).text(4, date + QStringLiteral(" 12:00"));
  l.text(5, date + QStringLiteral(" 12:00")).num(6, 1).text(7, QStringLiteral("天")).num(8, price).num(9, price);
  l.num(10, 0).num(11, 0).num(12, 0).num(13, price).num(14, price).text(15, QStringLiteral("含早"));
  for (int p = 0; p < 14; ++p) l.text(16 + p, AmtDigit(p, price));
}

QString headerSql() {
  return QStringLiteral("insert into ss_sale(") + kHeaderColumns + digitList() + QStringLiteral(")values(") +
         marks(36) + QStringLiteral(")");
}
QString lineSql() {
  return QStringLiteral("insert into ss_saledetail(") + kLineColumns + digitList() + QStringLiteral(")values(") +
         marks(29) + QStringLiteral(")");
}

QString customerName(int i) { return QStringLiteral("客户%1").arg(i); }

// Receipts oldest first, about 900 a day up to today; customers KH000001 …
void fill(sqlite3 *db, int receipts, int customers) {
  exec(db, "begin");
  {
    Bare c(db,
           "insert into aa_company(companyid,tablecode,name,namecode,linkman,phone,adr,idcard,remark)"
           "values(?,?,?,?,?,?,?,?,?)");
    for (int i = 1; i <= customers; ++i) {
      c.integer(1, i).text(2, QStringLiteral("KH%1").arg(i, 6, 10, QLatin1Char('0'))).text(3, customerName(i));
      c.text(4, QStringLiteral("KH%1").arg(i)).text(5, QStringLiteral("联系人%1").arg(i % 97));
      c.text(6, QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))).text(7, QStringLiteral("地址%1").arg(i % 13));
      c.text(8, QStringLiteral("ID%1").arg(i)).text(9, QString());
      c.run();
    }
    Bare h(db, headerSql().toUtf8().constData());
    Bare l(db, lineSql().toUtf8().constData());
    const QDate today = QDate::currentDate();
    qint64 lineId = 0;
    for (int i = 1; i <= receipts; ++i) {
      const int back = (receipts - i) / kReceiptsPerDay;
      const QDate d = today.addDays(-back);
      const int serial = (receipts - i) % kReceiptsPerDay;  // counts down towards today's newest
      const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
      const QString code = QStringLiteral("SJ") + d.toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral("%1").arg(kReceiptsPerDay - serial, 4, 10, QLatin1Char('0'));
      const double price = 100 + i % 500;
      bindHeader(h, i, date, code, customerName(1 + i % qMax(1, customers)), price * 3);
      h.run();
      for (int k = 0; k < 3; ++k) {
        bindLine(l, i, ++lineId, QStringLiteral("%1").arg(8101 + k), date, price);
        l.run();
      }
    }
    Bare key(db, "insert or replace into xt_tablekey(tablename,maxkey)values(?,?)");
    key.text(1, QStringLiteral("ss_sale")).integer(2, receipts).run();
    key.text(1, QStringLiteral("ss_saledetail")).integer(2, lineId).run();
    key.text(1, QStringLiteral("aa_company")).integer(2, customers).run();
  }
  exec(db, "commit");
}

Receipt sampleReceipt(const QString &customer) {
  Receipt r;
  r.billDate = QDate::currentDate();
  r.companyName = customer;
  r.linkman = QStringLiteral("王先生");
  r.phone = QStringLiteral("13900001111");
  r.adr = QStringLiteral("杭州市西湖区");
  r.idcard = QStringLiteral("330100199001011234");
  r.zgName = QStringLiteral("李主管");
  r.kjName = QStringLiteral("王会计");
  r.skrName = QStringLiteral("管理员");
  r.skfsName = QStringLiteral("现金");
  r.remark = QStringLiteral("常客");
  r.totalAmt = r.factAmt = QStringLiteral("300");
  r.cnAmt = QStringLiteral("叁佰圆整");
  for (int k = 0; k < 3; ++k) {
    ReceiptLine l;
    l.room = QString::number(8101 + k);
    l.inDate = l.outDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00");
    l.qty = QStringLiteral("1");
    l.unit = QStringLiteral("天");
    l.price = l.amt = QStringLiteral("100");
    l.remark = QStringLiteral("含早");
    r.lines << l;
  }
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 100000);
  const int customers = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 100000;
  TestAppDir dir;
  dir.loginAsAdmin();
  MessageRecorder messages;  // answers any message box instead of waiting
  LoadSystemSettings();
  CurrentSession().printAfterSave = false;

  // The bare statements run on the program's own connection (the Qt driver
  // links the same libsqlite3): a second connection would make each side
  // drop the other's page cache after every write.
  const QVariant handle = DbConnection().driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
    std::fprintf(stderr, "bench: no SQLite handle\n");
    return 1;
  }
  sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
  QElapsedTimer filling;
  filling.start();
  fill(db, receipts, customers);
  std::printf("data: %d receipts, %d lines, %d customers (%s), filled in %.1f s\n", receipts, receipts * 3, customers,
              qPrintable(TheDatabase().FilePath()), filling.elapsed() / 1000.0);

  // Saves: a batch of receipts per run, so a run is long enough to time.
  constexpr int kBatch = 20;
  qint64 bareSale = 10'000'000, bareLine = 30'000'000, bareLog = 10'000'000;
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  Bare head(db, headerSql().toUtf8().constData());
  Bare line(db, lineSql().toUtf8().constData());
  Bare log(db, "insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)values(?,?,?,?,?,1,?)");
  Bare counter(db, "update xt_tablekey set maxkey=maxkey+? where tablename=? returning maxkey");
  Bare customer(db,
                "insert into aa_company(tablecode,name,namecode,linkman,phone,adr,idcard,companyid)"
                "values(?,?,?,?,?,?,?,?)");
  auto bareSave = [&](bool newCustomer) {
    exec(db, "begin");
    counter.integer(1, 1).text(2, QStringLiteral("ss_sale")).firstInt();
    counter.integer(1, 1).text(2, QStringLiteral("xt_log")).firstInt();
    counter.integer(1, 3).text(2, QStringLiteral("ss_saledetail")).firstInt();
    const qint64 sale = ++bareSale;
    const QString code = QStringLiteral("BARE%1").arg(sale);
    log.text(1, QStringLiteral("管理员")).text(2, NowText()).text(3, QStringLiteral("【新增】单据")).text(4, code);
    log.integer(5, sale).integer(6, ++bareLog).run();
    QString name = customerName(7);
    if (newCustomer) {
      counter.integer(1, 1).text(2, QStringLiteral("aa_company")).firstInt();
      name = QStringLiteral("新客户%1").arg(sale);
      customer.text(1, QStringLiteral("BK%1").arg(sale)).text(2, name).text(3, QStringLiteral("XKH"));
      customer.text(4, QStringLiteral("王先生")).text(5, QStringLiteral("13900001111"));
      customer.text(6, QStringLiteral("杭州市西湖区")).text(7, QStringLiteral("330100199001011234"));
      customer.integer(8, 50'000'000 + sale).run();
    }
    bindHeader(head, sale, today, code, name, 300);
    head.run();
    for (int k = 0; k < 3; ++k) {
      bindLine(line, sale, ++bareLine, QString::number(8101 + k), today, 100);
      line.run();
    }
    exec(db, "commit");
  };
  int fresh = 0;
  auto programSave = [&](bool newCustomer) {
    Receipt r = sampleReceipt(newCustomer ? QStringLiteral("新来客%1").arg(++fresh) : customerName(7));
    QString message;
    if (!StoreReceipt(r, false, &message)) {
      std::fprintf(stderr, "bench: save failed: %s\n", qPrintable(message));
      std::exit(1);
    }
  };
  compare(
      "save (1 header + 3 lines) x20",
      [&] {
        for (int i = 0; i < kBatch; ++i) programSave(false);
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) bareSave(false);
      },
      2.0);
  compare(
      "save with a new customer x20",
      [&] {
        for (int i = 0; i < kBatch; ++i) programSave(true);
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) bareSave(true);
      },
      2.0);

  // The newest receipt number of today by its index.
  Bare highest(db, "select billcode from ss_sale where billcode>=? and billcode<? order by billcode desc limit 1");
  const QString prefix = QStringLiteral("SJ") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  QString above = prefix;
  above.back() = QChar(above.back().unicode() + 1);
  compare(
      "next receipt number x100",
      [] {
        for (int i = 0; i < 100; ++i) NextCode(RuleReceipts);
      },
      [&] {
        for (int i = 0; i < 100; ++i) highest.text(1, prefix).text(2, above).run();
      },
      1.0);

  // The customer box: what one keystroke costs.
  PickList list(QStringLiteral("CompanyDB"),
                {{QStringLiteral("tablecode"), QStringLiteral("编号"), 65},
                 {QStringLiteral("name"), QStringLiteral("客户名称"), 170},
                 {QStringLiteral("namecode"), QStringLiteral("助记码"), 70}},
                nullptr);
  list.show();
  Bare all(db, "select * from aa_company order by tablecode limit ? offset 0");
  Bare some(db,
            "select * from aa_company where tablecode like ?1 or name like ?1 or namecode like ?1 or linkman "
            "like ?1 or phone like ?1 or adr like ?1 or idcard like ?1 or remark like ?1 "
            "order by tablecode limit ?2 offset 0");
  auto fillList = [&](const QString &text) {
    list.setPages([text](int offset, int limit) { return SearchCustomers(text, offset, limit); }, kSearchPageRows);
    QApplication::processEvents();
  };
  compare(
      "customer box, empty text", [&] { fillList(QString()); }, [&] { all.integer(1, kSearchPageRows).run(); }, 1.5);
  compare(
      "customer box, text \"客户9\"", [&] { fillList(QStringLiteral("客户9")); },
      [&] { some.text(1, QStringLiteral("%客户9%")).integer(2, kSearchPageRows).run(); }, 1.5);

  std::vector<double> opens;
  for (int i = 0; i < 5; ++i)
    opens.push_back(msOf([] {
      ReceiptEntryWindow w;
      w.show();
      QApplication::processEvents();
    }));
  std::printf("%-34s %9.3f ms (median of 5; compare across sizes)\n", "entry window opens", median(opens));
  // What the operator waits for after the login: the main window, whose
  // first show opens the entry tab.
  RegisterAllScreens();
  std::vector<double> mains;
  for (int i = 0; i < 5; ++i) {
    MainWindow *w = nullptr;
    mains.push_back(msOf([&w] {
      w = new MainWindow;
      w->resize(1200, 800);
      w->show();
      QApplication::processEvents();
    }));
    delete w;
  }
  std::printf("%-34s %9.3f ms (median of 5; compare across sizes)\n", "main window opens", median(mains));
  return 0;
}
