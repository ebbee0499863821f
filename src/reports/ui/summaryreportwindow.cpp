#include "reports/ui/summaryreportwindow.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/gridconfig.h"
#include "reports/summaryreport.h"
#include "reports/ui/columnconfigdialog.h"
#include "reports/ui/reportcriteriapanel.h"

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
}

int SummaryReportWindow::Grouping() const { return qMax(0, buttons_->checkedId()); }

void SummaryReportWindow::SetGrouping(int grouping) {
  if (QAbstractButton *b = buttons_->button(grouping)) b->setChecked(true);
}

void SummaryReportWindow::SetFirstDates(const QDate &first, const QDate &today) {
  criteria_->SetStayDates(first, today);
}

ReportTable SummaryReportWindow::RunReport(const SqlCondition &condition) {
  return RunSummaryReport(Grouping(), condition);
}

bool SummaryReportWindow::OpenColumnConfig() {
  // The payment-method grouping has no configuration command.
  if (Grouping() >= kByPaymentMethod) return false;
  return ColumnConfigDialog::Execute(this, SummaryGridName(Grouping()), QStringLiteral("单据汇总"));
}
