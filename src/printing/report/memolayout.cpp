/*
 * Lays out memo text once on a fixed high-resolution reference device and scales that layout when
 * drawing, so line breaks and fit checks do not depend on the printer or screen. The constructor
 * breaks the text within the box width minus padding on both sides, then stores the content
 * height, the vertical offset for the alignment and whether the text fits. lines(), fontCount()
 * and draw() all read that one layout. ShrinkToFitPointSize builds layouts at smaller sizes to
 * find the largest one that fits.
 */
#include "printing/report/memolayout.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QtMath>

#include "printing/report/printfonts.h"

namespace report {

namespace {

// The reference device: 50 dots per mm (1270 dpi) is a whole number of
// dots per metre, so the image reports it exactly.
constexpr double kReferenceDotsPerMm = 50;

QPaintDevice *ReferenceDevice() {
  // Built on the first call and shared afterwards: 50 dots per mm is 50000 dots per metre.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(kReferenceDotsPerMm * 1000));
    image.setDotsPerMeterY(int(kReferenceDotsPerMm * 1000));
    return image;
  }();
  return &device;
}

QFont ReferenceFont(const FontSpec &spec, double pointSize) {
  InstallFontSubstitutions();
  QFont f(InstalledFamily(spec.family));
  f.setStyleHint(QFont::Serif);
  // Unhinted outlines scale linearly, so advances do not depend on size rounding.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  f.setPointSizeF(qMax(0.5, pointSize));
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  // Binding the font to the reference device gives metrics in its dots rather than the screen's.
  return QFont(f, ReferenceDevice());
}

Qt::Alignment HorizontalFlag(HAlign a) {
  return a == HAlign::Left ? Qt::AlignLeft : a == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
}

}  // namespace

MemoLayout::MemoLayout(const QString &text, const FontSpec &font, double pointSize, const QSizeF &box, HAlign halign,
                       VAlign valign, bool wordWrap)
    : box_(box) {
  QString content = text;
  // Carriage returns are dropped and newlines become line separators, so CRLF gives one break and
  // the text stays a single paragraph.
  content.remove(QChar('\r'));
  content.replace(QChar('\n'), QChar::LineSeparator);
  layout_ = std::make_unique<QTextLayout>(content, ReferenceFont(font, pointSize), ReferenceDevice());
  QTextOption option(HorizontalFlag(halign));
  option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);
  // Width in reference dots: a 40 mm box with padding p gives (40 - 2p) * 50.
  const double width = qMax(0.0, box.width() - 2 * kTextPadding) * kReferenceDotsPerMm;
  double y = 0;
  bool across = true;
  layout_->beginLayout();
  for (;;) {
    QTextLine line = layout_->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
    // A line wider than the column, such as unwrapped text or a string that cannot be broken,
    // means the text does not fit across.
    if (line.naturalTextWidth() > width + 0.01) across = false;
  }
  layout_->endLayout();
  contentHeight_ = y / kReferenceDotsPerMm;
  fits_ = across && contentHeight_ <= box.height() + 0.001;
  // The offset is negative when the content is taller than the box, so bottom and centred text
  // then reaches above the top.
  offsetY_ = valign == VAlign::Top      ? 0
             : valign == VAlign::Center ? (box.height() - contentHeight_) / 2
                                        : box.height() - contentHeight_;
}

MemoLayout::~MemoLayout() = default;

QStringList MemoLayout::lines() const {
  QStringList out;
  const QString content = layout_->text();
  for (int i = 0; i < layout_->lineCount(); ++i) {
    const QTextLine line = layout_->lineAt(i);
    QString part = content.mid(line.textStart(), line.textLength());
    // A separator belongs to the line it ends and is not part of the visible text.
    part.remove(QChar::LineSeparator);
    out << part;
  }
  return out;
}

int MemoLayout::fontCount() const {
  QSet<QString> files;
  for (const QGlyphRun &run : layout_->glyphRuns()) {
    const QRawFont raw = run.rawFont();
    // Distinct family and style pairs of the glyph runs, so fallback fonts chosen for missing
    // characters are counted too.
    files.insert(raw.familyName() + QLatin1Char('/') + raw.styleName());
  }
  return files.size();
}

void MemoLayout::draw(QPainter &p, const QPointF &boxTopLeft, double dotsPerMm, bool clip) const {
  p.save();
  p.translate(boxTopLeft * dotsPerMm);
  // Scales reference dots to target dots: about 11.81 dots per mm at 300 dpi gives a scale of
  // about 0.236.
  p.scale(dotsPerMm / kReferenceDotsPerMm, dotsPerMm / kReferenceDotsPerMm);
  // The clip covers the padded text column and the box height, intersected with any clip already
  // set.
  if (clip)
    p.setClipRect(
        QRectF(kTextPadding * kReferenceDotsPerMm, 0, qMax(0.0, box_.width() - 2 * kTextPadding) * kReferenceDotsPerMm,
               box_.height() * kReferenceDotsPerMm),
        Qt::IntersectClip);
  layout_->draw(&p, QPointF(kTextPadding * kReferenceDotsPerMm, offsetY_ * kReferenceDotsPerMm));
  p.restore();
}

double ShrinkToFitPointSize(const QString &text, const FontSpec &font, double minSize, const QSizeF &box, HAlign halign,
                            VAlign valign, bool wordWrap) {
  const double top = font.pointSize;
  const double bottom = qMin(minSize, top);
  auto fitsAt = [&](double size) { return MemoLayout(text, font, size, box, halign, valign, wordWrap).fits(); };
  // Empty text, or text that already fits, keeps the font's own size.
  if (text.isEmpty() || fitsAt(top)) return top;
  // Sizes in 0.05 pt steps; a smaller size never needs more room, so the
  // largest fitting step is found by bisection.
  int low = 0, high = int(std::floor((top - bottom) / 0.05 + 1e-9));
  // high counts 0.05 pt steps down to the minimum, 40 from 10 pt to 8 pt; when even the minimum
  // does not fit, it is returned as it is.
  if (!fitsAt(top - high * 0.05)) return bottom;
  // Step low is known not to fit and step high to fit; the loop ends on the smallest fitting step,
  // which is the largest size.
  while (high - low > 1) {
    const int mid = (low + high) / 2;
    if (fitsAt(top - mid * 0.05))
      high = mid;
    else
      low = mid;
  }
  return top - high * 0.05;
}

}  // namespace report
