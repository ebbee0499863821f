/*
 * Turns a template and its data sets into prepared pages of draw items in millimetres.
 * ReportEngine::prepare points the shared ExprContext at the data sets, then runs one PageBuilder
 * per template page and copy. The builder walks the header rows, places bands at a running y, and
 * breaks pages when a band would reach the footer or a page's detail row count is used up. Memo
 * text is expanded as each object is emitted, growing memos stretch their band, and bar codes
 * become filled rectangles. Expression and encoding errors are collected once each in
 * PreparedReport::errors.
 */
#include "printing/report/reportengine.h"

#include <QtMath>

#include "printing/report/memolayout.h"
#include "printing/report/reportbarcode.h"
#include "printing/report/reportxml.h"

namespace report {

// Only Text items are collected, including the human-readable lines under bar codes.
QStringList PreparedPage::texts() const {
  QStringList out;
  for (const DrawItem &i : items)
    if (i.kind == DrawItem::Text) out << i.text;
  return out;
}

namespace {

constexpr double kBarcodeTextHeight = 3.5;  // mm under a Code 128 symbol

// Lays the bands of one report page out onto prepared pages.
class PageBuilder {
 public:
  // The builder holds references to the page, the context and the output, so it must not outlive
  // the prepare call that makes it.
  PageBuilder(const ReportPage &page, ExprContext &context, PreparedReport &out)
      : page_(page), ctx_(context), out_(out) {}

  void build() {
    const ReportBand *master = visibleBand(BandKind::MasterData);
    // The detail band is taken even when hidden, because its data set name still decides which
    // rows are the lines.
    const ReportBand *detail = page_.band(BandKind::DetailData);
    // A band without a data set name uses the default header or line set.
    const QString headerName =
        master && !master->dataSet.isEmpty() ? master->dataSet : QString::fromLatin1(kHeaderDataSet);
    const QString lineName = detail && !detail->dataSet.isEmpty() ? detail->dataSet : QString::fromLatin1(kLineDataSet);
    const DataSet *header = ctx_.dataSets.value(headerName);
    const DataSet *lines = ctx_.dataSets.value(lineName);
    const int headerRows = header ? header->rowCount() : 0;
    const int lineRows = lines ? lines->rowCount() : 0;
    lineName_ = lineName;
    // With no rows the current row is -1, so field references evaluate to empty values instead of
    // failing.
    ctx_.currentRow[headerName] = headerRows > 0 ? 0 : -1;
    ctx_.currentRow[lineName] = lineRows > 0 ? 0 : -1;

    newPage();
    // A blank form (no header row) is still laid out once, with empty values.
    for (int m = 0; m < qMax(1, headerRows); ++m) {
      ctx_.currentRow[headerName] = m < headerRows ? m : -1;
      if (master && m < headerRows) place(*master);
      // Every line row is placed under each header row; lines are not filtered by header.
      if (detail && detail->visible) placeLines(*detail, lineRows);
      // Summary expressions read line fields from the first row, not from wherever placeLines
      // stopped (the last row, or -1 after padding).
      ctx_.currentRow[lineName] = lineRows > 0 ? 0 : -1;
      if (const ReportBand *summary = visibleBand(BandKind::Summary)) place(*summary);
    }
    // Only the last page is finished here; place and placeLines finish every earlier page before
    // opening the next.
    finishPage();
  }

 private:
  const ReportBand *visibleBand(BandKind kind) const {
    const ReportBand *b = page_.band(kind);
    return b && b->visible ? b : nullptr;
  }

  double footerHeight() const {
    const ReportBand *f = visibleBand(BandKind::PageFooter);
    return f ? f->height : 0;
  }

  // Without rowsPerPage, rows flow and break pages by height through place. With it, place gets
  // fixedRows, so only the row count breaks pages.
  void placeLines(const ReportBand &detail, int lineRows) {
    const int perPage = detail.rowsPerPage;
    const ReportBand *child = visibleBand(BandKind::Child);
    if (perPage <= 0) {
      for (int i = 0; i < lineRows; ++i) {
        ctx_.currentRow[lineName_] = i;
        place(detail);
      }
      return;
    }
    // Every page holds exactly perPage rows; the last one is padded with
    // empty ruled rows, and a form without lines still gets one page of them.
    const int total = lineRows == 0 ? perPage : ((lineRows + perPage - 1) / perPage) * perPage;
    for (int i = 0; i < total; ++i) {
      // Breaks before rows 5, 10, … when perPage is 5.
      if (i > 0 && i % perPage == 0) {
        finishPage();
        newPage();
      }
      ctx_.currentRow[lineName_] = i < lineRows ? i : -1;
      // Padding rows use the child band when it is visible. Without a child, the detail band is
      // drawn with row -1, so its fields are empty.
      place(i < lineRows || !child ? detail : *child, true);
    }
  }

  // Appends a page and resets y to the top margin, then puts the title (first page only) and the
  // page header above the bands.
  void newPage() {
    PreparedPage p;
    p.width = page_.width();
    p.height = page_.height();
    if (!page_.background.isEmpty()) {
      p.background = QImage::fromData(page_.background);
      p.backgroundRect = page_.backgroundRect;
    }
    out_.pages << p;
    current_ = out_.pages.size() - 1;
    // Page numbers count within this builder, so each copy and each template page starts again at
    // 1.
    ++pageNumber_;
    ctx_.page = pageNumber_;
    y_ = page_.marginTop;
    fresh_ = true;
    if (pageNumber_ == 1)
      if (const ReportBand *title = visibleBand(BandKind::ReportTitle)) putBand(*title);
    if (const ReportBand *header = visibleBand(BandKind::PageHeader)) putBand(*header);
    fresh_ = true;
  }

  // The footer is pinned to the bottom margin, however far the content reached.
  void finishPage() {
    if (const ReportBand *footer = visibleBand(BandKind::PageFooter)) {
      y_ = page_.height() - page_.marginBottom - footer->height;
      putBand(*footer);
    }
  }

  // Places a band, starting a new page first when it does not fit (unless
  // the page is still empty or the rows are paged by count).
  void place(const ReportBand &band, bool fixedRows = false) {
    if (!band.visible) return;
    // The limit is the top of the footer area.
    const double limit = page_.height() - page_.marginBottom - footerHeight();
    // The 0.001 mm tolerance keeps a band that ends exactly at the limit. On a fresh page the band
    // is placed even when too tall, so an oversize band cannot start page after page.
    if (!fixedRows && !fresh_ && y_ + grownHeight(band) > limit + 0.001) {
      finishPage();
      newPage();
    }
    putBand(band);
    fresh_ = false;
  }

  // A memo that grows: the height its text needs, or its own when that is more.
  double neededHeight(const ReportObject &o) {
    // Objects that do not grow keep their own height.
    if (o.kind != ObjectKind::Memo || !o.visible || o.fit != TextFit::Grow) return o.rect.height();
    // Expands the text at the current rows, so the rows must already be set for the band being
    // measured.
    const ExpandResult r = ExpandMemo(o.text, o.format, o.html, ctx_);
    const MemoLayout layout(r.text, o.font, o.font.pointSize, QSizeF(o.rect.width(), o.rect.height()), o.halign,
                            o.valign, o.wordWrap);
    // E.g. a 5 mm box whose text needs 12.3 mm gives 12.3.
    return qMax(o.rect.height(), layout.contentHeight());
  }

  // The band's height with its growing memos' text in place.
  double grownHeight(const ReportBand &band) {
    double height = band.height;
    for (const ReportObject &o : band.objects)
      if (o.fit == TextFit::Grow) height = qMax(height, o.rect.top() + neededHeight(o));
    return height;
  }

  // Objects that reach the band's bottom stretch with it, so a ruled row
  // stays closed; a rule lying along the bottom moves down instead.
  void putBand(const ReportBand &band) {
    // Growing memos are laid out again here and in each neededHeight call. Errors from these extra
    // expansions are not noted; only emitObject records them.
    const double height = grownHeight(band);
    const double growth = height - band.height;
    // Each object is copied, so resizing for growth never changes the template.
    for (ReportObject o : band.objects) {
      if (!o.visible) continue;
      if (growth > 0) {
        // A growing memo takes its own needed height rather than the band's growth.
        if (o.fit == TextFit::Grow && o.kind == ObjectKind::Memo) {
          o.rect.setHeight(neededHeight(o));
        } else if (o.kind == ObjectKind::Line && qAbs(o.rect.height()) < 0.001 &&
                   qAbs(o.rect.top() - band.height) < 0.01) {
          o.rect.translate(0, growth);
        } else if (qAbs(o.rect.bottom() - band.height) < 0.01) {
          o.rect.setHeight(o.rect.height() + growth);
        }
      }
      emitObject(o, QPointF(page_.marginLeft, y_));
    }
    // The next band starts below the grown height, not the template height.
    y_ += height;
  }

  // The same failing expression on many rows is reported once.
  void note(const QStringList &errors) {
    for (const QString &e : errors)
      if (!out_.errors.contains(e)) out_.errors << e;
  }

  // Object rectangles are band-relative; origin moves them to paper coordinates on the current
  // page.
  void emitObject(const ReportObject &o, const QPointF &origin) {
    QList<DrawItem> &items = out_.pages[current_].items;
    DrawItem item;
    item.rect = o.rect.translated(origin);
    item.color = o.color;
    item.fill = o.fill;
    item.penWidth = o.frameWidth;
    item.objectName = o.name;
    switch (o.kind) {
      case ObjectKind::Memo: {
        const ExpandResult r = ExpandMemo(o.text, o.format, o.html, ctx_);
        note(r.errors);
        item.kind = DrawItem::Text;
        item.text = r.text;
        item.font = o.font;
        item.halign = o.halign;
        item.valign = o.valign;
        item.wordWrap = o.wordWrap;
        item.frame = o.frame;
        item.clip = o.fit == TextFit::Clip;
        // Shrink picks the largest size that fits, and turns on clipping only when the text does
        // not fit even at the minimum size.
        if (o.fit == TextFit::Shrink) {
          item.font.pointSize =
              ShrinkToFitPointSize(item.text, o.font, o.minFontSize, o.rect.size(), o.halign, o.valign, o.wordWrap);
          // Text that does not fit even at the smallest size is cut at the box.
          item.clip =
              !MemoLayout(item.text, item.font, item.font.pointSize, o.rect.size(), o.halign, o.valign, o.wordWrap)
                   .fits();
        }
        items << item;
        break;
      }
      case ObjectKind::Line:
        item.kind = DrawItem::Line;
        items << item;
        break;
      case ObjectKind::Rect:
        item.kind = DrawItem::Rect;
        items << item;
        break;
      case ObjectKind::Picture:
        item.kind = DrawItem::Image;
        // The picture bytes are decoded anew for each placement.
        item.image = QImage::fromData(o.picture);
        item.keepAspect = o.keepAspect;
        item.frame = o.frame;
        items << item;
        break;
      case ObjectKind::Barcode:
        emitBarcode(o, item);
        break;
    }
  }

  // `base` is taken by value and copied into each bar and the text item, so they share its rect,
  // colour and object name.
  void emitBarcode(const ReportObject &o, DrawItem base) {
    QList<DrawItem> &items = out_.pages[current_].items;
    // Bar code data is expanded without a display format and without HTML decoding.
    const ExpandResult data = ExpandMemo(o.text, DisplayFormat(), false, ctx_);
    note(data.errors);
    if (data.text.trimmed().isEmpty()) return;  // nothing to encode, e.g. on a blank form
    BarcodeShape shape;
    QString error;
    if (!EncodeBarcode(o.barcodeType, data.text, &shape, &error)) {
      note({error});
      return;
    }
    // Every type other than QR is drawn as a linear symbol.
    const bool linear = o.barcodeType.compare(QLatin1String("QR"), Qt::CaseInsensitive) != 0;
    QRectF area = base.rect;
    // Reserves 3.5 mm under the bars for the text, keeping at least 1 mm of bars, e.g. a 12 mm box
    // leaves 8.5 mm.
    if (linear && o.barcodeText) area.setHeight(qMax(1.0, area.height() - kBarcodeTextHeight));
    // Scales from module units to millimetres; a linear symbol is stretched separately across and
    // down to fill the area.
    double sx = area.width() / shape.size.width(), sy = area.height() / shape.size.height();
    if (!linear) {  // square modules, centred
      // QR takes the smaller scale on both axes, e.g. a 30 × 20 mm area and a 25 × 25 symbol give
      // 0.8 mm modules in a centred 20 × 20 mm square.
      sx = sy = qMin(sx, sy);
      area = QRectF(area.center().x() - shape.size.width() * sx / 2, area.center().y() - shape.size.height() * sy / 2,
                    shape.size.width() * sx, shape.size.height() * sy);
    } else {
      sy = area.height() / shape.size.height();
    }
    for (const QRectF &m : shape.modules) {
      DrawItem bar = base;
      bar.kind = DrawItem::Fill;
      // Bars are filled with the object's text colour.
      bar.fill = o.color;
      bar.rect = QRectF(area.left() + m.left() * sx, area.top() + m.top() * sy, m.width() * sx, m.height() * sy);
      items << bar;
    }
    if (linear && o.barcodeText) {
      DrawItem text = base;
      text.kind = DrawItem::Text;
      text.text = data.text;
      text.font = o.font;
      text.halign = HAlign::Center;
      text.valign = VAlign::Center;
      text.wordWrap = false;
      // The text strip spans the object's full width, directly under the bars.
      text.rect = QRectF(base.rect.left(), area.bottom(), base.rect.width(), kBarcodeTextHeight);
      items << text;
    }
  }

  // `current_` indexes the page being filled in out_.pages. `y_` is the running top of the next
  // band in mm. `fresh_` stays true until a body band is placed on the page.
  const ReportPage &page_;
  ExprContext &ctx_;
  PreparedReport &out_;
  QString lineName_;
  int current_ = -1;
  int pageNumber_ = 0;
  double y_ = 0;
  bool fresh_ = true;
};

}  // namespace

ReportEngine::ReportEngine() = default;

bool ReportEngine::loadFromFile(const QString &path, QString *error) {
  template_ = ReportTemplate();
  ReportTemplate loaded;
  if (!LoadTemplateFile(path, &loaded, error)) return false;
  template_ = loaded;
  return true;
}

void ReportEngine::clear() {
  template_ = ReportTemplate();
  // Data sets and registered functions are kept.
  prepared_ = PreparedReport();
}

void ReportEngine::setDataSet(const DataSet &dataSet) {
  // Names match exactly here, whereas registerFunction matches names ignoring case.
  for (DataSet &d : dataSets_)
    if (d.name() == dataSet.name()) {
      d = dataSet;
      return;
    }
  dataSets_ << dataSet;
}

// The pointer points into dataSets_; a later setDataSet that appends may move the list's elements.
DataSet *ReportEngine::dataSet(const QString &name) {
  for (DataSet &d : dataSets_)
    if (d.name() == name) return &d;
  return nullptr;
}

void ReportEngine::registerFunction(const UserFunction &function) {
  for (UserFunction &f : context_.functions)
    if (f.name.compare(function.name, Qt::CaseInsensitive) == 0) {
      f = function;
      return;
    }
  context_.functions << function;
}

bool ReportEngine::setObjectText(const QString &name, const QString &text) {
  ReportObject *o = findObject(name);
  if (!o) return false;
  o->text = text;
  return true;
}

bool ReportEngine::setObjectVisible(const QString &name, bool visible) {
  ReportObject *o = findObject(name);
  if (!o) return false;
  o->visible = visible;
  return true;
}

void ReportEngine::setCopies(int copies) {
  for (ReportPage &p : template_.pages) p.pageCount = qBound(1, copies, 999);  // the format's limit
}

bool ReportEngine::prepare(bool append) {
  // With append, earlier pages, errors and paper options are kept.
  if (!append) prepared_ = PreparedReport();
  if (template_.pages.isEmpty()) return false;
  context_.dataSets.clear();
  // The context's pointers into dataSets_ are rebuilt on each run, since setDataSet may have
  // changed the list.
  for (const DataSet &d : dataSets_) context_.dataSets.insert(d.name(), &d);
  // One time stamp serves the whole run, so DATE and TIME agree on every page.
  context_.now = QDateTime::currentDateTime();
  for (const ReportPage &page : template_.pages)
    for (int copy = 0; copy < qMax(1, page.pageCount); ++copy) {
      PageBuilder builder(page, context_, prepared_);
      builder.build();
    }
  return true;
}

}  // namespace report
