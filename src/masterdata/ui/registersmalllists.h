#pragma once
// Registers the unit, payment method and remark lists and the staff list
// with the main window's commands.
void RegisterSmallListsScreens();
