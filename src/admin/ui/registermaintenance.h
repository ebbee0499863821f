#pragma once
// The database maintenance commands: clear, back up, restore, compact, repair.
void RegisterMaintenanceScreens();
