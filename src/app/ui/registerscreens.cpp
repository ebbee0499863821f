#include "app/ui/registerscreens.h"

#include "masterdata/ui/registermasterdata.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterMasterdataScreens();
}
