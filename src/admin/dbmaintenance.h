#pragma once
// Database maintenance on the open data file: clearing the business data,
// backing up, restoring from a backup and compacting. Repair is in
// admin/dbrepair.h. No message boxes here: results are values and texts.
#include <QString>
#include <QStringList>

#include "data/verifiedbackup.h"

// Tables emptied by ClearBusinessData, in this order.
const QStringList &ClearedTables();

// Empties ClearedTables(), puts every grid back to its default columns,
// restarts every key counter except the operators' and writes the log line
// "清空数据", all in one transaction. Staff and settings stay.
bool ClearBusinessData();

// "yyyy-MM-dd_data.bak" of today: the name the backup dialog proposes.
QString SuggestedBackupName();

// A consistent copy of the data file at `target`, replacing a file of that
// name in one step. Refuses the data file itself as target. On a server:
// one snapshot of the server's data written as a data file of this program.
bool BackupDataFile(const QString &target, QString *error, const BackupProgress &progress = {});

enum class RestoreResult {
  Restored,  // `source` is the data file now and open
  Refused,   // not a usable data file of this program; nothing was touched
  Failed,    // the swap failed; the old data is in place and open
  NotOpen    // no data file could be opened again; *message says where the data is
};

// Checks a copy of `source` and puts it in the place of the data file; the
// current data file is kept in *safetyCopy (in the automatic-backup folder).
// On a server the file's rows replace the server's in one transaction, after
// the server's data was backed up into *safetyCopy.
RestoreResult RestoreDataFile(const QString &source, QString *message, QString *safetyCopy = nullptr);

// Rebuilds the data file in place (SQLite VACUUM); the data stays as it is.
// On a server: VACUUM (ANALYZE) of the database.
bool CompactDataFile(QString *error = nullptr);

// A server keeps its own integrity: there is nothing to repair from a desk,
// and ServerRepairNote() says so.
bool RepairKeptByServer();
QString ServerRepairNote();
