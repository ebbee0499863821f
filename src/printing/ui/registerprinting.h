#pragma once
// Registers the printing screens: report preview and designer tour shots.
void RegisterPrintingScreens();
