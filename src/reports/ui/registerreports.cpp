#include "reports/ui/registerreports.h"

#include "app/ui/tourregistry.h"
#include "reports/gridconfig.h"
#include "reports/ui/gridconfigform.h"
#include "shell/ui/commandregistry.h"

void RegisterReportsScreens() {
  // The entry frames read their columns when they open, so the main window
  // has nothing to reload after a change.
  RegisterAction(QStringLiteral("表格列配置"), [](QWidget *mainWindow) {
    TForm_XT_GridConfig::Execute(mainWindow, kGridEntryLines, QStringLiteral("单据录入"));
    return false;
  });

  RegisterTourShot(QStringLiteral("43_grid_config"), [] {
    auto *form = new TForm_XT_GridConfig;
    form->SetGridName(kGridEntryLines);
    form->SetTitlePrefix(QStringLiteral("单据录入"));
    form->FormShow();
    return form;
  });
}
