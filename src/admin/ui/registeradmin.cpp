#include "admin/ui/registeradmin.h"

#include <QLabel>
#include <QProgressBar>

#include "admin/ui/about.h"
#include "admin/ui/companydialog.h"
#include "widgets/datetimeselect.h"
#include "widgets/importprocess.h"
#include "admin/ui/myconfigdialog.h"
#include "widgets/myhint.h"
#include "data/progresshook.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// The logic libraries reach the shared busy hint and progress window through
// hooks; point them at the real windows.
void InstallSharedWindows() {
  InstallMyHint();
  SetBusyHintHook([](bool visible, const QString &text) {
    if (visible)
      ShowBusyHint(text);
    else
      HideBusyHint();
  });
  ProgressHook progress;
  progress.start = [](int count) { Form_Importprocess()->Start(count); };
  progress.step = [] { Form_Importprocess()->Step(); };
  progress.text = [](const QString &text) { Form_Importprocess()->Label1->setText(text); };
  progress.finish = [] { Form_Importprocess()->Finish(); };
  SetProgressHook(progress);
}
}  // namespace

void RegisterAdminScreens() {
  InstallSharedWindows();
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
}
