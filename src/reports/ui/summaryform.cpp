/*
 * Builds the summary window: one radio button per grouping in the criteria panel, and a vertical
 * splitter that puts the chart below the report table. Load first lets ReportWindow fill the table
 * model, then turns that table into chart bars for the same grouping, so the chart follows the
 * last run. The ticked grouping picks both the report query and the column configuration.
 */
#include "reports/ui/summaryform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "data/gridconfig.h"
#include "reports/summarychartdata.h"
#include "reports/summaryreport.h"
#include "reports/ui/gridconfigform.h"
#include "reports/ui/reportcriteriapanel.h"
#include "reports/ui/summarychart.h"

TForm_SS_Total1::TForm_SS_Total1(QWidget *parent)
    : ReportWindow(QStringLiteral("TForm_SS_Total1"), QStringLiteral("单据汇总"), parent) {
  RadioGroup1 = new QGroupBox(QStringLiteral("汇总类型"));
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  buttons_ = new QButtonGroup(this);
  auto *grid = new QGridLayout(RadioGroup1);
  const QStringList items = SummaryGroupingItems();
  // Buttons fill a two-column grid in order, so item 3 lands in row 1, column 1.
  for (int i = 0; i < items.size(); ++i) {
    auto *b = new QRadioButton(items[i]);
    b->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    buttons_->addButton(b, i);
    grid->addWidget(b, i / 2, i % 2);
  }
  buttons_->button(0)->setChecked(true);
  Panel->ExtraLayout()->addWidget(RadioGroup1);

  // The chart shares the table's place; the splitter lets the user weigh them.
  Chart = new SummaryChart;
  auto *splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName(QStringLiteral("TableChartSplitter"));
  splitter->setChildrenCollapsible(false);
  // The splitter takes the table's place in the window layout before the table moves into it. The
  // layout item handed back is no longer used and is deleted.
  delete layout()->replaceWidget(ListView1, splitter);
  splitter->addWidget(ListView1);
  splitter->addWidget(Chart);
  // Stretch 3 to 2 gives the table about three fifths of the height.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  ChartVisible = new QCheckBox(QStringLiteral("显示图表"));
  ChartVisible->setObjectName(QStringLiteral("ChartVisible"));
  ChartVisible->setChecked(true);
  Panel->ExtraLayout()->addWidget(ChartVisible);
  connect(ChartVisible, &QCheckBox::toggled, Chart, &QWidget::setVisible);
}

void TForm_SS_Total1::Load(const SqlCondition &condition) {
  ReportWindow::Load(condition);
  Chart->ShowData(SummaryChartFromTable(Model()->Table(), Grouping()), SummaryGroupingItems().value(Grouping()));
}

// checkedId is -1 when no button is ticked, and the grouping then falls back to 0.
int TForm_SS_Total1::Grouping() const { return qMax(0, buttons_->checkedId()); }

void TForm_SS_Total1::SetGrouping(int grouping) {
  if (QAbstractButton *b = buttons_->button(grouping)) b->setChecked(true);
}

void TForm_SS_Total1::SetFirstDates(const QDate &first, const QDate &today) {
  Panel->DateTimePicker3->setDate(first);
  Panel->DateTimePicker5->setDate(first);
  Panel->DateTimePicker4->setDate(today);
  Panel->DateTimePicker6->setDate(today);
}

ReportTable TForm_SS_Total1::RunReport(const SqlCondition &condition) {
  return RunSummaryReport(Grouping(), condition);
}

bool TForm_SS_Total1::OpenColumnConfig() {
  // The payment-method grouping has no configuration command.
  if (Grouping() >= kByPaymentMethod) return false;
  return TForm_XT_GridConfig::Execute(this, SummaryGridName(Grouping()), QStringLiteral("单据汇总"));
}
