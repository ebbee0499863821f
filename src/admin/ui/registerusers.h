#pragma once
// Password, lock, change of operator and the two log windows.
void RegisterUsersScreens();
