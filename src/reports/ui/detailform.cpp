/*
 * Sets up the detail report window over a DetailReportModel with two row colours, passes load
 * conditions to the model, and opens the grid configuration dialog for the detail-report grid.
 */
#include "reports/ui/detailform.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "reports/detailreportmodel.h"
#include "data/gridconfig.h"
#include "reports/ui/gridconfigform.h"

TForm_SS_Detail1::TForm_SS_Detail1(QWidget *parent)
    : ReportWindow(QStringLiteral("TForm_SS_Detail1"), QStringLiteral("单据明细"), parent) {
  detail_ = new DetailReportModel(this);
  detail_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(0xC0, 0xDC, 0xC0));
  UseModel(detail_);
}

void TForm_SS_Detail1::Load(const SqlCondition &condition) { detail_->Load(condition); }

bool TForm_SS_Detail1::OpenColumnConfig() {
  return TForm_XT_GridConfig::Execute(this, kGridDetailReport, kGridDetailReport);
}
