#include "admin/ui/registerusers.h"

#include <QDate>

#include "admin/ui/changepwddialog.h"
#include "admin/ui/syslogform.h"
#include "admin/ui/updatelogform.h"
#include "data/sharedm.h"
#include "widgets/commandregistry.h"


void RegisterUsersScreens() {
  RegisterAction(QStringLiteral("更改登陆密码"), [](QWidget *mainWindow) {
    TForm_XT_UserChangePWD dialog(mainWindow);
    dialog.exec();
    return false;
  });

  RegisterChild(QStringLiteral("系统日志"), [] { return new TForm_XT_SysLog; });
  RegisterChild(QStringLiteral("升级日志"), [] { return new TForm_XT_UpdateLog; });
}
