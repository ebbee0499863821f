#include "reports/ui/detailform.h"

#include "reports/detailreport.h"
#include "reports/gridconfig.h"
#include "reports/ui/gridconfigform.h"

TForm_SS_Detail1::TForm_SS_Detail1(QWidget *parent)
    : ReportWindow(QStringLiteral("TForm_SS_Detail1"), QStringLiteral("单据明细"), parent) {}

ReportTable TForm_SS_Detail1::RunReport(const SqlCondition &condition) { return RunDetailReport(condition); }

bool TForm_SS_Detail1::OpenColumnConfig() {
  return TForm_XT_GridConfig::Execute(this, kGridDetailReport, kGridDetailReport);
}
