/*
 * Draws every shared icon once, at construction, with QPainter instead of loading image files.
 * Each drawing helper works in a 20-by-20 design grid and scales by the factor that draw passes
 * in, so the same shapes serve the 16-pixel tree icons and the 20-pixel list icons. The
 * constructor fills the three lists in the index order named by the header's comments and enums.
 */
#include "widgets/sharedimagelists.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {
QIcon draw(int size, const std::function<void(QPainter &, double)> &paint) {
  QPixmap pix(size, size);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, size / 20.0);
  p.end();
  return QIcon(pix);
}

// The open variant draws a lighter slanted front over the closed folder, so both share the same
// back and tab.
void folder(QPainter &p, double s, bool open) {
  p.scale(s, s);
  p.setPen(QPen(QColor(170, 120, 20), 1));
  p.setBrush(QColor(240, 196, 80));
  p.drawRect(QRectF(2, 5, 16, 12));
  p.drawRect(QRectF(2, 3, 7, 3));
  if (open) {
    p.setBrush(QColor(252, 222, 130));
    QPolygonF lid;
    lid << QPointF(5, 9) << QPointF(19, 9) << QPointF(16, 17) << QPointF(2, 17);
    p.drawPolygon(lid);
  }
}

void document(QPainter &p, double s, const QColor &ink) {
  p.scale(s, s);
  p.setPen(QPen(QColor(90, 110, 140), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 2, 12, 16));
  p.setPen(QPen(ink, 1.2));
  // Draws three text lines, at y 6, 9 and 12; the next step, 15, passes 14 and ends the loop.
  for (int y = 6; y <= 14; y += 3) p.drawLine(QPointF(6.5, y), QPointF(13.5, y));
}

void printer(QPainter &p, double s) {
  p.scale(s, s);
  p.setPen(QPen(QColor(60, 70, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 2, 8, 6));
  p.setBrush(QColor(110, 130, 160));
  p.drawRoundedRect(QRectF(2, 7, 16, 7), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 12, 8, 6));
  p.setBrush(QColor(60, 200, 90));
  p.drawEllipse(QRectF(14.5, 8.5, 2, 2));
}

void bed(QPainter &p, double s) {
  p.scale(s, s);
  p.setPen(QPen(QColor(60, 90, 140), 1.2));
  p.setBrush(QColor(120, 160, 210));
  p.drawRect(QRectF(2, 10, 16, 4));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(3, 7, 5, 3), 1, 1);
  p.drawLine(QPointF(2, 6), QPointF(2, 17));
  p.drawLine(QPointF(18, 10), QPointF(18, 17));
}

void person(QPainter &p, double s) {
  p.scale(s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 120, 190));
  p.drawEllipse(QRectF(7, 2, 6, 6));
  QPainterPath body;
  body.moveTo(3, 18);
  body.cubicTo(3, 10, 17, 10, 17, 18);
  body.closeSubpath();
  p.drawPath(body);
}

void tick(QPainter &p, double s) {
  p.scale(s, s);
  p.setPen(QPen(QColor(40, 150, 70), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF mark;
  mark << QPointF(4, 10) << QPointF(8, 15) << QPointF(16, 5);
  p.drawPolyline(mark);
}
}  // namespace

SharedImageLists::SharedImageLists(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_XT_ShareControl"));
  treeIcons << draw(16, [](QPainter &p, double s) { folder(p, s, false); })
            << draw(16, [](QPainter &p, double s) { folder(p, s, true); })
            << draw(16, [](QPainter &p, double s) { document(p, s, QColor(70, 120, 190)); });
  // Callers pick icons by position, 0 record through 4 ticked, so the order here must match the
  // header and enums; a new icon belongs at the end.
  listIcons << draw(20, [](QPainter &p, double s) { document(p, s, QColor(70, 120, 190)); }) << draw(20, bed)
            << draw(20, person) << draw(20, [](QPainter &p, double s) { folder(p, s, false); }) << draw(20, tick);
  receiptStateIcons << draw(20, [](QPainter &p, double s) { document(p, s, QColor(150, 160, 175)); })
                    << draw(20, printer);
}
