#pragma once
// Registers the query and report screens with the main window.
void RegisterReportsScreens();
