/*
 * Builds a one-page calibration sheet directly as prepared draw items, in millimetres from the
 * paper's top-left corner, so it prints without any template. Rule and Label make the line and
 * text items, MarkLength picks each ruler tick's length, and CalibrationReport lays them out for
 * the given paper size.
 */
#include "printing/calibrationpage.h"

namespace {

report::DrawItem Rule(double x1, double y1, double x2, double y2, double width, const QColor &color = Qt::black) {
  report::DrawItem i;
  i.kind = report::DrawItem::Line;
  i.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
  i.penWidth = width;
  i.color = color;
  return i;
}

// Labels are top-aligned, unwrapped and unclipped, so a number may run past its box instead of
// being cut off.
report::DrawItem Label(const QRectF &rect, const QString &text, double size, report::HAlign halign) {
  report::DrawItem i;
  i.kind = report::DrawItem::Text;
  i.rect = rect;
  i.text = text;
  i.font.family = QStringLiteral("黑体");
  i.font.pointSize = size;
  i.halign = halign;
  i.valign = report::VAlign::Top;
  i.wordWrap = false;
  i.clip = false;
  return i;
}

// Tick length in mm is 4 at each 10 mm, 2.5 at the other multiples of 5, and 1.5 otherwise; 15
// gives 2.5 and 20 gives 4.
double MarkLength(int mm) { return mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.5; }

}  // namespace

report::PreparedReport CalibrationReport(double w, double h) {
  report::PreparedPage page;
  page.width = w;
  page.height = h;
  QList<report::DrawItem> &items = page.items;
  const QColor grid(170, 170, 170);
  // The grid starts at 10 and stops short of w because the frame draws the edges.
  for (int x = 10; x < w; x += 10) items << Rule(x, 0, x, h, 0.1, grid);
  for (int y = 10; y < h; y += 10) items << Rule(0, y, w, y, 0.1, grid);
  for (int x = 1; x < w; ++x) {
    items << Rule(x, 0, x, MarkLength(x), 0.15);
    // The 10 mm wide box is centred on x and starts just below the 4 mm tick.
    if (x % 10 == 0) items << Label(QRectF(x - 5, 4.2, 10, 3), QString::number(x), 6, report::HAlign::Center);
  }
  for (int y = 1; y < h; ++y) {
    items << Rule(0, y, MarkLength(y), y, 0.15);
    if (y % 10 == 0) items << Label(QRectF(4.5, y - 1.5, 10, 3), QString::number(y), 6, report::HAlign::Left);
  }
  // The frame at the paper's edge and the measuring cross.
  items << Rule(0, 0, w, 0, 0.2) << Rule(w, 0, w, h, 0.2) << Rule(w, h, 0, h, 0.2) << Rule(0, h, 0, 0, 0.2);
  items << Rule(15, 20, 25, 20, 0.2) << Rule(20, 15, 20, 25, 0.2);
  items << Label(QRectF(28, 14, qMax(10.0, w - 40), 5), QStringLiteral("打印校准页  %1 × %2 mm").arg(w).arg(h), 10,
                 report::HAlign::Left);
  items << Label(QRectF(28, 20, qMax(10.0, w - 40), 5),
                 QStringLiteral("量出十字中心到纸张左边、上边的距离，用 20 mm 减去它们，即为要填写的水平、垂直偏移量"),
                 8, report::HAlign::Left);
  report::PreparedReport report;
  report.pages << page;
  return report;
}
