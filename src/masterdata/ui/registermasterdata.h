#pragma once
// Master-data screens: category windows, room and customer lists.
void RegisterMasterdataScreens();
