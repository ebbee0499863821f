#pragma once
// Registers every area's screens with the main window's command registry.
void RegisterAllScreens();
