// Times the receipt query over a large receipt store: fills a temporary data
// file with receipts (one million by default, or the count given as the
// first argument), then loads "全部业务", "本月业务", "今日业务", runs quick
// searches and a sort, and reads the first page of cells as the view would.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <cstdio>

#include "data/sharedm.h"
#include "reports/gridconfig.h"
#include "reports/querycondition.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/receiptqueryform.h"
#include "support/testenv.h"

namespace {

void fill(int receipts) {
  const QDate today = QDate::currentDate();
  const QStringList companies = {QStringLiteral("杭州西湖贸易有限公司"), QStringLiteral("张伟"), QStringLiteral("宁波远航物流"),
                                 QStringLiteral("O'Brien 酒店"), QStringLiteral("绍兴黄酒集团"), QStringLiteral("李娜")};
  Transaction t;
  QSqlQuery head = NewQuery();
  head.prepare(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,phone,"
                              "amt,totalamt,factamt,printqty)values(?,0,?,?,?,?,?,?,?,?,?,?)"));
  QSqlQuery line = NewQuery();
  line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,"
                              "price,amt)values(?,?,?,?,?,1,'天',?,?)"));
  for (int i = 1; i <= receipts; ++i) {
    // Older receipts first, about 900 a day, the newest ones today.
    const QDate d = today.addDays(-(receipts - i) / 900);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    const double amount = 100 + i % 500;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(i, 7, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("管理员"));
    head.addBindValue(companies[i % companies.size()] + QString::number(i % 1000));
    head.addBindValue(QStringLiteral("联系人"));
    head.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(amount);
    head.addBindValue(amount);
    head.addBindValue(amount);
    head.addBindValue(i % 3 == 0 ? 1 : 0);
    if (!head.exec()) qFatal("insert failed");
    line.addBindValue(i);
    line.addBindValue(i);
    line.addBindValue(QString::number(100 + i % 300));
    line.addBindValue(date + QStringLiteral(" 14:00"));
    line.addBindValue(d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00"));
    line.addBindValue(amount);
    line.addBindValue(amount);
    if (!line.exec()) qFatal("insert failed");
  }
  ExecSql(QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey)values('ss_sale',?)"), {receipts});
  t.Commit();
  ExecSql(QStringLiteral("analyze"));
}

void timeLoad(ReceiptListModel &model, const char *what, const SqlCondition &condition) {
  QElapsedTimer timer;
  timer.start();
  model.Load(condition);
  const qint64 loaded = timer.elapsed();
  // What the view reads for its first screen.
  for (int r = 0; r < qMin(40, model.rowCount()); ++r)
    for (int c = 0; c < model.columnCount(); ++c) model.index(r, c).data();
  std::printf("%-34s %8d rows  load %6lld ms  first screen %4lld ms\n", what, model.rowCount(), loaded,
              timer.elapsed() - loaded);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
  TestAppDir dir;
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("filled %d receipts with one line each in %lld ms\n", receipts, timer.elapsed());

  const QDate today = QDate::currentDate();
  ReceiptListModel model;
  model.SetColumns(AppliedGridColumns(kGridQueryList));
  timeLoad(model, "全部业务", RangeCondition(QueryRange::All, today));
  timeLoad(model, "本月业务", RangeCondition(QueryRange::ThisMonth, today));
  timeLoad(model, "今日业务", RangeCondition(QueryRange::Today, today));

  SqlCondition c;
  QuickSearchCondition(0, QStringLiteral("0123456"), QueryRange::All, today, &c);
  timeLoad(model, "单据编号 0123456, 全部业务", c);
  QuickSearchCondition(3, QStringLiteral("O'Brien 酒店12"), QueryRange::All, today, &c);
  timeLoad(model, "客户名称 O'Brien 酒店12, 全部业务", c);
  QuickSearchCondition(13, QStringLiteral("301"), QueryRange::ThisMonth, today, &c);
  timeLoad(model, "入住房号 301, 本月业务", c);
  QuickSearchCondition(13, QStringLiteral("301"), QueryRange::All, today, &c);
  timeLoad(model, "入住房号 301, 全部业务", c);

  model.Load(RangeCondition(QueryRange::All, today));
  timer.restart();
  int factColumn = 0;
  for (int i = 0; i < model.Columns().size(); ++i)
    if (model.Columns()[i].field == QStringLiteral("factamt")) factColumn = i;
  model.Sort(factColumn, true, false);
  std::printf("%-34s %8d rows  sort %6lld ms\n", "全部业务 by 实收金额", model.rowCount(), timer.elapsed());

  // The window itself: the view over every receipt, shown and painted.
  TForm_SS_History form;
  form.resize(1200, 700);
  form.show();
  QCoreApplication::processEvents();
  timer.restart();
  form.ComboBox2->setCurrentIndex(int(QueryRange::All));
  emit form.ComboBox2->activated(int(QueryRange::All));
  QCoreApplication::processEvents();
  std::printf("%-34s %8d rows  window %4lld ms\n", "单据查询 全部业务 shown", form.ListModel()->rowCount(),
              timer.elapsed());
  return 0;
}
