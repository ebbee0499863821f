#pragma once
#include <QApplication>

// The program's start-up: formats, program directory, single instance, data
// file, login, main window and the message loop. Returns the exit code.
int RunProgram(QApplication &app);
