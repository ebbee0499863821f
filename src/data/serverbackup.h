#pragma once
// Backups of a server database and their way back. A server's data is backed
// up into a data file of this program (so a backup opens on any desk, with
// or without a server), and such a file is loaded into a server database:
// to restore a backup, or to move a desk's data file up to a new server.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/dbtarget.h"
#include "data/tablecopy.h"

// Writes every row of the server database as one consistent snapshot
// (repeatable read) into a new data file at `target`: made under a
// temporary name beside it, tallied against the snapshot, checked and then
// renamed over `target` in one step. On failure `target` is as it was and
// no partial file stays. Opens connections of its own, so it may run on a
// worker thread.
bool WriteServerBackup(const DatabaseTarget &server, const QString &target, QString *error,
                       const CopyProgress &progress = {});

// True when the server database holds receipts, receipt lines, customers,
// rooms or queued messages (more than the first rows of a new database).
bool ServerHoldsData(QSqlDatabase db, bool *holds, QString *error);

enum class LoadResult {
  Loaded,    // the file's rows are the server's now, tallied equal
  NotEmpty,  // `requireEmpty` and the server held data: nothing changed
  Failed     // nothing changed; *error says why
};

// Replaces the rows of every program table in the server database `db` by
// those of the data file `file` (a checked, current data file of this
// program), in one transaction: other desks see the old data or the new,
// never a mix, and may read but not write meanwhile. The copy is tallied
// against the file before it is committed. *tallies gets the file's.
LoadResult LoadFileIntoServer(QSqlDatabase db, const QString &file, bool requireEmpty, QString *error,
                              const CopyProgress &progress = {}, QList<TableTally> *tallies = nullptr);
