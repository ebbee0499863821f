#pragma once
// The drawing surface of the report designer: the page with its bands
// stacked under labelled strips, the objects drawn as they print, and the
// selection with its resize handle. Mouse and arrow keys edit the document.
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
  QSize sizeHint() const override;

 signals:
  void changed();           // the document changed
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
    double stripTop;  // mm from the top of the canvas
    double bodyTop;
  };
  QList<BandPlace> places() const;
  double pxPerMm() const;
  QPointF toMm(const QPoint &p) const;
  QRectF objectRectMm(int band, const QRectF &rect) const;  // on the canvas, mm
  bool onHandle(const QPointF &mm) const;

  report::DesignDocument *doc_;
  double zoom_ = 1.5;
  enum class Drag { None, Move, Resize } drag_ = Drag::None;
  QPointF pressMm_;
  QRectF startRect_;
  int dragCount_ = 0;
};
