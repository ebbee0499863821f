/*
 * Builds the summary window on ReportWindow's criteria panel and table view: grouping radio
 * buttons, a show-chart check box, and a splitter holding the table and the chart. Load runs the
 * base load and then redraws the chart from the table model, titled with the grouping's name.
 * RunReport and OpenColumnConfig both read the ticked grouping, so a change affects the next query
 * and the column setup.
 */
#include "reports/ui/summaryreportwindow.h"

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
#include "reports/ui/columnconfigdialog.h"
#include "reports/ui/criteriapanel.h"
#include "reports/ui/summarychart.h"

SummaryReportWindow::SummaryReportWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("TForm_SS_Total1"), QStringLiteral("单据汇总"), parent) {
  groupingBox_ = new QGroupBox(QStringLiteral("汇总类型"));
  groupingBox_->setObjectName(QStringLiteral("RadioGroup1"));
  buttons_ = new QButtonGroup(this);
  auto *grid = new QGridLayout(groupingBox_);
  const QStringList items = SummaryGroupingItems();
  for (int i = 0; i < items.size(); ++i) {
    auto *b = new QRadioButton(items[i]);
    b->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    buttons_->addButton(b, i);
    grid->addWidget(b, i / 2, i % 2);
  }
  buttons_->button(0)->setChecked(true);
  criteria_->ExtraLayout()->addWidget(groupingBox_);

  // The chart shares the table's place; the splitter lets the user weigh them.
  chart_ = new SummaryChart;
  auto *splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName(QStringLiteral("TableChartSplitter"));
  splitter->setChildrenCollapsible(false);
  // replaceWidget runs while the table is still in the layout. The splitter then adopts the table,
  // and the layout item that replaceWidget hands back is deleted.
  delete layout()->replaceWidget(ReportList(), splitter);
  splitter->addWidget(ReportList());
  splitter->addWidget(chart_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  chartToggle_ = new QCheckBox(QStringLiteral("显示图表"));
  chartToggle_->setObjectName(QStringLiteral("ChartVisible"));
  chartToggle_->setChecked(true);
  criteria_->ExtraLayout()->addWidget(chartToggle_);
  // The check box shows or hides only the chart; the table and the chart's data stay as they are.
  connect(chartToggle_, &QCheckBox::toggled, chart_, &QWidget::setVisible);
}

void SummaryReportWindow::Load(const SqlCondition &condition) {
  ReportWindow::Load(condition);
  // value() gives an empty title text for a grouping outside the item list.
  chart_->ShowData(SummaryChartFromTable(Model()->Table(), Grouping()), SummaryGroupingItems().value(Grouping()));
}

int SummaryReportWindow::Grouping() const { return qMax(0, buttons_->checkedId()); }

void SummaryReportWindow::SetGrouping(int grouping) {
  if (QAbstractButton *b = buttons_->button(grouping)) b->setChecked(true);
}

void SummaryReportWindow::SetFirstDates(const QDate &first, const QDate &today) {
  // Both the InDate and the OutDate criteria run from the first date to today.
  criteria_->SetDates(Criterion::InDate, first, today);
  criteria_->SetDates(Criterion::OutDate, first, today);
}

ReportTable SummaryReportWindow::RunReport(const SqlCondition &condition) {
  return RunSummaryReport(Grouping(), condition);
}

bool SummaryReportWindow::OpenColumnConfig() {
  // The payment-method grouping has no configuration command.
  if (Grouping() >= kByPaymentMethod) return false;
  return ColumnConfigDialog::Execute(this, SummaryGridName(Grouping()), QStringLiteral("单据汇总"));
}
