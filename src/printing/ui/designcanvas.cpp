#include "printing/ui/designcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "printing/report/reportrender.h"

using namespace report;

namespace {

constexpr double kStrip = 5.0;   // mm of the labelled strip above each band
constexpr double kHandle = 2.0;  // mm, resize handle at the bottom-right corner

QString BandCaption(const ReportBand &b) {
  static const char *const names[] = {"报表标题", "页眉", "主数据", "明细数据", "空白行", "报表合计", "页脚"};
  QString text = QStringLiteral("%1：%2").arg(QString::fromUtf8(names[int(b.kind)]), b.name);
  if (!b.dataSet.isEmpty()) text += QStringLiteral("  [%1]").arg(b.dataSet);
  if (b.rowsPerPage > 0) text += QStringLiteral("  每页 %1 行").arg(b.rowsPerPage);
  return text;
}

}  // namespace

DesignCanvas::DesignCanvas(DesignDocument *doc, QWidget *parent) : QWidget(parent), doc_(doc) {
  setObjectName("canvas");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
}

void DesignCanvas::setZoom(double zoom) {
  zoom_ = qBound(0.5, zoom, 4.0);
  updateGeometry();
  resize(sizeHint());
  update();
}

double DesignCanvas::pxPerMm() const { return 96.0 / 25.4 * zoom_; }

QList<DesignCanvas::BandPlace> DesignCanvas::places() const {
  QList<BandPlace> out;
  double y = doc_->page().marginTop;
  for (int b : doc_->bandOrder()) {
    out << BandPlace{b, y, y + kStrip};
    y += kStrip + doc_->page().bands[b].height;
  }
  return out;
}

QSize DesignCanvas::sizeHint() const {
  double h = doc_->page().marginTop + doc_->page().marginBottom;
  for (const ReportBand &b : doc_->page().bands) h += kStrip + b.height;
  return QSize(qCeil(doc_->page().width() * pxPerMm()) + 1, qCeil(h * pxPerMm()) + 1);
}

QPointF DesignCanvas::toMm(const QPoint &p) const { return QPointF(p.x() / pxPerMm(), p.y() / pxPerMm()); }

QPoint DesignCanvas::toPixels(int band, const QPointF &mm) const {
  for (const BandPlace &pl : places())
    if (pl.band == band)
      return QPoint(qRound((doc_->page().marginLeft + mm.x()) * pxPerMm()), qRound((pl.bodyTop + mm.y()) * pxPerMm()));
  return QPoint();
}

QRectF DesignCanvas::objectRectMm(int band, const QRectF &rect) const {
  for (const BandPlace &pl : places())
    if (pl.band == band) return rect.translated(doc_->page().marginLeft, pl.bodyTop).normalized();
  return QRectF();
}

bool DesignCanvas::onHandle(const QPointF &mm) const {
  const ReportObject *o = doc_->currentObject();
  if (!o) return false;
  const QRectF r = objectRectMm(doc_->selectedBand(), o->rect);
  return QRectF(r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle).contains(mm);
}

void DesignCanvas::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const double k = pxPerMm();
  const ReportPage &page = doc_->page();
  p.fillRect(rect(), Qt::white);
  PreparedPage view;
  view.width = page.width();
  for (const BandPlace &pl : places()) {
    const ReportBand &band = page.bands[pl.band];
    const bool current = pl.band == doc_->selectedBand() && doc_->selectedObject() < 0;
    p.fillRect(QRectF(0, pl.stripTop * k, width(), kStrip * k), current ? QColor(255, 226, 160) : QColor(225, 230, 240));
    p.setPen(Qt::darkGray);
    QFont f = font();
    f.setPixelSize(qMax(8, int(kStrip * k * 0.6)));
    p.setFont(f);
    p.drawText(QRectF(2, pl.stripTop * k, width() - 4, kStrip * k), Qt::AlignVCenter | Qt::AlignLeft, BandCaption(band));
    // Grid dots every 5 mm in the band body.
    p.setPen(QColor(200, 200, 200));
    for (double y = 0; y <= band.height; y += 5)
      for (double x = 0; x <= page.width() - page.marginLeft - page.marginRight; x += 5)
        p.drawPoint(QPointF((page.marginLeft + x) * k, (pl.bodyTop + y) * k));
    p.setPen(QPen(QColor(170, 170, 200), 1, Qt::DashLine));
    p.drawLine(QPointF(0, (pl.bodyTop + band.height) * k), QPointF(width(), (pl.bodyTop + band.height) * k));
    for (const ReportObject &o : band.objects) {
      DrawItem item;
      item.rect = objectRectMm(pl.band, o.rect);
      if (o.kind == ObjectKind::Line) item.rect = o.rect.translated(page.marginLeft, pl.bodyTop);
      item.color = o.visible ? o.color : QColor(Qt::gray);
      item.fill = o.fill;
      item.penWidth = o.frameWidth;
      item.font = o.font;
      item.halign = o.halign;
      item.valign = o.valign;
      item.wordWrap = o.wordWrap;
      item.frame = o.frame;
      switch (o.kind) {
        case ObjectKind::Memo: item.kind = DrawItem::Text; item.text = o.text; break;
        case ObjectKind::Line: item.kind = DrawItem::Line; break;
        case ObjectKind::Rect: item.kind = DrawItem::Rect; break;
        case ObjectKind::Picture:
          item.kind = DrawItem::Image;
          item.image = QImage::fromData(o.picture);
          if (item.image.isNull()) { item.kind = DrawItem::Text; item.text = QStringLiteral("图片"); item.frame = FrameAll; item.halign = HAlign::Center; }
          break;
        case ObjectKind::Barcode:
          item.kind = DrawItem::Text;
          item.text = QStringLiteral("%1：%2").arg(o.barcodeType, o.text);
          item.frame = FrameAll;
          item.halign = HAlign::Center;
          item.fill = QColor(240, 240, 240);
          break;
      }
      view.items << item;
    }
  }
  PaintPage(p, view, k);
  // Margins of the page.
  p.setPen(QPen(QColor(120, 160, 220), 1, Qt::DotLine));
  p.drawLine(QPointF(page.marginLeft * k, 0), QPointF(page.marginLeft * k, height()));
  p.drawLine(QPointF((page.width() - page.marginRight) * k, 0), QPointF((page.width() - page.marginRight) * k, height()));
  if (const ReportObject *o = doc_->currentObject()) {
    const QRectF r = objectRectMm(doc_->selectedBand(), o->rect);
    const QRectF px(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
    p.setPen(QPen(QColor(0, 90, 255), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(px.adjusted(-1, -1, 1, 1));
    p.fillRect(QRectF(px.right() - kHandle / 2 * k, px.bottom() - kHandle / 2 * k, kHandle * k, kHandle * k),
               QColor(0, 90, 255));
  }
}

void DesignCanvas::mousePressEvent(QMouseEvent *e) {
  setFocus();
  if (e->button() != Qt::LeftButton) return;
  const QPointF mm = toMm(e->position().toPoint());
  drag_ = Drag::None;
  if (onHandle(mm)) {
    drag_ = Drag::Resize;
  } else {
    bool hit = false;
    const QList<BandPlace> pls = places();
    // Topmost object first: the last one drawn.
    for (int i = pls.size() - 1; i >= 0 && !hit; --i) {
      const ReportBand &band = doc_->page().bands[pls[i].band];
      for (int o = band.objects.size() - 1; o >= 0; --o) {
        const QRectF r = objectRectMm(pls[i].band, band.objects[o].rect).adjusted(-0.8, -0.8, 0.8, 0.8);
        if (r.contains(mm)) {
          doc_->select(pls[i].band, o);
          drag_ = Drag::Move;
          hit = true;
          break;
        }
      }
    }
    if (!hit) {
      int selected = -1;
      for (const BandPlace &pl : pls)
        if (mm.y() >= pl.stripTop && mm.y() < pl.bodyTop + doc_->page().bands[pl.band].height) selected = pl.band;
      doc_->select(selected);
    }
  }
  if (const ReportObject *o = doc_->currentObject()) startRect_ = o->rect;
  pressMm_ = mm;
  ++dragCount_;
  emit selectionChanged();
  update();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e) {
  if (drag_ == Drag::None || !(e->buttons() & Qt::LeftButton)) return;
  const QPointF d = toMm(e->position().toPoint()) - pressMm_;
  // A move snaps the position and keeps the size; a resize snaps the size.
  QRectF r = startRect_;
  if (drag_ == Drag::Move) r.moveTo(doc_->snap(r.left() + d.x()), doc_->snap(r.top() + d.y()));
  else r.setSize(QSizeF(doc_->snap(r.width() + d.x()), doc_->snap(r.height() + d.y())));
  if (doc_->setSelectedRect(r, QStringLiteral("drag%1").arg(dragCount_), false)) {
    emit changed();
    update();
  }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *) {
  drag_ = Drag::None;
  doc_->breakMerge();
}

void DesignCanvas::keyPressEvent(QKeyEvent *e) {
  const double g = doc_->grid();
  double dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left: dx = -g; break;
    case Qt::Key_Right: dx = g; break;
    case Qt::Key_Up: dy = -g; break;
    case Qt::Key_Down: dy = g; break;
    case Qt::Key_Delete:
      if (doc_->deleteSelected()) {
        emit changed();
        emit selectionChanged();
        update();
      }
      return;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  // Each key press is one undo step; Shift resizes instead of moving.
  const bool done = (e->modifiers() & Qt::ShiftModifier) ? doc_->resizeSelected(dx, dy) : doc_->moveSelected(dx, dy);
  if (done) {
    emit changed();
    update();
  }
}
