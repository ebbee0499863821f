// Times the receipt query over a large receipt store. Fills a temporary data
// file with receipts of three room lines each (one million receipts by
// default, or the count given as the first argument), then times what the
// operator does in the window "单据查询" -- opening it, "全部业务",
// "本月业务", a quick search by customer name, selecting a receipt -- and,
// beside each, the bare SQL of the same operation on the same file:
//   window    the real window and model code, including the first screen
//             of cells the views paint;
//   SQL       the statements that code issues (the receipt keys in list
//             order and the first page of cells; or the lines), stepped
//             through with plain QSqlQuery;
//   SQL rows  every matching row with all its listed cells, as a list that
//             reads everything at once would.
// Each figure is the best of three runs. Not part of ctest; run
// `build/bench_query [count]`.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <functional>

#include "data/database.h"
#include "data/gridconfig.h"
#include "reports/querycondition.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/receiptquerywindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {

constexpr int kLinesPerReceipt = 3;
constexpr int kReceiptsPerDay = 900;
constexpr int kPageRows = 256;  // what the list model reads per page
constexpr int kRuns = 3;

const QStringList kCompanies = {QStringLiteral("杭州西湖贸易有限公司"), QStringLiteral("张伟"),
                                QStringLiteral("宁波远航物流"),         QStringLiteral("O'Brien 酒店"),
                                QStringLiteral("绍兴黄酒集团"),         QStringLiteral("李娜")};

void check(bool ok, QSqlQuery &q) {
  if (!ok) qFatal("bench: %s", qPrintable(q.lastError().text()));
}

// Older receipts first, about 900 a day, the newest ones today.
void fill(int receipts) {
  const QDate today = QDate::currentDate();
  Transaction t;
  QSqlQuery head = NewQuery();
  check(head.prepare(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,"
                                    "phone,amt,totalamt,factamt,printqty)values(?,0,?,?,?,?,?,?,?,?,?,?)")),
        head);
  QSqlQuery line = NewQuery();
  check(line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                                    "unit_name,price,amt,remark)values(?,?,?,?,?,1,'天',?,?,?)")),
        line);
  qint64 lineId = 0;
  for (int i = 1; i <= receipts; ++i) {
    const QDate d = today.addDays(-(receipts - i) / kReceiptsPerDay);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    const QString next = d.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const double price = 100 + i % 500;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(
        QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(i, 7, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("管理员"));
    head.addBindValue(kCompanies[i % kCompanies.size()] + QString::number(i % 1000));
    head.addBindValue(QStringLiteral("联系人"));
    head.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(i % 3 == 0 ? 1 : 0);
    check(head.exec(), head);
    for (int k = 0; k < kLinesPerReceipt; ++k) {
      line.addBindValue(++lineId);
      line.addBindValue(i);
      line.addBindValue(QString::number(8101 + (i * kLinesPerReceipt + k) % 300));
      line.addBindValue(date + QStringLiteral(" 14:00"));
      line.addBindValue(next + QStringLiteral(" 12:00"));
      line.addBindValue(price);
      line.addBindValue(price);
      line.addBindValue(k == 0 ? QStringLiteral("含早餐") : QString());
      check(line.exec(), line);
    }
  }
  ExecSql(QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey)values('ss_sale',?),('ss_saledetail',?)"),
          {receipts, lineId});
  if (!t.Commit()) qFatal("bench: commit failed");
  ExecSql(QStringLiteral("analyze"));
}

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

double bestOf(const std::function<void()> &run) {
  double best = -1;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    const double ms = msSince(timer);
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

QSqlQuery run(const QString &sql, const QVariantList &binds) {
  QSqlQuery q = NewQuery();
  q.setForwardOnly(true);
  check(q.prepare(sql), q);
  for (const QVariant &v : binds) q.addBindValue(v);
  check(q.exec(), q);
  return q;
}

// The listed cells: the hidden values, then the configured columns.
QString listFields(const QList<AppliedColumn> &columns) {
  QString fields = QStringLiteral("a.saleid,a.billcode,a.printqty,a.billtype");
  for (const AppliedColumn &c : columns)
    fields += QLatin1Char(',') + (c.field.contains(QLatin1Char('.')) ? c.field : QStringLiteral("a.") + c.field);
  return fields;
}

// The list as the model reads it: the keys in order, then one page of cells.
int listSql(const SqlCondition &c, const QString &fields) {
  QSqlQuery ids = run(QStringLiteral("select a.saleid from ss_sale a where 1=1 and ") + c.sql +
                          QStringLiteral(" order by a.saleid desc"),
                      c.binds);
  QVariantList page;
  int rows = 0;
  while (ids.next()) {
    if (rows < kPageRows) page << ids.value(0);
    ++rows;
  }
  if (!page.isEmpty()) {
    QStringList marks;
    for (int i = 0; i < page.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery cells = run(QStringLiteral("select ") + fields + QStringLiteral(" from ss_sale a where a.saleid in (") +
                              marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                          page);
    while (cells.next()) cells.value(4);
  }
  return rows;
}

// Every matching row with all its cells, in list order.
int allRowsSql(const SqlCondition &c, const QString &fields, int columns) {
  QSqlQuery q = run(QStringLiteral("select ") + fields + QStringLiteral(" from ss_sale a where 1=1 and ") + c.sql +
                        QStringLiteral(" order by a.saleid desc"),
                    c.binds);
  int rows = 0;
  while (q.next()) {
    for (int i = 0; i < columns; ++i) q.value(i).toString();
    ++rows;
  }
  return rows;
}

int linesSql(qint64 saleId, const QList<AppliedColumn> &columns) {
  QString fields = QStringLiteral("saleid,saledetailid");
  for (const AppliedColumn &c : columns)
    if (IsPlainFieldName(c.field)) fields += QLatin1Char(',') + c.field;
  QSqlQuery q = run(QStringLiteral("select ") + fields +
                        QStringLiteral(" from ss_saledetail where 1=1 and saleid=? order by saledetailid asc"),
                    {saleId});
  int rows = 0;
  while (q.next()) {
    q.value(2).toString();
    ++rows;
  }
  return rows;
}

// Paints the lists at once, so the first screen of cells is read.
void paint(ReceiptQueryWindow &form) {
  ControlNamed<QTableView>(&form, "ListView1")->viewport()->repaint();
  ControlNamed<QTableView>(&form, "ListView2")->viewport()->repaint();
}

void chooseRange(ReceiptQueryWindow &form, QueryRange range) {
  ControlNamed<QComboBox>(&form, "ComboBox2")->setCurrentIndex(int(range));
  emit ControlNamed<QComboBox>(&form, "ComboBox2")->activated(int(range));
  paint(form);
}

void searchCustomer(ReceiptQueryWindow &form, const QString &text) {
  ControlNamed<QComboBox>(&form, "ComboBox1")->setCurrentIndex(3);  // 按客户名称查询
  ControlNamed<QLineEdit>(&form, "Edit1")->setText(text);
  form.findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
  paint(form);
}

// The operation's name padded to a column width, wide characters counting two.
QByteArray padded(const QString &text, int columns) {
  int used = 0;
  for (QChar c : text) used += c.unicode() >= 0x2E80 ? 2 : 1;
  return (text + QString(qMax(1, columns - used), QLatin1Char(' '))).toUtf8();
}

void report(const QString &what, int rows, double window, double sql, double allRows = -1) {
  std::printf("%s%8d rows  window %8.1f ms  SQL %8.1f ms", padded(what, 44).constData(), rows, window, sql);
  if (allRows >= 0) std::printf("  SQL rows %8.1f ms", allRows);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
  if (receipts < 1) qFatal("bench: the receipt count must be a positive number");
  TestAppDir dir;
  SetBusyHintHandler([](bool, const QString &) {});
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("filled %d receipts with %d lines in %lld ms\n\n", receipts, receipts * kLinesPerReceipt,
              timer.elapsed());

  const QDate today = QDate::currentDate();
  const QList<AppliedColumn> listColumns = [] {
    QList<AppliedColumn> shown;
    for (const AppliedColumn &c : AppliedGridColumns(kGridQueryList))
      if (IsPlainFieldName(c.field)) shown << c;
    return shown;
  }();
  const QList<AppliedColumn> lineColumns = AppliedGridColumns(kGridEntryLines);
  const QString fields = listFields(listColumns);
  const int cells = 4 + listColumns.size();

  // Opening the window: today's receipts, the first selected.
  std::unique_ptr<ReceiptQueryWindow> form;
  const double openMs = bestOf([&] {
    form.reset(new ReceiptQueryWindow);
    form->resize(1200, 700);
    form->show();
    paint(*form);
  });
  const SqlCondition todayCond = RangeCondition(QueryRange::Today, today);
  report(QStringLiteral("打开单据查询 (今日业务)"), form->ListModel()->rowCount(), openMs,
         bestOf([&] { listSql(todayCond, fields); }), bestOf([&] { allRowsSql(todayCond, fields, cells); }));

  const SqlCondition all = RangeCondition(QueryRange::All, today);
  double windowAll = -1;
  for (int i = 0; i < kRuns; ++i) {
    chooseRange(*form, QueryRange::Today);
    timer.restart();
    chooseRange(*form, QueryRange::All);
    const double ms = msSince(timer);
    if (windowAll < 0 || ms < windowAll) windowAll = ms;
  }
  report(QStringLiteral("全部业务"), form->ListModel()->rowCount(), windowAll, bestOf([&] { listSql(all, fields); }),
         bestOf([&] { allRowsSql(all, fields, cells); }));

  const SqlCondition month = RangeCondition(QueryRange::ThisMonth, today);
  double windowMonth = -1;
  for (int i = 0; i < kRuns; ++i) {
    chooseRange(*form, QueryRange::All);
    timer.restart();
    chooseRange(*form, QueryRange::ThisMonth);
    const double ms = msSince(timer);
    if (windowMonth < 0 || ms < windowMonth) windowMonth = ms;
  }
  report(QStringLiteral("全部业务 → 本月业务"), form->ListModel()->rowCount(), windowMonth,
         bestOf([&] { listSql(month, fields); }), bestOf([&] { allRowsSql(month, fields, cells); }));

  // A customer name matches inside the text ("like '%…%'"), so every
  // receipt of the range is looked at.
  const QString customer = QStringLiteral("宁波远航物流12");
  SqlCondition search;
  QuickSearchCondition(3, customer, QueryRange::ThisMonth, today, &search);
  const double windowSearchMonth = bestOf([&] { searchCustomer(*form, customer); });
  report(QStringLiteral("按客户名称查询 宁波远航物流12, 本月业务"), form->ListModel()->rowCount(), windowSearchMonth,
         bestOf([&] { listSql(search, fields); }), bestOf([&] { allRowsSql(search, fields, cells); }));
  chooseRange(*form, QueryRange::All);
  QuickSearchCondition(3, customer, QueryRange::All, today, &search);
  const double windowSearchAll = bestOf([&] { searchCustomer(*form, customer); });
  report(QStringLiteral("按客户名称查询 宁波远航物流12, 全部业务"), form->ListModel()->rowCount(), windowSearchAll,
         bestOf([&] { listSql(search, fields); }), bestOf([&] { allRowsSql(search, fields, cells); }));

  // Selecting receipts of the full list loads their lines below.
  chooseRange(*form, QueryRange::All);
  const int rows = form->ListModel()->rowCount();
  int pick = 0;
  const QList<int> picks = {rows / 2, rows / 3, rows - 1};
  const double windowSelect = bestOf([&] {
    ControlNamed<QTableView>(form.get(), "ListView1")->selectRow(picks[pick++ % picks.size()]);
    paint(*form);
  });
  const qint64 id = form->ListModel()->SaleId(form->CurrentRow() - 1);
  int lines = 0;
  const double sqlSelect = bestOf([&] { lines = linesSql(id, lineColumns); });
  if (form->LineModel()->rowCount() != lines)
    qFatal("bench: the line list shows %d lines, not %d", form->LineModel()->rowCount(), lines);
  report(QStringLiteral("选中单据 (入住明细)"), lines, windowSelect, sqlSelect);

  // Sorting the full list by the received amount.
  int factColumn = 0;
  for (int i = 0; i < listColumns.size(); ++i)
    if (listColumns[i].field == QStringLiteral("factamt")) factColumn = i;
  const double windowSort = bestOf([&] {
    form->SortByColumn(factColumn);
    paint(*form);
  });
  const double sqlSort = bestOf([&] {
    QSqlQuery q = run(QStringLiteral("select a.saleid from ss_sale a where 1=1 and a.saleid>0 "
                                     "order by cast(a.factamt as real) desc,a.saleid desc"),
                      {});
    while (q.next()) q.value(0);
  });
  report(QStringLiteral("全部业务 按实收金额排序"), rows, windowSort, sqlSort);
  form.reset();
  return 0;
}
