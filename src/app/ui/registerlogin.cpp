#include "app/ui/registerlogin.h"

#include "app/runtime.h"
#include "app/ui/tourregistry.h"
#include "app/ui/userlogindialog.h"
#include "app/userlogin.h"

void RegisterLoginScreens() {
  RegisterTourShot(QStringLiteral("01_login"),
                   []() -> QWidget * { return new TForm_XT_UserLogin(LoginAtStart); });
  RegisterTourShot(QStringLiteral("01_login_unlock"), []() -> QWidget * {
    // The unlock window shows the operator who is logged in.
    if (OpName.isEmpty()) OpName = LoginNames().value(0);
    return new TForm_XT_UserLogin(LoginUnlock);
  });
}
