// Tour screens of the login area.
#include "app/ui/userlogindialog.h"
#include "app/userlogin.h"
#include "core/session.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

void RegisterLoginTourShots() {
  RegisterTourShot(QStringLiteral("01_login"), []() -> QWidget * { return new UserLoginDialog(LoginAtStart); });

  RegisterTourShot(QStringLiteral("01_login_unlock"), []() -> QWidget * {
    // The unlock window shows the operator who is logged in.
    if (CurrentSession().operatorName.isEmpty()) CurrentSession().operatorName = LoginNames().value(0);
    return new UserLoginDialog(LoginUnlock);
  });
}
