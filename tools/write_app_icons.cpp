// Writes the program's launcher icon in the usual sizes into the folder
// layout of the hicolor theme: DIR/<n>x<n>/apps/<id>.png.
// Usage: write_app_icons DIR
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "core/imagefile.h"
#include "core/programinfo.h"

namespace {
// Drawn on a 256-unit square: a blue tile, a receipt with text lines and a
// red seal.
QImage drawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);

  QLinearGradient tile(0, 0, 0, 256);
  tile.setColorAt(0, QColor(74, 144, 226));
  tile.setColorAt(1, QColor(40, 90, 170));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(12, 12, 232, 232), 44, 44);

  // The receipt with a folded corner.
  QPainterPath sheet;
  sheet.moveTo(64, 40);
  sheet.lineTo(160, 40);
  sheet.lineTo(196, 76);
  sheet.lineTo(196, 216);
  sheet.lineTo(64, 216);
  sheet.closeSubpath();
  p.setBrush(QColor(252, 252, 248));
  p.setPen(QPen(QColor(30, 60, 110), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(sheet);
  p.drawPolyline(QPolygonF({QPointF(160, 40), QPointF(160, 76), QPointF(196, 76)}));

  p.setPen(QPen(QColor(66, 133, 214), 10, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(88, 100 + i * 26), QPointF(i == 0 ? 140 : 172, 100 + i * 26));

  p.setPen(QPen(QColor(210, 52, 44), 8));
  p.setBrush(QColor(210, 52, 44, 60));
  p.drawEllipse(QPointF(168, 186), 30, 30);
  return image;
}
}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: write_app_icons DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (!dir.mkpath(folder)) {
      std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.filePath(folder)));
      return 1;
    }
    const QString path =
        dir.filePath(folder + QLatin1Char('/') + QString::fromUtf8(kDesktopId) + QStringLiteral(".png"));
    QString error;
    if (!SavePngFile(drawIcon(size), path, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
  }
  return 0;
}
