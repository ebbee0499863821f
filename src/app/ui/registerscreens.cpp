/*
 * Calls each area's registration function once, in a fixed order, to fill the main window's
 * command registry. Start-up calls it after the data file has been opened and checked and before
 * the login window appears.
 */
#include "app/ui/registerscreens.h"

#include "admin/ui/registeradmin.h"
#include "admin/ui/registermaintenance.h"
#include "admin/ui/registerusers.h"
#include "app/ui/registerlogin.h"
#include "masterdata/ui/registerimport.h"
#include "masterdata/ui/registermasterdata.h"
#include "masterdata/ui/registersmalllists.h"
#include "printing/ui/registerprinting.h"
#include "receipts/ui/registerreceipts.h"
#include "reports/ui/registerreports.h"
#include "sms/ui/registersms.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
  RegisterReportsScreens();
  RegisterMasterdataScreens();
  RegisterSmallListsScreens();
  RegisterImportScreens();
  RegisterReceiptsScreens();
  RegisterLoginScreens();
  RegisterAdminScreens();
  RegisterPrintingScreens();
  RegisterUsersScreens();
  RegisterMaintenanceScreens();
  RegisterSmsScreens();
}
