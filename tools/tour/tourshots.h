#pragma once
// The tour's screens, one registration per area. Each expects the area's
// commands to be registered already (RegisterAllScreens or the area's own
// Register…Screens), since some shots open a screen through its command.
void RegisterReportsTourShots();
void RegisterMasterdataTourShots();
void RegisterSmallListsTourShots();
void RegisterImportTourShots();
void RegisterReceiptsTourShots();
void RegisterLoginTourShots();
void RegisterAdminTourShots();
void RegisterPrintingTourShots();
void RegisterUsersTourShots();
void RegisterMaintenanceTourShots();
void RegisterSmsTourShots();

// All of the above, in the order of RegisterAllScreens.
void RegisterAllTourShots();
