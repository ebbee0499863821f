/*
 * Paints a banner pixmap of the given size: a diagonal blue gradient, two translucent white waves
 * along the bottom, a title with an offset shadow and a subtitle. The text sizes scale with the
 * height and have minimum pixel sizes.
 */
#include "widgets/banner.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap DrawBanner(const QSize &size) {
  QPixmap pix(size);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, size.width(), size.height());
  sky.setColorAt(0.0, QColor(46, 92, 150));
  sky.setColorAt(0.6, QColor(78, 124, 181));
  sky.setColorAt(1.0, QColor(140, 182, 222));
  p.fillRect(pix.rect(), sky);

  // Two soft waves along the bottom edge.
  const int w = size.width();
  const int h = size.height();
  for (int i = 0; i < 2; ++i) {
    QPainterPath wave;
    // The waves start 40 and 24 pixels above the bottom; the second is more opaque (alpha 70
    // against 40) and is drawn over the first.
    const int base = h - 40 + i * 16;
    wave.moveTo(0, base);
    wave.cubicTo(w * 0.3, base - 30, w * 0.6, base + 25, w, base - 10);
    wave.lineTo(w, h);
    wave.lineTo(0, h);
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, i == 0 ? 40 : 70));
  }

  QFont title(QStringLiteral("WenQuanYi Micro Hei"));
  // The title size is one seventh of the height, at least 12: a height of 140 gives 20 pixels.
  title.setPixelSize(qMax(12, h / 7));
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(0, 0, 0, 60));
  // Leaving out the bottom sixth centres the title above the middle of the banner.
  const QRect textRect(0, 0, w, h - h / 6);
  p.drawText(textRect.translated(2, 2), Qt::AlignCenter, QStringLiteral("酒店宾馆收据打印软件"));
  p.setPen(Qt::white);
  p.drawText(textRect, Qt::AlignCenter, QStringLiteral("酒店宾馆收据打印软件"));

  QFont sub = title;
  sub.setBold(false);
  sub.setPixelSize(qMax(10, h / 14));
  p.setFont(sub);
  p.setPen(QColor(235, 242, 250));
  // The subtitle band starts at h/2 + h/10 and is h/5 tall: for h = 140, from 84 to 112.
  p.drawText(QRect(0, h / 2 + h / 10, w, h / 5), Qt::AlignCenter, QStringLiteral("开单 · 打印 · 查询 · 统计"));
  p.end();
  return pix;
}
