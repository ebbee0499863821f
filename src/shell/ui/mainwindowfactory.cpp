#include "shell/ui/mainwindowfactory.h"

#include <QMainWindow>

// Placeholder until the main window lands.
QWidget *CreateMainWindow() {
  auto *w = new QMainWindow;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->showMaximized();
  return w;
}
