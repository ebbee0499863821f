#include "shell/ui/mainwindowfactory.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/ui/mainwindow.h"

QWidget *CreateMainWindow() {
  auto *w = new MainWindow;
  w->setAttribute(Qt::WA_DeleteOnClose);
  // Without a window manager (kiosk sessions, virtual displays) "maximised"
  // is only a wish; start with the whole work area so it looks the same.
  if (QScreen *screen = QGuiApplication::primaryScreen()) w->setGeometry(screen->availableGeometry());
  w->showMaximized();
  return w;
}
