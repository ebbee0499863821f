#pragma once
// The login window's commands: change operator and unlock.
void RegisterLoginScreens();
