#include "printing/ui/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Room for a title bar and borders before the window is shown and its
// frame is known.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

}  // namespace

void FitToScreen(QWidget *window, const QSize &preferred) {
  QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    window->resize(preferred);
    return;
  }
  const QRect area = screen->availableGeometry();
  const QSize size(qMin(preferred.width(), area.width() - kFrameWidth),
                   qMin(preferred.height(), area.height() - kFrameHeight));
  window->setMinimumSize(window->minimumSize().boundedTo(size));
  window->resize(size);
  window->move(area.left() + (area.width() - size.width() - kFrameWidth) / 2,
               area.top() + (area.height() - size.height() - kFrameHeight) / 2);
}
