#include "shell/ui/mainwindowfactory.h"

#include "shell/ui/mainwindow.h"

QWidget *CreateMainWindow() {
  auto *w = new TForm_Main;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->showMaximized();
  return w;
}
