/*
 * Paints the tool bar's icons at run time from the command caption. ToolIcon makes a transparent
 * 64-by-64 pixmap and picks one drawing routine by the trimmed caption. Each routine draws in that
 * 64-unit space with the shared colour constants, and the receipt pictures build on sheet and
 * lines. A caption it does not know gets a plain rounded square, so a new command still shows
 * something.
 */
#include "widgets/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QColor kInk(40, 70, 120);
const QColor kBlue(66, 133, 214);
const QColor kPaper(250, 250, 246);
const QColor kGreen(46, 160, 90);
const QColor kRed(210, 64, 52);
const QColor kGold(235, 170, 40);

// A sheet of paper with a folded corner, the base of the receipt pictures.
void sheet(QPainter &p, const QRectF &r) {
  QPainterPath path;
  // The folded corner is 28% of the width; for the 38-wide entry sheet that is about 10.6 units
  // along each side of the fold.
  const qreal fold = r.width() * 0.28;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(kInk, 2.5));
  p.setBrush(kPaper);
  p.drawPath(path);
  // These two lines draw the crease: down from the cut, then across to the right edge.
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void lines(QPainter &p, const QRectF &r, int count, const QColor &color) {
  p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
  // Lines are spaced with count+1 gaps, so none lies on the top or bottom edge; four lines over 34
  // units fall 6.8 units apart.
  const qreal step = r.height() / (count + 1);
  for (int i = 1; i <= count; ++i)
    p.drawLine(QPointF(r.left(), r.top() + i * step), QPointF(r.right(), r.top() + i * step));
}

void drawEntry(QPainter &p) {
  sheet(p, QRectF(10, 6, 38, 52));
  lines(p, QRectF(16, 16, 22, 34), 4, kBlue);
  // Pen across the corner.
  p.save();
  // The origin moves to the sheet's lower right and turns 45 degrees. The body then spans -20 to 6
  // on its own axis and the tip 6 to 13, so the tip points down-left.
  p.translate(46, 40);
  p.rotate(45);
  p.setPen(QPen(kInk, 2));
  p.setBrush(kGold);
  p.drawRect(QRectF(-4, -20, 8, 26));
  p.setBrush(kInk);
  QPolygonF tip;
  tip << QPointF(-4, 6) << QPointF(4, 6) << QPointF(0, 13);
  p.drawPolygon(tip);
  p.restore();
}

void drawQuery(QPainter &p) {
  sheet(p, QRectF(8, 6, 36, 48));
  lines(p, QRectF(14, 14, 22, 30), 3, kBlue);
  p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(46, 46), QPointF(57, 57));
  p.setPen(QPen(kInk, 3.5));
  p.setBrush(QColor(200, 225, 250, 220));
  p.drawEllipse(QPointF(38, 38), 11, 11);
}

void drawTotal(QPainter &p) {
  p.setPen(Qt::NoPen);
  const QColor colors[] = {kBlue, kGreen, kGold};
  const qreal heights[] = {22, 38, 30};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colors[i]);
    // Bars stand on the baseline y 54, each top being 54 minus its height. The middle bar, 38
    // high, spans 16 to 54, and the bars start 15 units apart.
    p.drawRoundedRect(QRectF(12 + i * 15, 54 - heights[i], 11, heights[i]), 2, 2);
  }
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 56), QPointF(58, 56));
  p.drawLine(QPointF(8, 56), QPointF(8, 8));
}

void drawDetail(QPainter &p) {
  sheet(p, QRectF(8, 6, 44, 52));
  for (int i = 0; i < 4; ++i) {
    const qreal y = 20 + i * 9;
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(17, y), 2.8, 2.8);
    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, y), QPointF(42, y));
  }
}

void drawPrint(QPainter &p) {
  p.setPen(QPen(kInk, 2.5));
  p.setBrush(kPaper);
  p.drawRect(QRectF(18, 6, 28, 18));
  p.setBrush(QColor(120, 140, 170));
  p.drawRoundedRect(QRectF(6, 22, 52, 24), 4, 4);
  p.setBrush(kPaper);
  p.drawRect(QRectF(18, 38, 28, 20));
  lines(p, QRectF(22, 40, 20, 16), 2, kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(50, 30), 3, 3);
}

void drawGrid(QPainter &p) {
  const QRectF r(6, 10, 52, 44);
  p.setPen(QPen(kInk, 2.5));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, 10));
  p.setPen(QPen(kInk, 1.8));
  for (int i = 1; i < 3; ++i)
    p.drawLine(QPointF(r.left() + i * r.width() / 3, r.top()), QPointF(r.left() + i * r.width() / 3, r.bottom()));
  // Row lines fall 11 units apart from the top, the first near the lower edge of the blue header
  // band.
  for (int i = 1; i < 4; ++i) p.drawLine(QPointF(r.left(), r.top() + 11 * i), QPointF(r.right(), r.top() + 11 * i));
}

void drawUpgrade(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QRectF(6, 6, 52, 52));
  p.setBrush(Qt::white);
  QPolygonF arrow;
  arrow << QPointF(32, 14) << QPointF(48, 32) << QPointF(38, 32) << QPointF(38, 48) << QPointF(26, 48)
        << QPointF(26, 32) << QPointF(16, 32);
  p.drawPolygon(arrow);
}

void drawExit(QPainter &p) {
  p.setPen(QPen(kRed, 6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree. Starting at 120 and sweeping 300 leaves a 60-degree gap
  // at the top, where the vertical stroke goes.
  p.drawArc(QRectF(10, 12, 44, 44), 120 * 16, 300 * 16);
  p.drawLine(QPointF(32, 6), QPointF(32, 30));
}

void drawOther(QPainter &p) {
  p.setPen(QPen(kInk, 3));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(10, 10, 44, 44), 6, 6);
}
}  // namespace

QIcon ToolIcon(const QString &command) {
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Only surrounding spaces are ignored; otherwise the match is exact, so a caption with changed
  // wording falls back to the plain symbol.
  const QString c = command.trimmed();
  if (c == QStringLiteral("单据录入"))
    drawEntry(p);
  else if (c == QStringLiteral("单据查询"))
    drawQuery(p);
  else if (c == QStringLiteral("单据汇总"))
    drawTotal(p);
  else if (c == QStringLiteral("单据明细"))
    drawDetail(p);
  else if (c == QStringLiteral("打印配置"))
    drawPrint(p);
  else if (c == QStringLiteral("表格列配置"))
    drawGrid(p);
  else if (c == QStringLiteral("在线升级"))
    drawUpgrade(p);
  else if (c == QStringLiteral("退出系统"))
    drawExit(p);
  else
    drawOther(p);
  p.end();
  return QIcon(pixmap);
}
