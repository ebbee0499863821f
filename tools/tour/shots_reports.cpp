// Tour screens of the reports area.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>

#include "core/queryhooks.h"
#include "data/gridconfig.h"
#include "data/listexport.h"
#include "printing/ui/printbill.h"
#include "printing/ui/printconfig.h"
#include "receipts/entrylists.h"
#include "reports/summaryreport.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/columnconfigdialog.h"
#include "reports/ui/criteriapanel.h"
#include "reports/ui/detailreportwindow.h"
#include "reports/ui/receiptquerywindow.h"
#include "reports/ui/summaryreportwindow.h"
#include "reports/ui/workbookpreview.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "tour/querytoursample.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
QWidget *advancedQuerySample() {
  auto *form = new AdvancedQueryDialog;
  form->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(QDate(QDate::currentDate().year(), 1, 1));
  form->findChild<QCheckBox *>(QStringLiteral("CheckBox6"))->setChecked(true);  // 客户名称
  form->findChild<QComboBox *>(QStringLiteral("Edit1"))->setEditText(QStringLiteral("杭州西湖贸易有限公司"));
  form->findChild<QCheckBox *>(QStringLiteral("CheckBox14"))->setChecked(true);  // 入住房号
  form->findChild<QComboBox *>(QStringLiteral("BoxGoods"))->setEditText(QStringLiteral("301"));
  return form;
}

// "导出Excel" of the receipt query over all receipts; the workbook it wrote,
// read back, instead of the spreadsheet program it would open.
QWidget *exportedWorkbookSample() {
  AddTourSampleReceipts();
  ReceiptQueryWindow form;
  form.resize(1100, 640);
  form.FormShow();
  auto *range = form.findChild<QComboBox *>(QStringLiteral("ComboBox2"));
  range->setCurrentIndex(int(QueryRange::All));
  emit range->activated(int(QueryRange::All));
  const ExportOptions previous = DefaultExportOptions();
  ExportOptions capture = previous;
  QString written;
  capture.open = [&written](const QString &path) {
    written = path;
    return true;
  };
  SetDefaultExportOptions(capture);
  form.ExportList();
  SetDefaultExportOptions(previous);
  return NewWorkbookPreview(written, 8);
}
}  // namespace

void RegisterReportsTourShots() {
  RegisterTourShot(QStringLiteral("41_receipt_query"), [] {
    AddTourSampleReceipts();
    auto *form = new ReceiptQueryWindow;
    form->resize(1100, 640);
    form->FormShow();
    // The sample receipts lie on earlier days: show all of them with the
    // first one's lines below.
    auto *range = form->findChild<QComboBox *>(QStringLiteral("ComboBox2"));
    range->setCurrentText(QStringLiteral("全部业务"));
    emit range->activated(range->currentIndex());
    form->findChild<QTableView *>(QStringLiteral("ListView1"))->selectRow(0);
    return form;
  });

  RegisterTourShot(QStringLiteral("42_advanced_query"), advancedQuerySample);

  RegisterTourShot(QStringLiteral("44_export_workbook"), exportedWorkbookSample);

  // The sample receipts lie on earlier days of the month or before: both
  // reports are shown over all dates.
  RegisterTourShot(QStringLiteral("45_summary_report"), [] {
    AddTourSampleReceipts();
    auto *form = new SummaryReportWindow;
    form->resize(1100, 640);
    form->FormShow();
    form->SetGrouping(kByCustomer);
    form->findChild<QPushButton *>(QStringLiteral("BtnNone"))->click();  // 全清
    form->QueryClick();
    return form;
  });

  // By day the chart stands on a time axis: days without receipts are gaps.
  RegisterTourShot(QStringLiteral("45_summary_report_by_date"), [] {
    AddTourSampleReceipts();
    auto *form = new SummaryReportWindow;
    form->resize(1100, 640);
    form->FormShow();
    form->SetGrouping(kByDate);
    form->findChild<QPushButton *>(QStringLiteral("BtnNone"))->click();  // 全清
    form->QueryClick();
    return form;
  });

  RegisterTourShot(QStringLiteral("46_detail_report"), [] {
    AddTourSampleReceipts();
    auto *form = new DetailReportWindow;
    form->resize(1100, 640);
    form->FormShow();
    form->findChild<QPushButton *>(QStringLiteral("BtnNone"))->click();  // 全清
    form->QueryClick();
    return form;
  });

  RegisterTourShot(QStringLiteral("43_grid_config"), [] {
    auto *form = new ColumnConfigDialog;
    form->SetGridName(kGridEntryLines);
    form->SetTitlePrefix(QStringLiteral("单据录入"));
    form->FormShow();
    return form;
  });
}
