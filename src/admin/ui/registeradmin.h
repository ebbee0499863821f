#pragma once
// Company information, personal settings, About and the shared small windows.
void RegisterAdminScreens();
