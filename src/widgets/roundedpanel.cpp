/*
 * Gives a widget the shared panel look and shows it in one go. MakeRoundedPanel sets the flags,
 * colour, opacity and rounded mask once, and ShowPanelNow centres, raises and paints the panel
 * each time it is shown.
 */
#include "widgets/roundedpanel.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

void MakeRoundedPanel(QWidget *w, const QSize &size) {
  w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->setFocusPolicy(Qt::NoFocus);
  w->setFixedSize(size);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QColor(78, 124, 181));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  w->setWindowOpacity(234.0 / 255.0);

  // The mask keeps only pixels painted color1, so everything outside the rounded rectangle is cut
  // away; the rectangle is shrunk by one pixel because the outline is drawn on its right and
  // bottom edges.
  QBitmap mask(size);
  mask.fill(Qt::color0);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::color1);
  p.setPen(Qt::color1);
  p.drawRoundedRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1), 10, 10);  // 20 x 20 corner ellipses
  p.end();
  w->setMask(mask);
}

void ShowPanelNow(QWidget *w) {
  if (QScreen *screen = QGuiApplication::primaryScreen())
    w->move(screen->availableGeometry().center() - w->rect().center());
  w->show();
  w->raise();
  w->repaint();
}
