// The detail report: header and line fields side by side, the totals row,
// the payment-method split, the column configuration and the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/listexport.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/receiptactions.h"
#include "reports/reportcriteria.h"
#include "reports/reportfixture.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/criteriapanel.h"
#include "reports/ui/detailreportwindow.h"
#include "support/testenv.h"

namespace {

// Fixed bill date for fixture receipts. The report conditions select this day alone.
const QDate kDay(2024, 6, 10);

QStringList captions(const ReportTable &t) {
  QStringList l;
  for (const ReportColumn &c : t.columns) l << c.caption;
  return l;
}

// A field without a column gives index -1, and value() then returns an empty string.
QString cell(const ReportTable &t, int row, const QString &field) {
  return t.rows[row].cells.value(ReportColumnOf(t.columns, field));
}

// The modal dialog blocks inside the call that opens it, so this 10 ms timer waits for it. On the
// first tick that finds an active modal widget, the timer stops, schedules its own deletion and
// runs act on that widget.
QTimer *onModal(std::function<void(QWidget *)> act) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget *w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
  return timer;
}

}  // namespace

class TestDetailReport : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test: a fresh data directory, an administrator login and default settings,
  // so settings changed by one test don't carry into the next.
  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
    CurrentSettings() = SystemSettings();
  }
  void cleanup() { dir_.reset(); }

  void linesCarryTheirOwnAndTheReceiptsFields() {
    // Aggregate order is room, qty, price, amt.
    FixtureLine a{"102", 2, 80, 160};
    a.remark = "加床";
    FixtureLine b{"101", 1, 120.5, 120.5};
    // The header amount 9999 differs from every line amount, so the a.amt check below shows the
    // line's own charge.
    const qint64 id = AddFixtureSale({kDay, "D-1", "甲", "张", "李", "王", "现金", "团队", 9999}, {a, b});
    // Dated the next day, so the one-day condition leaves it out.
    AddFixtureSale({kDay.addDays(1), "D-2", "乙", "", "", "", "", "", 0}, {{"103", 1, 1, 1}});
    const ReportTable t = RunDetailReport(BillDateCondition(kDay, kDay), 0, QString());
    QCOMPARE(t.rows.size(), 3);
    // Ordered by receipt number, then room.
    QCOMPARE(cell(t, 0, "tablecode"), QString("101"));
    QCOMPARE(cell(t, 1, "tablecode"), QString("102"));
    QCOMPARE(cell(t, 1, "a.amt"), QString("160"));  // the line's charge, not the receipt's 9999
    QCOMPARE(cell(t, 1, "a.remark"), QString("加床"));
    // "a." fields carry the line's values and "b." fields the receipt header's: the same remark
    // field reads 加床 on the line and 团队 on the header.
    QCOMPARE(cell(t, 1, "b.remark"), QString("团队"));
    QCOMPARE(cell(t, 1, "billcode"), QString("D-1"));
    QCOMPARE(cell(t, 1, "companyname"), QString("甲"));
    // A row's key is the saleid of its receipt, as text.
    QCOMPARE(t.rows[0].key, QString::number(id));

    // Totals: amounts and quantities summed, the unit price and texts "-".
    const ReportRow &total = t.rows.last();
    QVERIFY(total.key.isEmpty());
    // qty is 2+1=3 and a.amt is 160+120.5=280.5. a.totalamt is 161+121.5=282.5, because the
    // fixture stores amt+1 on each line.
    QCOMPARE(cell(t, 2, "qty"), QString("3"));
    QCOMPARE(cell(t, 2, "a.amt"), QString("280.5"));
    QCOMPARE(cell(t, 2, "a.totalamt"), QString("282.5"));
    QCOMPARE(cell(t, 2, "price"), QString("-"));
    QCOMPARE(cell(t, 2, "billcode"), QString("-"));
  }

  // With no line on the day, not even a totals row is produced.
  void noLinesNoTotalsRow() { QVERIFY(RunDetailReport(BillDateCondition(kDay, kDay), 2, ",").rows.isEmpty()); }

  void splitPayment_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("parts");
    // Parts are cut at the separator. Blanks around a part are dropped, and a blank inside
    // unquoted text also ends a part. Double quotes keep blanks and separators inside one part.
    // Empty text gives no parts, while a trailing separator gives an empty last part.
    QTest::newRow("two") << "现金,微信"
                         << "," << QStringList{"现金", "微信"};
    QTest::newRow("empty") << ""
                           << "," << QStringList{};
    QTest::newRow("trailing separator") << "现金,"
                                        << "," << QStringList{"现金", ""};
    QTest::newRow("empty middle") << "现金,,微信"
                                  << "," << QStringList{"现金", "", "微信"};
    QTest::newRow("blanks skipped") << "  现金 ,  微信"
                                    << "," << QStringList{"现金", "微信"};
    QTest::newRow("blank ends a part") << "现金 微信"
                                       << "," << QStringList{"现金", "微信"};
    QTest::newRow("quoted") << "\"刷 卡,银联\",现金"
                            << "," << QStringList{"刷 卡,银联", "现金"};
    QTest::newRow("other separator") << "现金+微信+支付宝"
                                     << "+" << QStringList{"现金", "微信", "支付宝"};
  }
  void splitPayment() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, parts);
    // Only the first character of the separator text is passed.
    QCOMPARE(SplitPayment(text, separator.at(0)), parts);
  }

  void splitColumnsFollowTheSettings_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("split");
    // splitcnt sets the number of extra columns. With 6, the three payments are padded with empty
    // cells. An empty splitword gives no columns even with a count of 3. Of "/;" only the '/' is
    // used.
    QTest::newRow("0") << 0 << "/" << QStringList{};
    QTest::newRow("2") << 2 << "/" << QStringList{"现金", "微信"};
    QTest::newRow("6") << 6 << "/" << QStringList{"现金", "微信", "支付宝", "", "", ""};
    QTest::newRow("empty word") << 3 << "" << QStringList{};
    QTest::newRow("first character") << 3 << "/;" << QStringList{"现金", "微信", "支付宝"};
  }
  void splitColumnsFollowTheSettings() {
    QFETCH(int, count);
    QFETCH(QString, word);
    QFETCH(QStringList, split);
    AddFixtureSale({kDay, "P", "甲", "", "", "", "现金/微信/支付宝", "", 0}, {{"101", 1, 10, 10}});
    CurrentSettings().splitcnt = count;
    CurrentSettings().splitword = word;
    const ReportTable t = RunDetailReport(BillDateCondition(kDay, kDay));
    // The split columns are appended after the configured grid columns.
    const int configured = AppliedGridColumns(kGridDetailReport).size();
    QCOMPARE(t.columns.size(), configured + split.size());
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[0].cells.mid(configured), split);
    for (int i = 0; i < split.size(); ++i) {
      QCOMPARE(t.columns[configured + i].caption, QStringLiteral("收款方式%1").arg(i + 1));
      // Each split cell of the totals row reads "-".
      QCOMPARE(t.rows[1].cells[configured + i], QString("-"));
    }
  }

  void configuredColumnsAreApplied() {
    AddFixtureSale({kDay, "G", "甲", "", "", "", "", "", 0}, {{"101", 1, 10, 10}});
    // A colwidth of -1 drops adr from the report. colno 0 moves companyname to the front under the
    // caption 顾客.
    ExecSql("update g_config set colwidth=-1 where gridname='单据明细' and colname='adr'");
    ExecSql("update g_config set colcaption='顾客',colno=0 where gridname='单据明细' and colname='companyname'");
    const ReportTable t = RunDetailReport(BillDateCondition(kDay, kDay), 0, QString());
    QCOMPARE(t.columns.first().caption, QString("顾客"));
    QCOMPARE(t.rows[0].cells.first(), QString("甲"));
    QVERIFY(!captions(t).contains("地址"));
    QCOMPARE(ReportColumnOf(t.columns, "adr"), -1);
  }

  void textCriteriaAreLiteral() {
    // A quote in a receipt number and a % in a room are matched as plain characters. A'1 matches
    // "A'" but A1 does not, and 5% matches "5%" but 55 does not. Each query yields one line plus
    // the totals row.
    AddFixtureSale({kDay, "A'1", "甲", "", "", "", "", "", 0}, {{"5%", 1, 1, 1}});
    AddFixtureSale({kDay, "A1", "乙", "", "", "", "", "", 0}, {{"55", 1, 1, 1}});
    ReportCriteria k;
    k.billCode = {true, "A'"};
    QCOMPARE(RunDetailReport(ReportCondition(k), 0, QString()).rows.size(), 2);
    k.billCode = {};
    k.room = {true, "5%"};
    const ReportTable t = RunDetailReport(ReportCondition(k), 0, QString());
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(cell(t, 0, "billcode"), QString("A'1"));
  }

  void windowRunsSortsExportsAndConfigures() {
    // Receipts on the first of the month and today are inside the window's opening range, and the
    // one dated the day before is outside it. That gives three lines plus totals.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    CurrentSettings().splitcnt = 2;
    CurrentSettings().splitword = ",";
    AddFixtureSale({first, "M-1", "甲", "", "", "", "现金,微信", "", 0}, {{"101", 1, 50, 50}, {"102", 2, 30, 60}});
    AddFixtureSale({today, "M-2", "乙", "", "", "", "挂账", "", 0}, {{"103", 1, 5, 5}});
    AddFixtureSale({first.addDays(-1), "M-0", "丙", "", "", "", "", "", 0}, {{"104", 1, 7, 7}});
    DetailReportWindow form;
    form.resize(1100, 600);
    form.show();
    QCOMPARE(form.Model()->rowCount(), 4);
    QCOMPARE(form.findChild<QLabel *>("StatusPanel1")->text(), QString("总记录：4"));
    QCOMPARE(form.findChild<QLabel *>("StatusPanel2")->text(), QString("当前行：1"));
    const int configured = AppliedGridColumns(kGridDetailReport).size();
    QCOMPARE(form.Model()->headerData(configured, Qt::Horizontal).toString(), QString("收款方式1"));
    QCOMPARE(form.Model()->RowCells(0).mid(configured), (QStringList{"现金", "微信"}));
    // The totals row sums factamt: 50+60+5=115.
    QCOMPARE(form.Model()->RowCells(3)[ReportColumnOf(form.Model()->Columns(), "a.factamt")], QString("115"));

    // A header click sorts amounts small to large; the totals row stays last.
    const int amt = ReportColumnOf(form.Model()->Columns(), "a.amt");
    // Amounts sort as numbers: 5, 50, 60, with the totals row of 115 still last.
    form.SortByColumn(amt);
    QCOMPARE(form.Model()->index(0, amt).data().toString(), QString("5"));
    QCOMPARE(form.Model()->index(2, amt).data().toString(), QString("60"));
    QCOMPARE(form.Model()->index(3, amt).data().toString(), QString("115"));

    // 查询 with the room typed in.
    ControlNamed<QCheckBox>(&form, "CheckBox11")->setChecked(true);
    QTest::keyClicks(ControlNamed<QComboBox>(&form, "BoxGoods")->lineEdit(), "10");
    ControlNamed<QCheckBox>(&form, "CheckBox1")->setChecked(false);
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "BtnQuery"), Qt::LeftButton);
    QCOMPARE(form.Model()->rowCount(), 5);

    // Export as shown.
    ExportTable exported;
    ExportOptions o;
    // The workbook writer and file opener are replaced, so the export hands its table to the test
    // instead of writing a file. The defaults are restored right after.
    o.writeWorkbook = [&](const ExportTable &e, const QString &, QString *) {
      exported = e;
      return true;
    };
    o.open = [](const QString &) { return true; };
    const ExportOptions previous = DefaultExportOptions();
    SetDefaultExportOptions(o);
    form.ExportList();
    SetDefaultExportOptions(previous);
    QCOMPARE(exported.rowCount, 5);
    QCOMPARE(exported.captions.first(), QString("单据编号"));
    // Row 4 is the totals row, whose receipt number reads "-".
    QCOMPARE(exported.row(4).first(), QString("-"));

    // Column configuration: a new caption and a hidden column, then a rerun
    // with the same condition.
    onModal([](QWidget *w) {
      auto *grid = w->findChild<QTableWidget *>("StringGrid1");
      for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0)->text() == "单据编号") grid->item(r, 1)->setText("票号");
        if (grid->item(r, 0)->text() == "地址") grid->item(r, 2)->setText("-1");
      }
      w->findChild<QPushButton *>("BitBtn1")->click();
    });
    form.ConfigureColumns();
    QCOMPARE(form.Model()->headerData(0, Qt::Horizontal).toString(), QString("票号"));
    QCOMPARE(ReportColumnOf(form.Model()->Columns(), "adr"), -1);
    // The rerun keeps the room condition, so there are still four lines plus totals.
    QCOMPARE(form.Model()->rowCount(), 5);
  }

  void largeResultIsReadAPageAtATime() {
    // 30 lines over 3 pages of 10, amounts whose text order is not their
    // number order, and a receipt outside the dates.
    const QStringList payments = {"现金,微信", "挂账", ""};
    // Ten receipts of three lines each give 30 lines. The 301 amounts run 5 to 14, so their text
    // order ("10" before "5") differs from their number order.
    for (int i = 0; i < 10; ++i)
      AddFixtureSale({kDay, QStringLiteral("P-%1").arg(i, 2, 10, QChar('0')), "甲", "", "", "", payments[i % 3], "", 0},
                     {{"301", 1, 5, 5.0 + i}, {"302", 2, 40, 80}, {"303", 1, 300, 300}});
    AddFixtureSale({kDay.addDays(1), "Q", "乙", "", "", "", "", "", 0}, {{"101", 1, 1000, 1000}});
    const SqlCondition day = BillDateCondition(kDay, kDay);
    const ReportTable whole = RunDetailReport(day, 2, ",");
    // Pages of 10 rows. Load reads the row keys and the totals, and line cells are read only when
    // a row is asked for.
    DetailReportModel model(nullptr, 10);
    QVERIFY(model.Load(day, 2, ","));
    QCOMPARE(model.LineCount(), 30);
    QCOMPARE(model.rowCount(), 31);
    QCOMPARE(model.PagesRead(), 0);  // keys and totals only
    const int amt = ReportColumnOf(model.Columns(), "a.amt");
    // Totals of a.amt: 5 to 14 sum to 95, plus 10×80 and 10×300, making 3895.
    QCOMPARE(model.RowCells(30)[amt], QString("3895"));
    QCOMPARE(model.RowCells(30), whole.rows[30].cells);
    // The last page first, then the rest: the same cells and keys.
    QCOMPARE(model.index(29, amt).data().toString(), QString("300"));
    QCOMPARE(model.PagesRead(), 1);
    for (int r = 30; r >= 0; --r) {
      QCOMPARE(model.RowCells(r), whole.rows[r].cells);
      QCOMPARE(model.index(r, 0).data(Qt::UserRole).toString(), whole.rows[r].key);
    }
    // Walking back over every row reads each of the three pages once.
    QCOMPARE(model.PagesRead(), 3);

    // Sorted in the database: amounts as numbers, the totals row stays last.
    model.Sort(amt, false, true);
    QCOMPARE(model.RowCells(0)[amt], QString("5"));
    QCOMPARE(model.RowCells(9)[amt], QString("14"));
    QCOMPARE(model.RowCells(10)[amt], QString("80"));
    QCOMPARE(model.RowCells(29)[amt], QString("300"));
    QCOMPARE(model.RowCells(30)[amt], QString("3895"));
    // As text descending, the highest receipt number, P-09, comes first.
    model.Sort(ReportColumnOf(model.Columns(), "billcode"), true, false);
    QCOMPARE(model.RowCells(0)[ReportColumnOf(model.Columns(), "billcode")], QString("P-09"));
  }

  void pagesJoinWithoutGapsOrRepeats_data() {
    QTest::addColumn<QString>("field");  // sorted by; empty: the report order
    QTest::addColumn<bool>("asText");
    QTest::addColumn<bool>("ascending");
    QTest::newRow("report order") << "" << true << true;
    QTest::newRow("room A-Z") << "tablecode" << true << true;
    QTest::newRow("room Z-A") << "tablecode" << true << false;
    QTest::newRow("receipt Z-A") << "billcode" << true << false;
    QTest::newRow("amount large-small") << "a.amt" << false << false;
    QTest::newRow("amount small-large") << "a.amt" << false << true;
  }
  void pagesJoinWithoutGapsOrRepeats() {
    QFETCH(QString, field);
    QFETCH(bool, asText);
    QFETCH(bool, ascending);
    // 20 lines in pages of 3, keys read 2 pages at a time: runs of equal receipt numbers, rooms and
    // amounts across page ends, receipt numbers differing only in case,
    // lines without a room and lines of no receipt (no receipt number).
    int n = 0;
    auto lines = [&n](const QStringList &rooms) {
      QList<FixtureLine> l;
      for (const QString &room : rooms) {
        FixtureLine line{room, 1, 10, 10.0 * (n % 4)};
        line.remark = QStringLiteral("L%1").arg(n++);
        l << line;
      }
      return l;
    };
    AddFixtureSale({kDay, "T-1", "甲", "", "", "", "", "", 0}, lines({"201", "201", "201", "202", "-", "-"}));
    AddFixtureSale({kDay, "T-2", "乙", "", "", "", "", "", 0}, lines({"301", "301", "301", "301", "301"}));
    AddFixtureSale({kDay, "t-3", "丙", "", "", "", "", "", 0}, lines({"a1", "A1", "b1", "-"}));
    // These lines use saleid 999999, which has no header, so they carry no receipt number.
    const QStringList orphans = {"401", "-", "401", "-", "B1"};
    for (const QString &room : orphans)
      ExecSql("insert into ss_saledetail(saledetailid,saleid,tablecode,amt,remark)values(?,?,?,?,?)",
              {NextKey("ss_saledetail"), 999999, room, 10.0 * (n % 4), QStringLiteral("L%1").arg(n++)});
    // Rooms written as "-" become null, giving lines without a room.
    ExecSql("update ss_saledetail set tablecode=null where tablecode='-'");

    // Pages of 3 rows, with keys read in blocks of two pages (6 keys).
    DetailReportModel forward(nullptr, 3, 2);
    DetailReportModel backward(nullptr, 3, 2);
    for (DetailReportModel *m : {&forward, &backward}) {
      QVERIFY(m->Load(SqlCondition(), 0, QString()));
      if (!field.isEmpty()) m->Sort(ReportColumnOf(m->Columns(), field), asText, ascending);
    }
    QCOMPARE(forward.LineCount(), n);
    const int remark = ReportColumnOf(forward.Columns(), "a.remark");
    const int sorted = field.isEmpty() ? -1 : ReportColumnOf(forward.Columns(), field);
    QStringList ahead, behind;
    for (int r = 0; r < n; ++r) ahead << forward.RowCells(r).value(remark);
    for (int r = n - 1; r >= 0; --r) behind.prepend(backward.RowCells(r).value(remark));
    // Read on, each block of keys starts after the last; read backwards,
    // each is found by offset. Both give the same lines in the same order.
    QCOMPARE(forward.PagesRead(), 7);
    QCOMPARE(forward.KeyBlocksRead(), 4);
    QCOMPARE(forward.KeyBlocksReadByOffset(), 0);
    QCOMPARE(backward.KeyBlocksReadByOffset(), 3);
    QCOMPARE(ahead, behind);
    QStringList every;
    for (int i = 0; i < n; ++i) every << QStringLiteral("L%1").arg(i);
    QStringList seen = ahead;
    // Sorted copies must equal L0 to L19, so every line appears exactly once across the pages.
    std::sort(seen.begin(), seen.end());
    std::sort(every.begin(), every.end());
    QCOMPARE(seen, every);
    if (sorted < 0) {
      // Receipt number, then room; lines of no receipt first.
      QCOMPARE(ahead.mid(0, 5), (QStringList{"L16", "L18", "L15", "L17", "L19"}));
      QCOMPARE(ahead.mid(5, 6), (QStringList{"L4", "L5", "L0", "L1", "L2", "L3"}));
      return;
    }
    for (int r = 1; r < n; ++r) {
      const QString a = forward.RowCells(r - 1).value(sorted);
      const QString b = forward.RowCells(r).value(sorted);
      // Text is compared ignoring case and numbers through ReportNumber. Equal neighbours pass in
      // either direction.
      const double order = asText ? a.compare(b, Qt::CaseInsensitive) : ReportNumber(a) - ReportNumber(b);
      QVERIFY2(ascending ? order <= 0 : order >= 0, qPrintable(QStringLiteral("rows %1, %2").arg(r).arg(r + 1)));
    }
  }

  void refreshKeepsTheConditionAndEscCloses() {
    const QDate today = QDate::currentDate();
    AddFixtureSale({today, "R-1", "甲", "", "", "", "", "", 0}, {{"101", 1, 1, 1}});
    auto *form = new DetailReportWindow;
    QPointer<DetailReportWindow> alive(form);
    form->show();
    QCOMPARE(form->Model()->rowCount(), 2);
    // Criteria changed but not queried: "刷新" runs the shown condition.
    ControlNamed<QCheckBox>(form, "CheckBox4")->setChecked(true);
    ControlNamed<QLineEdit>(form, "Edit2")->setText("nothing like this");
    AddFixtureSale({today, "R-2", "乙", "", "", "", "", "", 0}, {{"102", 1, 1, 1}});
    QAction *refresh = nullptr;
    for (QAction *a : ControlNamed<QMenu>(form, "PopupMenu1")->actions())
      if (a->text() == QStringLiteral("刷新")) refresh = a;
    QVERIFY(refresh);
    QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
    refresh->trigger();
    QCOMPARE(form->Model()->rowCount(), 3);
    QTest::keyClick(ControlNamed<QTableView>(form, "ListView1"), Qt::Key_Escape);
    // Escape both closes and deletes the window, which is why it is created with new and watched
    // through a QPointer.
    QTRY_VERIFY(alive.isNull());  // closed and freed
  }

  void columnConfigurationNeedsAnAdministrator() {
    // A 收款人 operator is not an administrator, so ConfigureColumns shows only the no-right message.
    CurrentSession().operatorType = "收款人";
    MessageRecorder rec;
    DetailReportWindow form;
    form.FormShow();
    form.ConfigureColumns();
    QCOMPARE(rec.texts(), QStringList{kNoRightMessage});
  }

 private:
  // Replaced in init and released in cleanup, so each test gets its own data directory.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestDetailReport)
#include "tst_detailreport.moc"
