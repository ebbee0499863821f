#include "app/ui/bringtofront.h"

#include <QApplication>
#include <QWidget>

namespace {
QWidget *frontWindow() {
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  QWidget *candidate = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() && !w->isMinimized()) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    // The main window (no parent, an ordinary window) wins over tool windows.
    if (type == Qt::Window) return w;
    if (!candidate) candidate = w;
  }
  return candidate;
}
}  // namespace

void BringProgramToFront() {
  QWidget *w = frontWindow();
  if (!w) return;
  // A dialog comes forward together with its minimised owner.
  if (QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr; owner && owner->isMinimized()) {
    owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    owner->show();
  }
  if (w->isMinimized()) w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w->show();
  w->raise();
  w->activateWindow();
}
