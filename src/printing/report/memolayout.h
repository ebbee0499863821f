#pragma once
// Memo text laid out once, on a fixed high-resolution reference, with
// fractional font sizes. The same layout is drawn to the preview, PDF, PNG
// and printer, so line breaks and glyph positions are the same everywhere.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

#include "printing/report/reportmodel.h"

class QPainter;
class QTextLayout;

namespace report {

inline constexpr double kTextPadding = 0.5;  // mm between a memo's box and its text, left and right

class MemoLayout {
 public:
  // Lays `text` out in a box of `box` mm (padding included) at `pointSize`
  // (the font's own size is ignored so that fitting can try others).
  MemoLayout(const QString &text, const FontSpec &font, double pointSize, const QSizeF &box, HAlign halign,
             VAlign valign, bool wordWrap);
  ~MemoLayout();
  MemoLayout(const MemoLayout &) = delete;
  MemoLayout &operator=(const MemoLayout &) = delete;

  // Height of all lines, mm.
  double contentHeight() const { return contentHeight_; }
  // Whether every line lies inside the box, across and down.
  bool fits() const { return fits_; }
  // The text of each line, in order.
  QStringList lines() const;
  // Distinct font files the glyphs come from (1 when the face has them all).
  int fontCount() const;

  // Draws with the painter's origin at the paper's top-left corner, the box
  // at `boxTopLeft` mm, and dotsPerMm device pixels per millimetre. With
  // clip, nothing is drawn outside the box.
  void draw(QPainter &painter, const QPointF &boxTopLeft, double dotsPerMm, bool clip) const;

 private:
  std::unique_ptr<QTextLayout> layout_;
  QSizeF box_;
  double offsetY_ = 0;  // mm from the box top to the first line
  double contentHeight_ = 0;
  bool fits_ = true;
};

// The largest size from the memo's own size down to minSize, in steps of
// 0.05 pt, at which the text fits its box; minSize when none does.
double ShrinkToFitPointSize(const QString &text, const FontSpec &font, double minSize, const QSizeF &box, HAlign halign,
                            VAlign valign, bool wordWrap);

}  // namespace report
