/*
 * Registers the password change as a modal dialog action and the two log windows as child screens,
 * each built by a factory lambda that returns a new window.
 */
#include "admin/ui/registerusers.h"

#include <QDate>

#include "admin/ui/changepassworddialog.h"
#include "admin/ui/releasehistorywindow.h"
#include "admin/ui/systemlogwindow.h"
#include "data/database.h"
#include "widgets/commandregistry.h"

void RegisterUsersScreens() {
  RegisterAction(QStringLiteral("更改登陆密码"), [](QWidget *mainWindow) {
    ChangePasswordDialog dialog(mainWindow);
    dialog.exec();
    return false;
  });

  RegisterChild(QStringLiteral("系统日志"), [] { return new SystemLogWindow; });
  RegisterChild(QStringLiteral("升级日志"), [] { return new ReleaseHistoryWindow; });
}
