#pragma once
// The template being edited in the designer: selection, moves and resizes
// snapped to a millimetre grid, adding and deleting objects, undo/redo and
// saving back to the file it came from. No widgets here; the designer window
// only forwards the user's actions.
#include <QList>
#include <QString>
#include <QUndoStack>
#include <functional>

#include "printing/report/reportmodel.h"

namespace report {

// One object of the page: its band and its index there.
struct ObjectRef {
  int band = -1;
  int object = -1;
  bool operator==(const ObjectRef &o) const { return band == o.band && object == o.object; }
};

// How alignSelected lines the selection up against the object selected last.
enum class Alignment { Left, Right, Top, Bottom, SameWidth, SameHeight, DistributeAcross, DistributeDown };

class DesignDocument {
 public:
  DesignDocument();
  DesignDocument(const DesignDocument &) = delete;
  DesignDocument &operator=(const DesignDocument &) = delete;
  bool load(const QString &path, QString *error);
  // Saves to the file it was loaded from (atomically).
  bool save(QString *error);
  QString path() const { return path_; }

  const ReportTemplate &report() const { return report_; }
  // The page shown in the designer (an empty page before a template is
  // loaded). Every edit below works on it.
  const ReportPage &page() const;
  int currentPage() const { return page_; }
  int pageCount() const { return report_.pages.size(); }
  // Shows another page; the selection is cleared. False for no such page.
  bool setCurrentPage(int index);
  // A new empty page after the current one, with its paper and margins,
  // becomes the current page; deleting removes the current page unless it
  // is the only one. One undo step each.
  bool addPage();
  bool deletePage();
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
  // Several objects, from any band; the current object is the last one
  // selected and the one others are aligned to.
  QList<ObjectRef> selection() const;
  // Shift+click: adds the object to the selection or takes it out.
  void toggleSelected(int band, int object);
  // Rubber band: exactly these objects, the last one current.
  void setSelection(const QList<ObjectRef> &objects);

  // Every change below records one undo step; changes with the same
  // non-empty key in a row (typing in one field, one mouse drag) merge into
  // one step.
  // Moves or resizes every selected object by exactly the given steps (the
  // arrow keys, a drag of the selection).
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
  // Deletes every selected object.
  bool deleteSelected();
  // One undo step for the whole selection; false when fewer objects are
  // selected than the alignment needs (2, distributing 3).
  bool alignSelected(Alignment how);
  // Copy keeps the selected objects for paste, which puts them into the
  // selected band (each into its own band when none is selected), one grid
  // step off when that band already holds them, with new names.
  bool copySelected();
  bool canPaste() const { return !clipboard_.isEmpty(); }
  bool paste();
  // Copy and paste in one, leaving what was copied before.
  bool duplicateSelected();

  // Bands: one of each kind on a page. Adding selects the new band; the
  // kinds a page can hold are those of BandKind.
  bool addBand(BandKind kind);
  bool deleteBand();
  bool setBandKind(BandKind kind);

  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  bool undo();
  bool redo();
  // The undo history: one command per step, for an undo view or actions.
  QUndoStack &history() { return history_; }
  bool isModified() const { return modified_; }
  // Ends merging, so that the next change starts a new undo step.
  void breakMerge() { lastKey_.clear(); }

 private:
  struct State {
    ReportTemplate report;
    int page;
    int band;
    int object;
    QList<ObjectRef> extra;
  };
  class StepCommand;
  State state() const { return {report_, page_, band_, object_, extra_}; }
  void restore(const State &s);
  struct Copied {
    int band;
    ReportObject object;
  };
  // Applies the change to every selected object; one undo step when any changed.
  bool changeSelected(const std::function<QRectF(const QRectF &)> &change, const QString &key);
  bool pasteObjects(const QList<Copied> &objects, bool toCurrentBand);
  bool hasBand(BandKind kind) const;
  void record(const QString &key);
  ReportBand *band();
  ReportObject *object();

  QString path_;
  ReportTemplate report_;
  int page_ = 0;
  int band_ = -1;
  int object_ = -1;
  QList<ObjectRef> extra_;  // selected besides the current object
  QList<Copied> clipboard_;
  double grid_ = 1.0;
  QUndoStack history_;
  QString lastKey_;
  bool modified_ = false;
};

}  // namespace report
