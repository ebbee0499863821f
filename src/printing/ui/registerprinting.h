#pragma once
// Registers the printing screens: print configuration and report designer.
void RegisterPrintingScreens();
