#pragma once
// Screens of the receipts area for the main window's commands.
void RegisterReceiptsScreens();
