#include "receipts/ui/registerreceipts.h"

#include "app/ui/tourregistry.h"
#include "receipts/ui/billconfigform.h"
#include "shell/ui/commandregistry.h"

void RegisterReceiptsScreens() {
  // Modal; the main window reloads the switches when this returns true.
  RegisterAction(QStringLiteral("系统设置"), [](QWidget *mainWindow) {
    TForm_XT_Billconfig form(mainWindow);
    form.exec();
    return form.saved();
  });
  RegisterTourShot(QStringLiteral("21_billconfig_switches"), [] { return new TForm_XT_Billconfig; });
  RegisterTourShot(QStringLiteral("21_billconfig_rules"), [] {
    auto *form = new TForm_XT_Billconfig;
    form->showRulesTab();
    return form;
  });
}
