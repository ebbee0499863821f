/*
 * Sets up the detail report window. The window owns a DetailReportModel, which gets the palette's
 * tooltip colour and a fixed RGB colour as row colours before UseModel. Load hands each condition
 * to the model, and OpenColumnConfig reports whether the column dialog saved or restored.
 */
#include "reports/ui/detailreportwindow.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "data/gridconfig.h"
#include "reports/detailreportmodel.h"
#include "reports/ui/columnconfigdialog.h"

DetailReportWindow::DetailReportWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("TForm_SS_Detail1"), QStringLiteral("单据明细"), parent) {
  detail_ = new DetailReportModel(this);
  detail_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(0xC0, 0xDC, 0xC0));
  UseModel(detail_);
}

void DetailReportWindow::Load(const SqlCondition &condition) { detail_->Load(condition); }

bool DetailReportWindow::OpenColumnConfig() {
  return ColumnConfigDialog::Execute(this, kGridDetailReport, kGridDetailReport);
}
