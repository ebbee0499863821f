/*
 * Runs an import over a sheet in slices. Start schedules runSlice through zero-delay timers so the
 * event loop runs between slices, while RunToEnd calls runSlice in a loop until finish clears
 * running_. Each slice imports records from next_ onward in one database transaction until 40 ms
 * have passed, sorts the results into success_ and errors_, and reports them through RowsDone.
 */
#include "masterdata/import/importrun.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include "data/database.h"
#include "masterdata/import/importlog.h"

namespace {
constexpr qint64 kSliceMs = 40;
}

ImportRun::ImportRun(int mode, const QList<int> &columns, SheetTable table, QObject *parent)
    : QObject(parent), importer_(mode, columns), table_(std::move(table)) {}

void ImportRun::Start() {
  running_ = true;
  QTimer::singleShot(0, this, [this] { runSlice(true); });
}

void ImportRun::RunToEnd() {
  running_ = true;
  while (running_) runSlice(false);
}

void ImportRun::runSlice(bool scheduleNext) {
  QElapsedTimer clock;
  clock.start();
  QSqlDatabase db = DbConnection();
  const bool batch = db.transaction();
  QList<ImportRowResult> results;
  const int first = next_;
  // The results.isEmpty() test makes each slice import at least one row even when the clock
  // already reads 40 ms or more, so every call of runSlice moves next_ forward while rows remain.
  while (next_ < Total() && (results.isEmpty() || clock.elapsed() < kSliceMs)) {
    results.append(importer_.Import(table_.records.at(next_)));
    ++next_;
  }
  // When transaction() failed, the rows were written without a batch and nothing is committed
  // here; only the failed commit of an opened batch is rolled back.
  if (batch && !db.commit()) {
    db.rollback();
    // Nothing of the slice was stored: none of its rows may count as imported.
    for (int i = 0; i < results.size(); ++i) {
      if (!results[i].ok) continue;
      results[i].ok = false;
      results[i].line =
          QStringLiteral("导入失败！行【") + QString::number(table_.records.at(first + i).row) + QStringLiteral("】");
    }
  }
  for (const ImportRowResult &r : results) (r.ok ? success_ : errors_).append(r.line);
  emit RowsDone(results, next_);
  if (next_ >= Total()) {
    finish();
  } else if (scheduleNext) {
    // The next slice after the event loop had its turn.
    QTimer::singleShot(0, this, [this] { runSlice(true); });
  }
}

void ImportRun::finish() {
  running_ = false;
  // The day log is written only once, at the end of the run, with every error line of the run
  // stamped with the same finishing time.
  if (!errors_.isEmpty()) WriteErrorLog(ImportErrorLogText(errors_, QDateTime::currentDateTime()));
  emit Finished();
}
