#include "reports/ui/registerreports.h"

#include <QApplication>
#include <QTableView>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>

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
#include "widgets/commandregistry.h"

namespace {
// The receipt query prints through PrintBill; a printed receipt may queue
// its SMS.
void InstallPrintingHooks() {
  ReceiptQueryHooks &hooks = QueryHooks();
  // A receipt that was really printed (its counter went up) queues its SMS
  // when the send type asks for one after printing.
  hooks.printBill = [](qint64 saleId, const QString &billCode, int styleId) {
    const int before = ReceiptPrintCount(saleId);
    PrintBill(false, saleId, billCode, styleId, 1, QApplication::activeWindow());
    if (CurrentSmsSettings().sendMoment == SmsSendMoment::AfterPrint && ReceiptPrintCount(saleId) > before)
      QueueReceiptSms(saleId, billCode);
  };
  hooks.printBillsContinuous = [](const QList<ReceiptRef> &receipts, int styleId) {
    QList<BillToPrint> bills;
    for (const ReceiptRef &r : receipts) bills.append({r.saleId, r.billCode});
    PrintBillsContinuous(
        bills, styleId,
        [&bills](int index) {
          if (CurrentSmsSettings().sendMoment == SmsSendMoment::AfterPrint)
            QueueReceiptSms(bills[index].saleid, bills[index].billcode);
        },
        QApplication::activeWindow());
  };
  hooks.printBlankForms = [](QWidget *parent) {
    BlankReceiptPrintDialog dialog(parent);
    dialog.exec();
  };
}
}  // namespace

void RegisterReportsScreens() {
  InstallPrintingHooks();
  // The entry frames read their columns when they open, so the main window
  // has nothing to reload after a change.
  RegisterAction(QStringLiteral("表格列配置"), [](QWidget *mainWindow) {
    ColumnConfigDialog::Execute(mainWindow, kGridEntryLines, QStringLiteral("单据录入"));
    return false;
  });

  RegisterChild(QStringLiteral("单据查询"), [] { return new ReceiptQueryWindow; });

  RegisterChild(QStringLiteral("单据汇总"), [] { return new SummaryReportWindow; });
  RegisterChild(QStringLiteral("单据明细"), [] { return new DetailReportWindow; });
}
