#pragma once
// Tour shots of the login window (start-up and unlock).
void RegisterLoginScreens();
