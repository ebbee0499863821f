#pragma once
#include <QApplication>
#include <QString>

// The program's start-up: formats, program directory, single instance, data
// file, login, main window and the message loop. Returns the exit code.
int RunProgram(QApplication &app);

// Where start-up looks; the defaults are the program's own. Tests point them
// at a temporary folder and keep their own message recorder.
struct StartupOptions {
  QString appDir;      // empty: the executable's directory
  QString lockFolder;  // empty: the user's runtime (or temporary) folder
  bool installMessageBoxes = true;
};
int RunProgram(QApplication &app, const StartupOptions &options);
