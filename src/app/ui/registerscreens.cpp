#include "app/ui/registerscreens.h"

#include "receipts/ui/registerreceipts.h"
#include "reports/ui/registerreports.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterReportsScreens();
  RegisterReceiptsScreens();
}
