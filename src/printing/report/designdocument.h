#pragma once
// The template being edited in the designer: selection, moves and resizes
// snapped to a millimetre grid, adding and deleting objects, undo/redo and
// saving back to the file it came from. No widgets here; the designer window
// only forwards the user's actions.
#include <QList>
#include <QString>
#include <functional>

#include "printing/report/reportmodel.h"

namespace report {

class DesignDocument {
 public:
  bool load(const QString &path, QString *error);
  // Saves to the file it was loaded from (atomically).
  bool save(QString *error);
  QString path() const { return path_; }

  const ReportTemplate &report() const { return report_; }
  // The page shown in the designer (the first one; an empty page before a
  // template is loaded).
  const ReportPage &page() const;
  // Bands in the order they are stacked on the page.
  QList<int> bandOrder() const;

  double grid() const { return grid_; }
  void setGrid(double mm) { grid_ = qMax(0.1, mm); }
  double snap(double mm) const;

  int selectedBand() const { return band_; }
  int selectedObject() const { return object_; }
  const ReportBand *currentBand() const;
  const ReportObject *currentObject() const;
  void select(int band, int object = -1);
  bool selectByName(const QString &name);

  // Every change below records one undo step; changes with the same
  // non-empty key in a row (typing in one field, one mouse drag) merge into
  // one step.
  // Moves or resizes by exactly the given steps (the arrow keys).
  bool moveSelected(double dx, double dy, const QString &key = QString());
  bool resizeSelected(double dw, double dh, const QString &key = QString());
  // Sets the selected object's box, snapped to the grid unless told not to
  // (typed values).
  bool setSelectedRect(const QRectF &rect, const QString &key = QString(), bool toGrid = true);
  bool editSelected(const std::function<void(ReportObject &)> &change, const QString &key = QString());
  bool editBand(const std::function<void(ReportBand &)> &change, const QString &key = QString());
  bool editPage(const std::function<void(ReportPage &)> &change, const QString &key = QString());
  // Adds an object of that kind to the selected band (the first band when
  // none is selected) and selects it.
  bool addObject(ObjectKind kind);
  bool deleteSelected();

  bool canUndo() const { return !undo_.isEmpty(); }
  bool canRedo() const { return !redo_.isEmpty(); }
  bool undo();
  bool redo();
  bool isModified() const { return modified_; }
  // Ends merging, so that the next change starts a new undo step.
  void breakMerge() { lastKey_.clear(); }

 private:
  struct State {
    ReportTemplate report;
    int band;
    int object;
  };
  void record(const QString &key);
  ReportBand *band();
  ReportObject *object();

  QString path_;
  ReportTemplate report_;
  int band_ = -1;
  int object_ = -1;
  double grid_ = 1.0;
  QList<State> undo_;
  QList<State> redo_;
  QString lastKey_;
  bool modified_ = false;
};

}  // namespace report
