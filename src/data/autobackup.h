#pragma once
// Consistent copies of the open data file: the automatic backup made at every
// exit, and the copy routine database maintenance can reuse.
#include <QDate>
#include <QString>

#include "data/verifiedbackup.h"

// CurrentSession().appPath + "/自动备份数据".
QString AutoBackupDir();
// AutoBackupDir() + "/yyyy-MM-dd_data.bak".
QString AutoBackupPath(const QDate &day);

// Writes a verified copy of the open data file to `target` (online backup on
// a temporary name beside it, integrity and row counts checked, then renamed
// over `target` in one step). On failure `target` is left as it was and no
// partial file stays. Safe to run on a worker thread once started.
bool BackupDatabaseTo(const QString &target, QString *error = nullptr, const BackupProgress &progress = {});

// The backup of the given day, replacing an earlier one of the same day only
// when the new one is verified; then older days are pruned by the rotation
// (14 daily, 8 weekly, 12 monthly). Creates the folder when it is missing.
// Nothing to do (and true) while a server database is open.
bool MakeAutoBackup(const QDate &day, QString *error = nullptr, const BackupProgress &progress = {});
