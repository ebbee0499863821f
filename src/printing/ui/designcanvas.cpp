/*
 * Draws a report page's bands and objects at their millimetre positions, scaled by a zoom, with
 * rulers and band captions in gutters left of and above the paper, and turns mouse and key input
 * into edits on a DesignDocument. places() gives each band's top on the first page; hit tests,
 * coordinate mapping, the size hint and painting all call it again instead of caching. A mouse
 * press picks a drag mode (resize, move or rubber-band select) that the move and release handlers
 * act on. Every move of one press passes the same key string built from dragCount_, and release
 * calls breakMerge.
 */
#include "printing/ui/designcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "printing/fielddisplay.h"
#include "printing/report/reportrender.h"

using namespace report;

namespace {

constexpr double kHandle = 2.0;  // mm, resize handle at the bottom-right corner
// Outside the paper: the band captions and the vertical ruler on the left,
// the horizontal ruler on top (mm of the screen at the chosen zoom).
constexpr double kGutterLeft = 34.0;
constexpr double kGutterTop = 7.0;
// Width of the vertical ruler strip, in mm.
constexpr double kRuler = 5.0;

// The names are indexed by the integer value of the band kind, so this table must follow the
// BandKind order. A fixed row count shows as " ×N".
QString BandCaption(const ReportBand &b) {
  static const char *const names[] = {"报表标题", "页眉", "主数据", "明细数据", "空白行", "报表合计", "页脚"};
  QString text = QString::fromUtf8(names[int(b.kind)]);
  if (b.rowsPerPage > 0) text += QStringLiteral(" ×%1").arg(b.rowsPerPage);
  return text;
}

}  // namespace

DesignCanvas::DesignCanvas(DesignDocument *doc, QWidget *parent) : QWidget(parent), doc_(doc) {
  setObjectName("canvas");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
}

void DesignCanvas::setZoom(double zoom) {
  // The canvas size depends on the zoom, so the widget is resized to the new size hint.
  zoom_ = qBound(0.5, zoom, 4.0);
  updateGeometry();
  resize(sizeHint());
  update();
}

// 96 px per inch over 25.4 mm per inch: about 3.78 px/mm at zoom 1, and 7.56 at zoom 2.
double DesignCanvas::pxPerMm() const { return 96.0 / 25.4 * zoom_; }

// Bands lie where they print on the first page: stacked from the top
// margin, a detail band with a fixed number of rows followed by the room of
// all its rows (its empty-row band drawn in the second), the page footer at
// the foot of the page (below the others when they reach further down).
QList<DesignCanvas::BandPlace> DesignCanvas::places() const {
  // Example: top margin 10, header 20, detail 6 with 5 rows, child 6, then summary. The detail is
  // at 30 and the child at 36; the summary goes to max(42, 30 + 6 + 4×6) = 60. A 15 mm footer on a
  // 297 mm page with a 10 mm bottom margin sits at max(y, 272).
  QList<BandPlace> out;
  const ReportPage &page = doc_->page();
  const ReportBand *detail = page.band(BandKind::DetailData);
  const ReportBand *child = page.band(BandKind::Child);
  const int rows = detail && detail->visible ? detail->rowsPerPage : 0;
  double y = page.marginTop;
  double detailTop = -1;
  int footer = -1;
  for (int b : doc_->bandOrder()) {
    const BandKind kind = page.bands[b].kind;
    if (kind == BandKind::PageFooter) {
      footer = b;
      continue;
    }
    // The child band does not close the detail's area, so it is drawn right under the detail row.
    if (rows > 1 && detailTop >= 0 && kind != BandKind::Child) {
      // Past the rows: the detail row and rows − 1 empty rows.
      y = qMax(y, detailTop + detail->height + (rows - 1) * (child ? child->height : detail->height));
      detailTop = -1;
    }
    if (kind == BandKind::DetailData) detailTop = y;
    out << BandPlace{b, y};
    y += page.bands[b].height;
  }
  // The same reservation applies when the detail group is the last band before the footer.
  if (rows > 1 && detailTop >= 0)
    y = qMax(y, detailTop + detail->height + (rows - 1) * (child ? child->height : detail->height));
  if (footer >= 0) out << BandPlace{footer, qMax(y, page.height() - page.marginBottom - page.bands[footer].height)};
  return out;
}

// Searches the whole layout on each call; a band that is not placed gives 0.
double DesignCanvas::bandTop(int band) const {
  for (const BandPlace &pl : places())
    if (pl.band == band) return pl.top;
  return 0;
}

QSize DesignCanvas::sizeHint() const {
  const ReportPage &page = doc_->page();
  double bottom = page.height();
  for (const BandPlace &pl : places()) bottom = qMax(bottom, pl.top + page.bands[pl.band].height);
  // Adds 5 mm of slack to the right and bottom. The height covers the page, or the lowest band
  // when the bands run past the page.
  return QSize(qCeil((kGutterLeft + page.width() + 5) * pxPerMm()), qCeil((kGutterTop + bottom + 5) * pxPerMm()));
}

// Gives mm from the paper's top-left corner, while toPixels takes mm relative to a band and the
// left margin. The two differ by marginLeft and the band top.
QPointF DesignCanvas::toMm(const QPoint &p) const {
  return QPointF(p.x() / pxPerMm() - kGutterLeft, p.y() / pxPerMm() - kGutterTop);
}

QPoint DesignCanvas::toPixels(int band, const QPointF &mm) const {
  return QPoint(qRound((kGutterLeft + doc_->page().marginLeft + mm.x()) * pxPerMm()),
                qRound((kGutterTop + bandTop(band) + mm.y()) * pxPerMm()));
}

// Object rects are relative to the band and the left margin. normalized() turns a negative width
// or height, such as a line drawn up or to the left, into a positive rect for hit tests.
QRectF DesignCanvas::objectRectMm(int band, const QRectF &rect) const {
  return rect.translated(doc_->page().marginLeft, bandTop(band)).normalized();
}

bool DesignCanvas::onHandle(const QPointF &mm) const {
  const ReportObject *o = doc_->currentObject();
  if (!o) return false;
  const QRectF r = objectRectMm(doc_->selectedBand(), o->rect);
  // The handle is a 2 mm square centred on the bottom-right corner of the current object, in the
  // selected band.
  return QRectF(r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle).contains(mm);
}

ObjectRef DesignCanvas::objectAt(const QPointF &mm) const {
  const QList<BandPlace> pls = places();
  // Topmost object first: the last one drawn.
  for (int i = pls.size() - 1; i >= 0; --i) {
    const ReportBand &band = doc_->page().bands[pls[i].band];
    for (int o = band.objects.size() - 1; o >= 0; --o)
      if (objectRectMm(pls[i].band, band.objects[o].rect).adjusted(-0.8, -0.8, 0.8, 0.8).contains(mm))
        return ObjectRef{pls[i].band, o};
  }
  return ObjectRef{};
}

// Ticks every mm are 3, 2 or 1 mm long at multiples of 10, 5 and others. Labels appear every 10
// mm, skipping 0, with a font of 2.2 mm and at least 7 px.
void DesignCanvas::paintRulers(QPainter &p) {
  const double k = pxPerMm();
  const ReportPage &page = doc_->page();
  const QColor back(236, 238, 242);
  p.fillRect(QRectF(0, 0, width(), (kGutterTop - 1) * k), back);
  // The strip spans from 28 to 33 mm, ending 1 mm left of the paper.
  p.fillRect(QRectF((kGutterLeft - kRuler - 1) * k, 0, kRuler * k, height()), back);
  QFont f = font();
  f.setPixelSize(qMax(7, int(2.2 * k)));
  p.setFont(f);
  p.setPen(Qt::darkGray);
  for (int x = 0; x <= page.width(); ++x) {
    const double len = x % 10 == 0 ? 3 : x % 5 == 0 ? 2 : 1;
    const double px = (kGutterLeft + x) * k;
    p.drawLine(QPointF(px, (kGutterTop - 1) * k), QPointF(px, (kGutterTop - 1 - len) * k));
    if (x % 10 == 0 && x > 0) p.drawText(QPointF(px + 2, (kGutterTop - 3.5) * k), QString::number(x));
  }
  const double rulerRight = (kGutterLeft - 1) * k;
  double bottom = page.height();
  for (const BandPlace &pl : places()) bottom = qMax(bottom, pl.top + page.bands[pl.band].height);
  // The vertical ruler runs as far down as the size hint, past the page when bands overflow it.
  for (int y = 0; y <= bottom; ++y) {
    const double len = y % 10 == 0 ? 3 : y % 5 == 0 ? 2 : 1;
    const double py = (kGutterTop + y) * k;
    p.drawLine(QPointF(rulerRight, py), QPointF(rulerRight - len * k, py));
    if (y % 10 == 0 && y > 0) p.drawText(QPointF(rulerRight - kRuler * k + 1, py - 2), QString::number(y));
  }
}

void DesignCanvas::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const double k = pxPerMm();
  const ReportPage &page = doc_->page();
  p.fillRect(rect(), QColor(200, 203, 210));
  paintRulers(p);
  // The origin is now the paper's top-left corner.
  p.translate(kGutterLeft * k, kGutterTop * k);  // from here on: paper mm × k
  p.fillRect(QRectF(0, 0, page.width() * k, page.height() * k), Qt::white);
  // Items from all bands are collected here and painted in one call after the background image. So
  // the image lies over the band highlight and grid but under the objects.
  PreparedPage view;
  view.width = page.width();
  view.height = page.height();
  QFont captionFont = font();
  captionFont.setPixelSize(qMax(8, int(2.8 * k)));
  for (const BandPlace &pl : places()) {
    const ReportBand &band = page.bands[pl.band];
    // A band counts as current only when it is selected with no object selected.
    const bool current = pl.band == doc_->selectedBand() && doc_->selectedObject() < 0;
    // The caption sits left of the paper, beside the band's top edge.
    const QRectF caption(-(kGutterLeft - 0.5) * k, pl.top * k, (kGutterLeft - kRuler - 2) * k,
                         qMax(3.5, band.height) * k);
    // The coloured tab is at most 4 mm tall, even for tall bands.
    p.fillRect(QRectF(caption.left(), caption.top(), caption.width(), qMin(caption.height(), 4.0 * k)),
               current ? QColor(255, 226, 160) : QColor(225, 230, 240));
    p.setPen(Qt::darkGray);
    p.setFont(captionFont);
    p.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignTop | Qt::AlignLeft, BandCaption(band));
    if (current) p.fillRect(QRectF(0, pl.top * k, page.width() * k, band.height * k), QColor(255, 240, 200));
    // Grid dots every 5 mm in the band body.
    p.setPen(QColor(200, 200, 200));
    // Dots start at the left margin and cover the printable width.
    for (double y = 0; y <= band.height; y += 5)
      for (double x = 0; x <= page.width() - page.marginLeft - page.marginRight; x += 5)
        p.drawPoint(QPointF((page.marginLeft + x) * k, (pl.top + y) * k));
    p.setPen(QPen(QColor(170, 170, 200), 1, Qt::DashLine));
    p.drawLine(QPointF(0, (pl.top + band.height) * k), QPointF(page.width() * k, (pl.top + band.height) * k));
    for (const ReportObject &o : band.objects) {
      DrawItem item;
      item.rect = objectRectMm(pl.band, o.rect);
      // A line keeps its unnormalized rect, so its direction (e.g. rising to the right) survives.
      if (o.kind == ObjectKind::Line) item.rect = o.rect.translated(page.marginLeft, pl.top);
      // Hidden objects are still drawn, in gray.
      item.color = o.visible ? o.color : QColor(Qt::gray);
      item.fill = o.fill;
      item.penWidth = o.frameWidth;
      item.font = o.font;
      item.halign = o.halign;
      item.valign = o.valign;
      item.wordWrap = o.wordWrap;
      item.frame = o.frame;
      switch (o.kind) {
        case ObjectKind::Memo:
          item.kind = DrawItem::Text;
          item.text = DisplayText(o.text);
          break;
        case ObjectKind::Line:
          item.kind = DrawItem::Line;
          break;
        case ObjectKind::Rect:
          item.kind = DrawItem::Rect;
          break;
        case ObjectKind::Picture:
          item.kind = DrawItem::Image;
          // Picture bytes are decoded on every paint. Empty or undecodable data shows as a framed
          // placeholder.
          item.image = QImage::fromData(o.picture);
          if (item.image.isNull()) {
            item.kind = DrawItem::Text;
            item.text = QStringLiteral("图片");
            item.frame = FrameAll;
            item.halign = HAlign::Center;
          }
          break;
        case ObjectKind::Barcode:
          item.kind = DrawItem::Text;
          // Barcodes are not rendered; they show as framed text of the form "type：text".
          item.text = QStringLiteral("%1：%2").arg(o.barcodeType, DisplayText(o.text));
          item.frame = FrameAll;
          item.halign = HAlign::Center;
          item.fill = QColor(240, 240, 240);
          break;
      }
      view.items << item;
    }
  }
  if (!page.background.isEmpty()) {
    p.setOpacity(0.45);
    p.drawImage(QRectF(page.backgroundRect.left() * k, page.backgroundRect.top() * k, page.backgroundRect.width() * k,
                       page.backgroundRect.height() * k),
                QImage::fromData(page.background));
    p.setOpacity(1);
  }
  PaintPage(p, view, k);
  // Margins of the page.
  p.setPen(QPen(QColor(120, 160, 220), 1, Qt::DotLine));
  p.drawLine(QPointF(page.marginLeft * k, 0), QPointF(page.marginLeft * k, page.height() * k));
  p.drawLine(QPointF((page.width() - page.marginRight) * k, 0),
             QPointF((page.width() - page.marginRight) * k, page.height() * k));
  p.setBrush(Qt::NoBrush);
  // Each selected object gets a dashed outline 1 px outside its rect.
  for (const ObjectRef &ref : doc_->selection()) {
    const QRectF r = objectRectMm(ref.band, page.bands[ref.band].objects[ref.object].rect);
    const QRectF px(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
    p.setPen(QPen(QColor(0, 90, 255), 1, Qt::DashLine));
    p.drawRect(px.adjusted(-1, -1, 1, 1));
  }
  // Only the current object gets a resize handle.
  if (const ReportObject *o = doc_->currentObject()) {
    const QRectF r = objectRectMm(doc_->selectedBand(), o->rect);
    const QRectF px(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
    p.fillRect(QRectF(px.right() - kHandle / 2 * k, px.bottom() - kHandle / 2 * k, kHandle * k, kHandle * k),
               QColor(0, 90, 255));
  }
  if (drag_ == Drag::Select) {
    p.setPen(QPen(QColor(0, 90, 255), 1, Qt::DotLine));
    p.setBrush(QColor(0, 90, 255, 30));
    const QRectF band = QRectF(pressMm_, currentMm_).normalized();
    p.drawRect(QRectF(band.left() * k, band.top() * k, band.width() * k, band.height() * k));
  }
}

void DesignCanvas::mousePressEvent(QMouseEvent *e) {
  setFocus();
  if (e->button() != Qt::LeftButton) return;
  const QPointF mm = toMm(e->position().toPoint());
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  drag_ = Drag::None;
  // Shift-clicking a handle does not resize; it goes through object hit testing instead.
  if (!shift && onHandle(mm)) {
    drag_ = Drag::Resize;
  } else if (const ObjectRef hit = objectAt(mm); hit.band >= 0) {
    if (shift) {
      doc_->toggleSelected(hit.band, hit.object);
    } else {
      // A click on a selected object keeps the selection, to drag it along.
      if (!doc_->selection().contains(hit))
        doc_->select(hit.band, hit.object);
      else
        doc_->setSelection([&] {
          QList<ObjectRef> s = doc_->selection();
          s.removeAll(hit);
          return s << hit;
        }());
      drag_ = Drag::Move;
    }
  } else {
    // Empty paper: the band under the point (or its caption) is selected,
    // and a drag draws a rubber band.
    int selected = -1;
    // Bands are matched by height only. When bands overlap, the later one in places() wins, and a
    // point below every band selects -1.
    for (const BandPlace &pl : places())
      if (mm.y() >= pl.top && mm.y() < pl.top + qMax(3.5, doc_->page().bands[pl.band].height)) selected = pl.band;
    // With Shift the old selection stays, and a drag still draws a rubber band.
    if (!shift) doc_->select(selected);
    drag_ = Drag::Select;
  }
  // Move and resize deltas are applied to this rect from the press, not to the object's rect at
  // each event.
  if (const ReportObject *o = doc_->currentObject()) startRect_ = o->rect;
  pressMm_ = currentMm_ = mm;
  // Gives every move of this press the key "dragN" with a fresh N.
  ++dragCount_;
  emit selectionChanged();
  update();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e) {
  if (drag_ == Drag::None || !(e->buttons() & Qt::LeftButton)) return;
  currentMm_ = toMm(e->position().toPoint());
  // The delta is measured from the press point, so snapping acts on the absolute position and no
  // rounding builds up over events.
  const QPointF d = currentMm_ - pressMm_;
  if (drag_ == Drag::Select) {
    update();
    return;
  }
  const ReportObject *o = doc_->currentObject();
  if (!o) return;
  const QString key = QStringLiteral("drag%1").arg(dragCount_);
  bool done = false;
  if (drag_ == Drag::Move) {
    // The current object snaps to the grid; the others move by as much.
    const double dx = doc_->snap(startRect_.left() + d.x()) - o->rect.left();
    const double dy = doc_->snap(startRect_.top() + d.y()) - o->rect.top();
    done = doc_->moveSelected(dx, dy, key);
  } else {
    QRectF r = startRect_;
    // The top-left corner stays fixed while the width and height are snapped.
    r.setSize(QSizeF(doc_->snap(r.width() + d.x()), doc_->snap(r.height() + d.y())));
    done = doc_->setSelectedRect(r, key, false);
  }
  if (done) {
    emit changed();
    update();
  }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *e) {
  if (drag_ == Drag::Select) {
    const QRectF area = QRectF(pressMm_, toMm(e->position().toPoint())).normalized();
    // A release within 1 mm of the press in both directions counts as a click, and the selection
    // made at press stays.
    if (area.width() > 1 || area.height() > 1) {
      // Shift adds the rubber band's objects to the existing selection.
      QList<ObjectRef> picked = (e->modifiers() & Qt::ShiftModifier) ? doc_->selection() : QList<ObjectRef>();
      for (const BandPlace &pl : places()) {
        const ReportBand &band = doc_->page().bands[pl.band];
        for (int o = 0; o < band.objects.size(); ++o)
          if (area.intersects(objectRectMm(pl.band, band.objects[o].rect).adjusted(-0.01, -0.01, 0.01, 0.01)) &&
              !picked.contains(ObjectRef{pl.band, o}))
            picked << ObjectRef{pl.band, o};
      }
      // An empty pick keeps the earlier selection.
      if (!picked.isEmpty()) doc_->setSelection(picked);
      emit selectionChanged();
    }
    update();
  }
  drag_ = Drag::None;
  // Called after every release, whatever the drag mode.
  doc_->breakMerge();
}

void DesignCanvas::keyPressEvent(QKeyEvent *e) {
  // Arrows step by the grid, Ctrl+arrows by 0.1 mm to fit a printed form.
  const double g = (e->modifiers() & Qt::ControlModifier) ? 0.1 : doc_->grid();
  double dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left:
      dx = -g;
      break;
    case Qt::Key_Right:
      dx = g;
      break;
    case Qt::Key_Up:
      dy = -g;
      break;
    case Qt::Key_Down:
      dy = g;
      break;
    case Qt::Key_Delete:
      if (doc_->deleteSelected()) {
        emit changed();
        emit selectionChanged();
        update();
      }
      return;
    default:
      // Other keys go to the base class.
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
