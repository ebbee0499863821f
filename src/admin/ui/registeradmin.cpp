#include "admin/ui/registeradmin.h"

#include <QProgressBar>

#include "admin/ui/about.h"
#include "admin/ui/companydialog.h"
#include "admin/ui/datetimeselect.h"
#include "admin/ui/importprocess.h"
#include "admin/ui/myconfigdialog.h"
#include "admin/ui/myhint.h"
#include "app/ui/tourregistry.h"
#include "shell/ui/commandregistry.h"


void RegisterAdminScreens() {
  RegisterAction(QStringLiteral("公司信息"), [](QWidget *mainWindow) {
    TFrm_Company dialog(mainWindow);
    dialog.OpenedFromMenu = true;
    dialog.exec();
    return dialog.Saved;
  });
  RegisterAction(QStringLiteral("我的设置"), [](QWidget *mainWindow) {
    TForm_XT_MyConfig dialog(mainWindow);
    dialog.exec();
    return false;
  });
  RegisterAction(QStringLiteral("关于..."), [](QWidget *mainWindow) {
    TFrm_About dialog(mainWindow);
    dialog.exec();
    return false;
  });

  RegisterTourShot(QStringLiteral("60_company"), []() -> QWidget * {
    auto *w = new TFrm_Company;
    w->OpenedFromMenu = true;
    return w;
  });
  RegisterTourShot(QStringLiteral("61_myconfig"), []() -> QWidget * { return new TForm_XT_MyConfig; });
  RegisterTourShot(QStringLiteral("62_datetime_select"),
                   []() -> QWidget * { return new TForm_XT_DateTime_Select1(1); });
  RegisterTourShot(QStringLiteral("63_busy_hint"), []() -> QWidget * { return new TForm_XT_MyHint; });
  RegisterTourShot(QStringLiteral("64_progress"), []() -> QWidget * {
    auto *w = new TForm_Importprocess;
    w->ProgressBar1->setRange(0, 10);
    w->ProgressBar1->setValue(4);
    return w;
  });
  RegisterTourShot(QStringLiteral("65_about"), []() -> QWidget * { return new TFrm_About; });
}
