#include "app/ui/registerscreens.h"

#include "printing/ui/registerprinting.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterPrintingScreens();
}
