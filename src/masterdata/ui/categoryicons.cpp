/*
 * Paints the category node icon by hand with QPainter instead of loading image files. Folder draws
 * a 16-pixel folder, closed or open, and CategoryNodeIcon puts the closed one in Normal mode and
 * the open one in Selected mode of one QIcon, which it builds once.
 */
#include "masterdata/ui/categoryicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kSize = 16;

QPixmap Folder(bool open) {
  QPixmap pm(kSize, kSize);
  // A new QPixmap holds undefined pixels, so it is cleared first so that only the folder shows.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor edge(0x9a, 0x6b, 0x12);
  const QColor back(0xe8, 0xb8, 0x3a);
  const QColor front(0xf7, 0xd3, 0x6b);
  p.setPen(QPen(edge, 1));

  // Back of the folder with its tab.
  QPainterPath backPath;
  // The half-pixel coordinates put the 1-pixel antialiased outline on pixel centres, which keeps
  // the edges sharp.
  backPath.moveTo(1.5, 3.5);
  backPath.lineTo(6.5, 3.5);
  backPath.lineTo(7.5, 5.0);
  backPath.lineTo(14.5, 5.0);
  backPath.lineTo(14.5, 13.5);
  backPath.lineTo(1.5, 13.5);
  backPath.closeSubpath();
  p.setBrush(back);
  p.drawPath(backPath);

  if (open) {
    // The front flap tilted forward, with a sheet showing inside.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 4.5, 9, 6));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.0, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.setBrush(front);
    p.drawPath(flap);
  } else {
    p.setBrush(front);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
  }
  return pm;
}
}  // namespace

QIcon CategoryNodeIcon() {
  // A function-local static is built on the first call only, and later calls return a copy of the
  // same icon.
  static const QIcon icon = [] {
    QIcon i;
    i.addPixmap(Folder(false), QIcon::Normal);
    i.addPixmap(Folder(true), QIcon::Selected);
    return i;
  }();
  return icon;
}
