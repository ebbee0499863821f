#pragma once
// Master-data screens: category windows for now.
void RegisterMasterdataScreens();
