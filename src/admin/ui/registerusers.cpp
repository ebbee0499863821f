#include "admin/ui/registerusers.h"

#include <QDate>

#include "admin/ui/changepwddialog.h"
#include "admin/ui/syslogform.h"
#include "admin/ui/updatelogform.h"
#include "app/ui/tourregistry.h"
#include "app/ui/userlogindialog.h"
#include "data/sharedm.h"
#include "shell/ui/commandregistry.h"

namespace {
// A few log lines of today for the tour's system log.
void addTourLogLines() {
  try {
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString first = QStringLiteral("SJ") + day + QStringLiteral("-0001");
    const QString second = QStringLiteral("SJ") + day + QStringLiteral("-0002");
    Transaction t;
    WriteLog(QStringLiteral("【新增】单据"), first, 1, 1);
    WriteLog(QStringLiteral("【打印】单据"), first, 1, 1);
    WriteLog(QStringLiteral("【修改】单据"), first, 1, 1);
    WriteLog(QStringLiteral("【新增】单据"), second, 2, 1);
    t.Commit();
  } catch (const DbError &) {
  }
}
}  // namespace

void RegisterUsersScreens() {
  RegisterAction(QStringLiteral("更改登陆密码"), [](QWidget *mainWindow) {
    TForm_XT_UserChangePWD dialog(mainWindow);
    dialog.exec();
    return false;
  });
  // The main window stops LockTM around these two and afterwards reloads the
  // settings and shows the (new) operator in its status bar.
  RegisterAction(QStringLiteral("更换操作员"),
                 [](QWidget *mainWindow) { return ShowLoginDialog(LoginChangeOperator, mainWindow); });
  RegisterAction(QStringLiteral("离开锁定"),
                 [](QWidget *mainWindow) { return ShowLoginDialog(LoginUnlock, mainWindow); });

  RegisterChild(QStringLiteral("系统日志"), [] { return new TForm_XT_SysLog; });
  RegisterChild(QStringLiteral("升级日志"), [] { return new TForm_XT_UpdateLog; });

  RegisterTourShot(QStringLiteral("66_change_password"), []() -> QWidget * { return new TForm_XT_UserChangePWD; });
  RegisterTourShot(QStringLiteral("67_system_log"), []() -> QWidget * {
    addTourLogLines();
    auto *form = new TForm_XT_SysLog;
    form->resize(1000, 600);
    form->FormShow();
    return form;
  });
  RegisterTourShot(QStringLiteral("68_release_history"), []() -> QWidget * {
    auto *form = new TForm_XT_UpdateLog;
    form->resize(1000, 600);
    return form;
  });
}
