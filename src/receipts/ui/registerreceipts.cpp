#include "receipts/ui/registerreceipts.h"

#include <QDateTime>
#include <QLineEdit>

#include "core/mainwindowservice.h"
#include "core/queryhooks.h"
#include "core/session.h"
#include "data/database.h"
#include "data/messages.h"
#include "printing/receiptprint.h"
#include "receipts/amounts.h"
#include "receipts/receipt.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/receiptmodifydialog.h"
#include "receipts/ui/singlelineentryframe.h"
#include "receipts/ui/systemsettingsdialog.h"
#include "widgets/commandregistry.h"

namespace {
// The receipt query modifies receipts in the modify window and copies them
// through the entry window.
void InstallQueryHooks() {
  ReceiptQueryHooks &hooks = QueryHooks();
  hooks.modifyReceipt = [](QWidget *parent, qint64 saleId, ReceiptLayout layout) {
    return ReceiptModifyDialog::Execute(parent, saleId, layout);
  };
  hooks.copyReceipt = [](qint64 saleId, ReceiptLayout layout) {
    CurrentSession().receiptToCopy.saleId = saleId;
    CurrentSession().receiptToCopy.layout = layout;
    // Receipt entry lives in the main window; without one there is nowhere to copy to.
    MainWindowService *mainWindow = CurrentMainWindowService();
    if (!mainWindow) return ShowHint(kNotAvailable);
    mainWindow->CopyReceiptToEntry(false);
  };
}
}  // namespace

void RegisterReceiptsScreens() {
  InstallQueryHooks();
  // The operator sees in the status bar which receipt a save stored.
  SetStoredReceiptNotice([](const QString &text) {
    if (MainWindowService *mainWindow = CurrentMainWindowService()) mainWindow->SetStatusText(0, text);
  });
  // Modal; the main window reloads the switches when this returns true.
  RegisterAction(QStringLiteral("系统设置"), [](QWidget *mainWindow) {
    SystemSettingsDialog form(mainWindow);
    form.exec();
    return form.saved();
  });

  // Templates that call AmtToCN write amounts in capitals with the receipts' routine.
  SetAmountCapitalsRoutine([](double amount) { return AmtToCN(amount); });
  RegisterChild(QStringLiteral("单据录入"), [] { return new ReceiptEntryWindow; });
}
