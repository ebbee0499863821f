#pragma once
// Routes the program's messages (data/messages.h) to real message boxes.
void InstallMessageBoxes();
