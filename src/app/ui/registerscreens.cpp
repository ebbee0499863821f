#include "app/ui/registerscreens.h"

#include "admin/ui/registeradmin.h"
#include "app/ui/registerlogin.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterLoginScreens();
  RegisterAdminScreens();
}
