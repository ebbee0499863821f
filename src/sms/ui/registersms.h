#pragma once
// The SMS commands of the main window and the receipt query's SMS hooks.
void RegisterSmsScreens();
