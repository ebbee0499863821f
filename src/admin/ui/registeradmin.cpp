/*
 * Registers four menu actions that each run a modal dialog, after first pointing the shared
 * busy-hint and progress hooks at the real windows. Each action returns a bool; only 公司信息 returns
 * something other than false, namely the company dialog's Saved flag.
 */
#include "admin/ui/registeradmin.h"

#include <QLabel>
#include <QProgressBar>

#include "admin/ui/aboutdialog.h"
#include "admin/ui/companydialog.h"
#include "admin/ui/databaseconnectiondialog.h"
#include "admin/ui/personalsettingsdialog.h"
#include "core/session.h"
#include "data/progresshook.h"
#include "widgets/batchprogresswindow.h"
#include "widgets/busyhint.h"
#include "widgets/busyhintwindow.h"
#include "widgets/commandregistry.h"
#include "widgets/datetimepickerdialog.h"

namespace {
// The logic libraries reach the shared busy hint and progress window through
// hooks; point them at the real windows.
void InstallSharedWindows() {
  InstallBusyHintWindow();
  // The hook maps visible=true to ShowBusyHint with the text, and false to HideBusyHint.
  SetBusyHintHook([](bool visible, const QString &text) {
    if (visible)
      ShowBusyHint(text);
    else
      HideBusyHint();
  });
  // Each progress callback forwards to the single batch progress window: start with a count, one
  // step per item, message text, then finish.
  ProgressHook progress;
  progress.start = [](int count) { TheBatchProgressWindow()->Start(count); };
  progress.step = [] { TheBatchProgressWindow()->Step(); };
  progress.text = [](const QString &text) { TheBatchProgressWindow()->SetMessage(text); };
  progress.finish = [] { TheBatchProgressWindow()->Finish(); };
  SetProgressHook(progress);
}
}  // namespace

void RegisterAdminScreens() {
  InstallSharedWindows();
  RegisterAction(QStringLiteral("公司信息"), [](QWidget *mainWindow) {
    CompanyDialog dialog(mainWindow);
    dialog.OpenedFromMenu = true;
    dialog.exec();
    return dialog.Saved;
  });
  RegisterAction(QStringLiteral("数据库连接"), [](QWidget *mainWindow) {
    // The connection dialog is given the config.ini path that AppFile returns.
    DatabaseConnectionDialog dialog(AppFile(QStringLiteral("config.ini")), mainWindow);
    dialog.exec();
    return false;
  });
  RegisterAction(QStringLiteral("我的设置"), [](QWidget *mainWindow) {
    PersonalSettingsDialog dialog(mainWindow);
    dialog.exec();
    return false;
  });
  RegisterAction(QStringLiteral("关于..."), [](QWidget *mainWindow) {
    AboutDialog dialog(mainWindow);
    dialog.exec();
    return false;
  });
}
