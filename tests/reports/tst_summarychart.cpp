// The chart beside the summary report: one bar per group with its 实收金额,
// days on a time axis, redrawn by every query, hideable, saved as PNG.
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>

#include "reports/reportfixture.h"
#include "reports/summarychartdata.h"
#include "reports/summaryreport.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/criteriapanel.h"
#include "reports/ui/detailreportwindow.h"
#include "reports/ui/summarychart.h"
#include "reports/ui/summaryreportwindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"

namespace {
// Checks the summary report's chart against the table beside it. Each window test adds the same
// three fixture receipts, opens a sized, shown SummaryReportWindow and queries it, then reads the
// chart's series and axes back and compares them with the table's 实收金额 column, whose last row is
// the totals row and so gets no bar. Each test runs in a fresh TestAppDir logged in as admin, so
// tests share no data. SummaryChartFromTable is also checked without a window, and export runs
// through the chart's replaceable chooseFile hook.
const QDate kD1(2024, 3, 5);
const QDate kD2(2024, 3, 20);

// The amount is qty times price, so line("102", 2, 25.25) carries 50.5.
FixtureLine line(const QString &room, double qty, double price) {
  FixtureLine l;
  l.room = room;
  l.qty = qty;
  l.price = price;
  l.amt = qty * price;
  return l;
}

// Three receipts give by-date sums of 150.5 on kD1 (100 + 50.5), 80 on the next day and 300 on
// kD2. S3 has an empty customer and no 主管. Days are added out of order, so any day order seen in
// the chart comes from the query.
void addSales() {
  AddFixtureSale({kD2, "S2", "乙公司", "张主管", "赵会计", "王收款", "微信", "", 0}, {line("101", 3, 100)});
  AddFixtureSale({kD1, "S1", "甲公司", "张主管", "李会计", "王收款", "现金", "", 0},
                 {line("101", 1, 100), line("102", 2, 25.25)});
  AddFixtureSale({kD1.addDays(1), "S3", "", "", "李会计", "", "现金", "", 0}, {line("103", 1, 80)});
}

// Bars the chart draws: bar-set values, or the heights of the day outline.
QList<double> drawnValues(const SummaryChart &chart) {
  QList<double> values;
  for (QAbstractSeries *s : chart.Chart()->series()) {
    if (auto *bars = qobject_cast<QBarSeries *>(s))
      for (QBarSet *set : bars->barSets())
        for (int i = 0; i < set->count(); ++i) values << set->at(i);
    if (auto *area = qobject_cast<QAreaSeries *>(s)) {
      const QList<QPointF> points = area->upperSeries()->points();
      // Each day's outline is read as four points with the height at the second, so indices 1, 5,
      // 9, … give one height per day.
      for (int i = 1; i < points.size(); i += 4) values << points[i].y();
    }
  }
  return values;
}

// 实收金额 of the group rows as the table shows them (totals row last).
QList<double> tableValues(const ReportTable &table) {
  const int fact = ReportColumnOf(table.columns, "by_factamt");
  QList<double> values;
  // r + 1 < size leaves out the final totals row; an empty table yields an empty list.
  for (int r = 0; r + 1 < table.rows.size(); ++r) values << ReportNumber(table.rows[r].cells[fact]);
  return values;
}

SummaryChart *chartOf(SummaryReportWindow &form) {
  return form.findChild<SummaryChart *>(QStringLiteral("SummaryChart"));
}

void queryAll(SummaryReportWindow &form, int grouping) {
  form.SetGrouping(grouping);
  // With every criterion unticked, the query covers all sales.
  form.findChild<CriteriaPanel *>()->TickAll(false);
  form.QueryClick();
}
}  // namespace

class TestSummaryChart : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
  }
  void cleanup() { dir_.reset(); }

  void oneBarPerSummaryRow_data() {
    QTest::addColumn<int>("grouping");
    const QStringList items = SummaryGroupingItems();
    // One data row per grouping item, named by its text, passing the item's index.
    for (int g = 0; g < items.size(); ++g) QTest::newRow(qPrintable(items[g])) << g;
  }
  void oneBarPerSummaryRow() {
    QFETCH(int, grouping);
    addSales();
    SummaryReportWindow form;
    form.resize(1100, 720);
    form.show();
    queryAll(form, grouping);
    const ReportTable &table = form.Model()->Table();
    // At least two groups plus the totals row, so the comparison has bars to check.
    QVERIFY(table.rows.size() >= 3);
    QCOMPARE(chartOf(form)->BarCount(), int(table.rows.size()) - 1);
    QList<double> drawn = drawnValues(*chartOf(form));
    QList<double> shown = tableValues(table);
    // The by-date order is pinned by the literal list. The table's row order may differ, so both
    // lists are sorted before the shared compare at the end.
    if (grouping == kByDate) {
      // Days in order, at their distance on a time axis.
      auto *x = qobject_cast<QDateTimeAxis *>(chartOf(form)->Chart()->axes(Qt::Horizontal).value(0));
      QVERIFY(x);
      // The time axis reaches past the first and last day.
      QVERIFY(x->min().date() < kD1 && x->max().date() > kD2);
      QCOMPARE(drawn, (QList<double>{150.5, 80, 300}));
      std::sort(shown.begin(), shown.end());
      std::sort(drawn.begin(), drawn.end());
    } else {
      auto *x = qobject_cast<QBarCategoryAxis *>(chartOf(form)->Chart()->axes(Qt::Horizontal).value(0));
      QVERIFY(x);
      // A category axis holds one label per bar.
      QCOMPARE(x->count(), chartOf(form)->BarCount());
    }
    QCOMPARE(drawn, shown);
    QVERIFY(chartOf(form)->Chart()->title().startsWith(SummaryGroupingItems()[grouping]));
  }

  void chartFollowsEveryQueryAndCanBeHidden() {
    addSales();
    SummaryReportWindow form;
    form.resize(1100, 720);
    form.show();
    queryAll(form, kByCustomer);
    // 甲公司, 乙公司 and the empty customer make three groups.
    QCOMPARE(chartOf(form)->BarCount(), 3);
    // The empty customer name has a label of its own.
    auto *x = qobject_cast<QBarCategoryAxis *>(chartOf(form)->Chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(x->categories().contains(QStringLiteral("（空）")));

    // With the criterion ticked and "乙" as its text, only S2 matches, leaving one bar of 300.
    ControlNamed<QCheckBox>(&form, "CheckBox6")->setChecked(true);
    ControlNamed<QComboBox>(&form, "Edit1")->setEditText(QStringLiteral("乙"));
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "BtnQuery"), Qt::LeftButton);
    QCOMPARE(chartOf(form)->BarCount(), 1);
    QCOMPARE(drawnValues(*chartOf(form)), QList<double>{300});

    ControlNamed<QComboBox>(&form, "Edit1")->setEditText(QStringLiteral("无此客户"));
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "BtnQuery"), Qt::LeftButton);
    // When no row matches, the chart has no bars. It shows a non-empty note and disables export.
    QCOMPARE(chartOf(form)->BarCount(), 0);
    QVERIFY(!chartOf(form)->findChild<QLabel *>(QStringLiteral("SummaryChartNote"))->text().isEmpty());
    QVERIFY(!chartOf(form)->findChild<QPushButton *>(QStringLiteral("BtnChartExport"))->isEnabled());

    QVERIFY(chartOf(form)->isVisible());
    // The click lands 6 pixels in, at mid-height, so it hits the box itself rather than its label.
    QTest::mouseClick(ControlNamed<QCheckBox>(&form, "ChartVisible"), Qt::LeftButton, {},
                      QPoint(6, ControlNamed<QCheckBox>(&form, "ChartVisible")->height() / 2));
    QVERIFY(!chartOf(form)->isVisible());
    ControlNamed<QCheckBox>(&form, "ChartVisible")->setChecked(true);
    QVERIFY(chartOf(form)->isVisible());

    // The detail report stays a table only.
    DetailReportWindow detail;
    // The detail window contains no SummaryChart.
    QVERIFY(!detail.findChild<SummaryChart *>());
  }

  void withoutTheAmountColumnTheChartSaysWhy() {
    ReportTable table;
    // The table has by_amt but no by_factamt column, so no bars are made and the problem text
    // names 实收金额.
    table.Reset({{"billdate", "日期", 80, false, false}, {"by_amt", "金额", 80, true, true}});
    table.AddRow({"2024-03-05", "10"}, "2024-03-05");
    table.AddTotalsRow();
    const SummaryChartData data = SummaryChartFromTable(table, kByDate);
    QVERIFY(data.bars.isEmpty());
    QVERIFY(data.problem.contains(QStringLiteral("实收金额")));
  }

  void exportsThePictureAsPng() {
    addSales();
    SummaryReportWindow form;
    form.resize(1100, 720);
    form.show();
    queryAll(form, kByRoom);
    QTemporaryDir out;
    MessageRecorder rec;
    QString suggested;
    // The hook records the suggested name and returns a path without an extension. The file then
    // found is 汇总图.png, so export adds the .png.
    chartOf(form)->chooseFile = [&](QWidget *, const QString &s) {
      suggested = s;
      return out.filePath(QStringLiteral("汇总图"));
    };
    QTest::mouseClick(chartOf(form)->findChild<QPushButton *>(QStringLiteral("BtnChartExport")), Qt::LeftButton);
    QVERIFY(suggested.endsWith(QStringLiteral(".png")));
    const QImage saved(out.filePath(QStringLiteral("汇总图.png")));
    QVERIFY(!saved.isNull());
    // The saved picture has the chart view's size.
    QCOMPARE(saved.size(), chartOf(form)->View()->size());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().startsWith(QStringLiteral("图片已保存")));

    // A folder that does not exist: the reason is told, nothing claims success.
    rec.clear();
    // The folder 无 does not exist under out. The export gives a single failure message and leaves
    // no file.
    chartOf(form)->chooseFile = [&](QWidget *, const QString &) { return out.filePath(QStringLiteral("无/图.png")); };
    chartOf(form)->ExportPicture();
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().startsWith(QStringLiteral("导出图片失败！")));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("无/图.png"))));
  }

 private:
  // Replaced in init and released in cleanup, so each test gets its own app directory.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestSummaryChart)
#include "tst_summarychart.moc"
