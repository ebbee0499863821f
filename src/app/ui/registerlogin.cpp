#include "app/ui/registerlogin.h"

#include "app/ui/userlogindialog.h"
#include "app/userlogin.h"
#include "core/session.h"
#include "widgets/commandregistry.h"

void RegisterLoginScreens() {
  // The main window stops LockTM around these two and afterwards reloads the
  // settings and shows the (new) operator in its status bar.
  RegisterAction(QStringLiteral("更换操作员"),
                 [](QWidget *mainWindow) { return ShowLoginDialog(LoginChangeOperator, mainWindow); });
  RegisterAction(QStringLiteral("离开锁定"),
                 [](QWidget *mainWindow) { return ShowLoginDialog(LoginUnlock, mainWindow); });
}
