// The summary report: each grouping sums the right lines over a date range,
// the totals row, the conditions and the window driven like the operator.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "core/session.h"
#include "data/database.h"
#include "reports/receiptactions.h"
#include "reports/reportcriteria.h"
#include "reports/reportfixture.h"
#include "reports/reporttable.h"
#include "reports/summaryreport.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/criteriapanel.h"
#include "reports/ui/summaryreportwindow.h"
#include "support/testenv.h"

namespace {

// Bounds of the bill-date range used by most tests; addSales puts one receipt on each bound and
// one a day outside each, so both ends are shown to be inclusive.
const QDate kD1(2024, 3, 5);
const QDate kD2(2024, 3, 20);

// Two receipts inside 5–20 March, one before and one after.
void addSales() {
  // S1 has two lines, 1×100 and 2×25.25=50.5, so any group holding only S1 reads 3/150.5/150.5; S2
  // alone reads 3/300/300.
  AddFixtureSale({kD1, "S1", "甲公司", "张主管", "李会计", "王收款", "现金", "", 9999},
                 {{"101", 1, 100, 100}, {"102", 2, 25.25, 50.5}});
  AddFixtureSale({kD2, "S2", "乙公司", "张主管", "赵会计", "王收款", "微信", "", 9999}, {{"101", 3, 100, 300}});
  // S0 and S3 fall one day outside the range; if either leaked in, its 9/999 or 7/7 would show up
  // in a room or customer group.
  AddFixtureSale({kD1.addDays(-1), "S0", "甲公司", "张主管", "李会计", "王收款", "现金", "", 0},
                 {{"101", 9, 111, 999}});
  AddFixtureSale({kD2.addDays(1), "S3", "乙公司", "张主管", "李会计", "王收款", "现金", "", 0}, {{"102", 7, 1, 7}});
}

// key → "qty/amt/factamt" of every group row.
QMap<QString, QString> sums(const ReportTable &t) {
  // Column indexes are looked up by name, so the helper keeps working if the grouping puts the key
  // or other columns in front.
  const int qty = ReportColumnOf(t.columns, "by_qty");
  const int amt = ReportColumnOf(t.columns, "by_amt");
  const int fact = ReportColumnOf(t.columns, "by_factamt");
  QMap<QString, QString> m;
  // Rows with an empty key are skipped, which drops the totals row but would also drop an
  // empty-named group; QMap then yields the keys in sorted order.
  for (const ReportRow &r : t.rows)
    if (!r.key.isEmpty()) m[r.key] = r.cells[qty] + "/" + r.cells[amt] + "/" + r.cells[fact];
  return m;
}

// Reads status-bar label StatusPanel<i> of the window, e.g. 1 for the record count and 2 for the
// current row.
QString panelText(QWidget &form, int i) {
  return form.findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i))->text();
}

// Runs `act` on the next modal dialog once it is open; `seen` tells whether
// one came.
QTimer *onModal(std::function<void(QWidget *)> act, bool *seen = nullptr) {
  // The timer has no parent: it deletes itself once a modal widget appears, otherwise the caller
  // must delete it.
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act, seen] {
    // Polling is needed because the call that opens a dialog runs its own event loop and only
    // returns after the dialog closes; the timer fires inside that loop.
    if (QWidget *w = QApplication::activeModalWidget()) {
      timer->stop();
      // deleteLater rather than delete, since this runs inside the timer's own timeout handler.
      timer->deleteLater();
      if (seen) *seen = true;
      act(w);
    }
  });
  timer->start();
  return timer;
}

}  // namespace

class TestSummary : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls init before each test function and each data row, so every case starts from a
  // fresh directory with an administrator logged in and no fixture sales from earlier cases.
  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
  }
  void cleanup() { dir_.reset(); }

  // The totals row adds the shown texts, rounding to 15 significant digits
  // after every row (so tenths add up without binary residue); texts that
  // are no numbers count 0; columns that are not totalled show "-".
  void totalsRowAddsTheShownTexts_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("total");
    // Ten plain double additions of 0.1 leave a residue below 1; rounding after every row brings
    // the text back to exactly "1". Mixed: 150.5+0+0−0.25+1000 = 1150.25.
    QTest::newRow("tenths") << QStringList(10, "0.1") << "1";
    QTest::newRow("mixed") << QStringList{"150.5", "abc", "", "-0.25", "1e3"} << "1150.25";
    // 123456789012.35 has 14 significant digits, inside the 15 kept, so the cent survives
    // rounding.
    QTest::newRow("large") << QStringList{"123456789012.34", "0.01"} << "123456789012.35";
  }
  void totalsRowAddsTheShownTexts() {
    QFETCH(QStringList, cells);
    QFETCH(QString, total);
    ReportTable t;
    t.Reset({{"name", "名称", 80, false, false}, {"amt", "金额", 80, true, true}});
    // Every data row gets key "1", so the appended totals row is the only one with an empty key.
    for (const QString &c : cells) t.AddRow({"x", c}, "1");
    t.AddTotalsRow();
    QCOMPARE(t.rows.size(), cells.size() + 1);
    QCOMPARE(t.rows.last().cells, QStringList({"-", total}));
    QVERIFY(t.rows.last().key.isEmpty());
  }

  void groupingsSumTheLinesOfTheRange_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("expected");  // key=qty/amt/factamt
    // 2024-03-05 holds S1 (1+2 = 3, 100+50.5 = 150.5); room 101 is 1+3 = 4 and 100+300 = 400;
    // groupings where all in-range receipts share one name give 6/450.5.
    QTest::newRow("日期") << 0 << QStringList{"2024-03-05=3/150.5/150.5", "2024-03-20=3/300/300"};
    QTest::newRow("房号") << 1 << QStringList{"101=4/400/400", "102=2/50.5/50.5"};
    QTest::newRow("客户") << 2 << QStringList{"乙公司=3/300/300", "甲公司=3/150.5/150.5"};
    QTest::newRow("主管") << 3 << QStringList{"张主管=6/450.5/450.5"};
    QTest::newRow("会计") << 4 << QStringList{"李会计=3/150.5/150.5", "赵会计=3/300/300"};
    QTest::newRow("收款人") << 5 << QStringList{"王收款=6/450.5/450.5"};
    QTest::newRow("收款方式") << 6 << QStringList{"微信=3/300/300", "现金=3/150.5/150.5"};
  }
  void groupingsSumTheLinesOfTheRange() {
    QFETCH(int, grouping);
    QFETCH(QStringList, expected);
    addSales();
    const ReportTable t = RunSummaryReport(grouping, BillDateCondition(kD1, kD2));
    QStringList got;
    const QMap<QString, QString> m = sums(t);
    // QMap walks its keys in QString order, so the expected list is sorted the same way before
    // comparing.
    for (auto it = m.begin(); it != m.end(); ++it) got << it.key() + "=" + it.value();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
    // One row per group, then the totals row: sums under the numbers, "-"
    // under the key, no hidden value.
    QCOMPARE(t.rows.size(), expected.size() + 1);
    const ReportRow &total = t.rows.last();
    QVERIFY(total.key.isEmpty());
    QCOMPARE(total.cells[0], QString("-"));
    // 6 and 450.5 are the sums of the group rows above; the last two totals are expected as given
    // by the fixture sales.
    QCOMPARE(total.cells[ReportColumnOf(t.columns, "by_qty")], QString("6"));
    QCOMPARE(total.cells[ReportColumnOf(t.columns, "by_amt")], QString("450.5"));
    QCOMPARE(total.cells[ReportColumnOf(t.columns, "by_totalamt")], QString("453.5"));
    QCOMPARE(total.cells[ReportColumnOf(t.columns, "by_discamt")], QString("1.5"));
  }

  void roomGroupingNamesTheUnitOnceAndOrdersByRoom() {
    addSales();
    // The room list holds 101 twice: the group must still count once.
    ExecSql("insert into aa_goods(goodsid,tablecode,name,unit_name) values(9001,'101','101','间')");
    ExecSql("insert into aa_goods(goodsid,tablecode,name,unit_name) values(9002,'101','101','天')");
    const ReportTable t = RunSummaryReport(kByRoom, BillDateCondition(kD1, kD2));
    // Rows: 101, 102 and the totals row, in room order; 102 has no room entry, so its unit cell is
    // empty.
    QCOMPARE(t.rows.size(), 3);
    const int unit = ReportColumnOf(t.columns, "unit_name");
    QCOMPARE(t.rows[0].cells[0], QString("101"));
    QCOMPARE(t.rows[0].cells[unit], QString("间"));
    QCOMPARE(t.rows[1].cells[0], QString("102"));
    QCOMPARE(t.rows[1].cells[unit], QString());
    // Totals quantity 6 = 4 (room 101) + 2 (room 102).
    QCOMPARE(t.rows[2].cells[ReportColumnOf(t.columns, "by_qty")], QString("6"));
  }

  void emptyCustomerGroupHasAnEmptyKey() {
    // A receipt with every name empty still forms a group; it comes first, ahead of the totals
    // row, and its key is empty.
    AddFixtureSale({kD1, "E1", "", "", "", "", "", "", 0}, {{"201", 1, 5, 5}});
    const ReportTable t = RunSummaryReport(kByCustomer, BillDateCondition(kD1, kD1));
    QCOMPARE(t.rows.size(), 2);
    QVERIFY(t.rows[0].key.isEmpty());
    QCOMPARE(t.rows[0].cells[ReportColumnOf(t.columns, "by_amt")], QString("5"));
  }

  void noLinesNoTotalsRow() {
    // With no lines in the range not even a totals row is added.
    const ReportTable t = RunSummaryReport(kByDate, BillDateCondition(kD1, kD2));
    QVERIFY(t.rows.isEmpty());
  }

  void textCriteriaAreLiteral_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("keys");
    // The company text is matched as a plain substring: "O'B" and "100%" both find only "O'Brien
    // 100%", while "OBrien 1000" would also match if % acted as a wildcard.
    QTest::newRow("apostrophe") << "O'B" << QStringList{"O'Brien 100%"};
    QTest::newRow("percent") << "100%" << QStringList{"O'Brien 100%"};
    // "a_b" must not match "axb", which it would if _ matched any single character.
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    // A text that would widen the condition if it became SQL matches no customer at all.
    QTest::newRow("quote and or") << "' or '1'='1" << QStringList{};
  }
  void textCriteriaAreLiteral() {
    QFETCH(QString, company);
    QFETCH(QStringList, keys);
    // Each customer gets its own receipt number, "C-" plus the name.
    for (const QString &c : {QString("O'Brien 100%"), QString("OBrien 1000"), QString("a_b"), QString("axb")})
      AddFixtureSale({kD1, "C-" + c, c, "", "", "", "", "", 0}, {{"1", 1, 1, 1}});  // numbers are unique
    ReportCriteria k;
    k.company = {true, company};
    QStringList got;
    for (const ReportRow &r : RunSummaryReport(kByCustomer, ReportCondition(k)).rows)
      if (!r.key.isEmpty()) got << r.key;
    QCOMPARE(got, keys);
  }

  void lineDateRangesEndAtMidnight() {
    FixtureLine early{"301", 1, 1, 1};
    // With the out-date range ending 2024-03-10, the 00:00 line is inside and the 12:00 line
    // outside, leaving one group (301) plus the totals row.
    early.out = "2024-03-10 00:00";
    FixtureLine late{"302", 1, 2, 2};
    late.out = "2024-03-10 12:00";
    AddFixtureSale({kD1, "L", "甲", "", "", "", "", "", 0}, {early, late});
    ReportCriteria k;
    k.outDate = {true, QDate(2024, 3, 1), QDate(2024, 3, 10)};
    const ReportTable t = RunSummaryReport(kByRoom, ReportCondition(k));
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[0].key, QString("301"));
  }

  void windowRunsGroupsSortsAndCounts() {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    AddFixtureSale({first, "W1", "乙", "", "", "", "", "", 0}, {{"101", 1, 10, 10}, {"102", 1, 30, 30}});
    AddFixtureSale({today, "W2", "甲", "", "", "", "", "", 0}, {{"101", 2, 10, 20}});
    AddFixtureSale({first.addDays(-1), "W0", "丙", "", "", "", "", "", 0}, {{"101", 5, 10, 50}});
    SummaryReportWindow form;
    form.resize(1100, 720);
    form.show();  // shows this month by date
    QCOMPARE(ControlNamed<QDateEdit>(&form, "DateTimePicker1")->date(), first);
    QCOMPARE(ControlNamed<QDateEdit>(&form, "DateTimePicker6")->date(), today);
    // The window opens on the month so far; W0 lies in the previous month. On the first of the
    // month W1 and W2 share a date and form one group.
    const int groups = first == today ? 1 : 2;
    QCOMPARE(form.Model()->rowCount(), groups + 1);
    // The record count includes the totals row.
    QCOMPARE(panelText(form, 1), QStringLiteral("总记录：%1").arg(groups + 1));
    QCOMPARE(panelText(form, 2), QStringLiteral("当前行：1"));

    // Customer grouping with the customer criterion typed in.
    auto *radio = form.findChild<QRadioButton *>("RadioGroup1Item2");
    // On the indicator: the button's middle lies beyond its short text.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    QCOMPARE(form.Grouping(), 2);
    ControlNamed<QCheckBox>(&form, "CheckBox6")->setChecked(true);
    ControlNamed<QComboBox>(&form, "Edit1")->setEditText("乙");
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "BtnQuery"), Qt::LeftButton);
    QCOMPARE(form.Model()->rowCount(), 2);
    QCOMPARE(form.Model()->index(0, 0).data().toString(), QString("乙"));
    QCOMPARE(form.Model()->index(1, ReportColumnOf(form.Model()->Table().columns, "by_amt")).data().toString(),
             QString("40"));
    // The totals row is drawn money green.
    QCOMPARE(form.Model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));

    // All customers; header clicks sort, the totals row like any other.
    form.findChild<QPushButton *>("BtnNone")->click();
    QVERIFY(!ControlNamed<QCheckBox>(&form, "CheckBox1")->isChecked());
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "BtnQuery"), Qt::LeftButton);
    QCOMPARE(form.Model()->rowCount(), 4);
    auto column = [&](int c) {
      QStringList l;
      for (int r = 0; r < form.Model()->rowCount(); ++r) l << form.Model()->index(r, c).data().toString();
      return l;
    };
    const int amt = ReportColumnOf(form.Model()->Table().columns, "by_amt");
    // The totals row takes part in sorting: 110 ends up last ascending and first descending.
    form.SortByColumn(amt);  // first click: numbers small to large
    QCOMPARE(column(amt), (QStringList{"20", "40", "50", "110"}));
    form.SortByColumn(amt);
    QCOMPARE(column(amt), (QStringList{"110", "50", "40", "20"}));
    form.SortByColumn(0);  // flag cleared again: text Z to A
    // Descending by code point: 甲 U+7532 > 乙 U+4E59 > 丙 U+4E19 > "-" U+002D.
    QCOMPARE(column(0), (QStringList{"甲", "乙", "丙", "-"}));
    form.SortByColumn(0);
    QCOMPARE(column(0), (QStringList{"-", "丙", "乙", "甲"}));
  }

  void columnConfigurationOfTheGrouping() {
    addSales();
    SummaryReportWindow form;
    form.FormShow();
    form.SetGrouping(kByCustomer);
    QString title;
    // Inside the dialog: the 客户名称 caption becomes 顾客 and the 押金 row's third column is set to -1,
    // which the checks below expect to remove by_yjamt; BitBtn1 then confirms.
    onModal([&title](QWidget *w) {
      title = w->windowTitle();
      auto *grid = w->findChild<QTableWidget *>("StringGrid1");
      for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0)->text() == "客户名称") grid->item(r, 1)->setText("顾客");
        if (grid->item(r, 0)->text() == "押金") grid->item(r, 2)->setText("-1");
      }
      w->findChild<QPushButton *>("BitBtn1")->click();
    });
    // Blocks until the dialog above has been confirmed; afterwards the report is rebuilt with the
    // new columns.
    form.ConfigureColumns();
    QVERIFY(title.startsWith("单据汇总表格列配置"));
    // Rebuilt and run again with the grouping's new columns.
    QCOMPARE(form.Model()->headerData(0, Qt::Horizontal).toString(), QString("顾客"));
    QCOMPARE(ReportColumnOf(form.Model()->Table().columns, "by_yjamt"), -1);
    // The renamed caption is stored exactly once in g_config.
    QCOMPARE(QueryValue("select count(*) from g_config where colcaption='顾客'").toInt(), 1);

    // The payment-method grouping has no configuration.
    form.SetGrouping(kByPaymentMethod);
    bool seen = false;
    QTimer *watch = onModal([](QWidget *w) { w->close(); }, &seen);
    form.ConfigureColumns();
    // 100 ms gives the 10 ms poll about ten chances to see a dialog.
    QTest::qWait(100);
    QVERIFY(!seen);
    // No dialog came, so the timer never stopped itself; without this delete it would keep polling
    // into later tests.
    delete watch;
  }

  void columnConfigurationNeedsAnAdministrator() {
    // Any operator type other than the administrator's makes ConfigureColumns only post the
    // no-right message.
    CurrentSession().operatorType = "操作员";
    MessageRecorder rec;
    SummaryReportWindow form;
    form.FormShow();
    form.ConfigureColumns();
    QCOMPARE(rec.texts(), QStringList{kNoRightMessage});
  }

 private:
  // Recreated in init and released in cleanup, so each case gets its own data directory.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestSummary)
#include "tst_summary.moc"
