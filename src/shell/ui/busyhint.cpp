/*
 * Shows and hides a busy message through one replaceable handler. The built-in handler makes, on
 * first use, a frameless, always-on-top window with rounded corners that takes no mouse input, and
 * centres it on the primary screen. SetBusyHintHandler returns the previous handler so a caller
 * can put it back; passing an empty handler restores the built-in one.
 */
#include "shell/ui/busyhint.h"

#include <QApplication>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QWidget *builtInWindow() {
  // The QPointer turns null if the window is deleted, so the next call builds a new one.
  static QPointer<QWidget> window;
  if (!window) {
    window = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("BusyHint"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setFixedSize(350, 150);
    window->setWindowOpacity(234.0 / 255.0);
    window->setStyleSheet(QStringLiteral("background-color: rgb(78, 124, 181);"));
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 350, 150), 10, 10);  // 20 × 20 corner ellipses
    // The rounded path becomes a polygon mask, so the corners outside it are cut away.
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
    auto *label = new QLabel(window);
    label->setObjectName(QStringLiteral("StaticText1"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 19px;"));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(label);
  }
  return window;
}

void builtInHandler(bool visible, const QString &text) {
  QWidget *w = builtInWindow();
  if (!visible) {
    w->hide();
    return;
  }
  w->findChild<QLabel *>(QStringLiteral("StaticText1"))->setText(text);
  // Without a primary screen the window keeps its last position.
  if (QScreen *screen = QGuiApplication::primaryScreen())
    w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
  w->show();
  // Paints at once, since the caller may block right after showing the hint.
  w->repaint();
}

BusyHintHandler &handler() {
  static BusyHintHandler h = builtInHandler;
  return h;
}
}  // namespace

BusyHintHandler SetBusyHintHandler(BusyHintHandler h) {
  BusyHintHandler old = handler();
  handler() = h ? h : BusyHintHandler(builtInHandler);
  return old;
}

void ShowBusyHint(const QString &text) {
  handler()(true, text);
  // Lets the hint paint while keyboard and mouse input stays queued.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The text is ignored by the built-in handler when hiding.
void HideBusyHint() { handler()(false, QStringLiteral("正在加载数据，请稍候......")); }
