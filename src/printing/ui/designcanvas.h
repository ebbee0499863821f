#pragma once
// The drawing surface of the report designer: the page true to the paper
// (every mm on screen is a mm on the form, bands where they print on the
// first page), rulers in mm above and left of it, band captions in the
// left margin outside the page, the objects drawn as they print, and the
// selection. Mouse and keys edit the document.
#include <QWidget>

#include "printing/report/designdocument.h"

class DesignCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit DesignCanvas(report::DesignDocument *doc, QWidget *parent = nullptr);

  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  // Pixel position of a point given in mm inside a band, for tests and tools.
  QPoint toPixels(int band, const QPointF &mm) const;
  // Where a band's top edge lies on the paper, mm from the paper's top.
  double bandTop(int band) const;
  QSize sizeHint() const override;

 signals:
  void changed();  // the document changed
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

 private:
  struct BandPlace {
    int band;
    double top;  // mm from the paper's top
  };
  QList<BandPlace> places() const;
  double pxPerMm() const;
  QPointF toMm(const QPoint &p) const;                      // paper mm
  QRectF objectRectMm(int band, const QRectF &rect) const;  // paper mm
  bool onHandle(const QPointF &mm) const;
  // The topmost object under the point, or {-1, -1}.
  report::ObjectRef objectAt(const QPointF &mm) const;
  void paintRulers(QPainter &p);

  report::DesignDocument *doc_;
  double zoom_ = 1.5;
  enum class Drag { None, Move, Resize, Select } drag_ = Drag::None;
  QPointF pressMm_;
  QPointF currentMm_;
  QRectF startRect_;
  int dragCount_ = 0;
};
