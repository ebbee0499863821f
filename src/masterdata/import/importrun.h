#pragma once
// One run of the import over a sheet. The records are imported on the
// caller's thread in short slices between which the event loop runs, so the
// window stays responsive and can show the progress row by row. The rows of
// a slice share one transaction (one disk commit for many rows); each row
// still sits in its own savepoint, so a failing row is undone alone. When a
// slice cannot be committed, its rows are reported as failed.
#include <QObject>
#include <QStringList>

#include "masterdata/import/masterimport.h"
#include "masterdata/import/sheettable.h"

class ImportRun : public QObject {
  Q_OBJECT
 public:
  ImportRun(int mode, const QList<int> &columns, SheetTable table, QObject *parent = nullptr);

  // Starts the run on the event loop; Finished follows the last row.
  void Start();
  // The whole run at once, without the event loop.
  void RunToEnd();

  bool IsRunning() const { return running_; }
  int Total() const { return int(table_.records.size()); }
  int Done() const { return next_; }
  const QStringList &SuccessLines() const { return success_; }
  const QStringList &ErrorLines() const { return errors_; }

 signals:
  void RowsDone(const QList<ImportRowResult> &results, int done);
  void Finished();

 private:
  void runSlice(bool scheduleNext);
  void finish();

  MasterImporter importer_;
  SheetTable table_;
  int next_ = 0;
  bool running_ = false;
  QStringList success_;
  QStringList errors_;
};
