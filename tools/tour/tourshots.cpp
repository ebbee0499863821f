/*
 * Registers each area's tour shots in a fixed order, which is also the order in which the tour
 * saves them.
 */
#include "tour/tourshots.h"

void RegisterAllTourShots() {
  RegisterReportsTourShots();
  RegisterMasterdataTourShots();
  RegisterSmallListsTourShots();
  RegisterImportTourShots();
  RegisterReceiptsTourShots();
  RegisterLoginTourShots();
  RegisterAdminTourShots();
  RegisterPrintingTourShots();
  RegisterUsersTourShots();
  RegisterMaintenanceTourShots();
  RegisterSmsTourShots();
}
