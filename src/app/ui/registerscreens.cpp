#include "app/ui/registerscreens.h"

#include "admin/ui/registeradmin.h"
#include "app/ui/registerlogin.h"
#include "masterdata/ui/registermasterdata.h"
#include "printing/ui/registerprinting.h"
#include "receipts/ui/registerreceipts.h"
#include "reports/ui/registerreports.h"
#include "sms/ui/registersms.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterReportsScreens();
  RegisterMasterdataScreens();
  RegisterReceiptsScreens();
  RegisterLoginScreens();
  RegisterAdminScreens();
  RegisterPrintingScreens();
  RegisterSmsScreens();
}
