#include "app/ui/registerscreens.h"

#include "receipts/ui/registerreceipts.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterReceiptsScreens();
}
