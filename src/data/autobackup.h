#pragma once
// Consistent copies of the open data file: the automatic backup made at every
// exit, and the copy routine database maintenance can reuse.
#include <QDate>
#include <QString>

// CurrentSession().appPath + "/自动备份数据".
QString AutoBackupDir();
// AutoBackupDir() + "/yyyy-MM-dd_data.bak".
QString AutoBackupPath(const QDate &day);

// Writes a consistent copy of the open database (ShareConn) to `target` with
// "VACUUM INTO" on a temporary name beside it, then renames it over `target`
// in one step. On failure `target` is left as it was and no partial file stays.
bool BackupDatabaseTo(const QString &target, QString *error = nullptr);

// The backup of the given day, replacing an earlier one of the same day;
// other days' files stay. Creates the folder when it is missing.
bool MakeAutoBackup(const QDate &day, QString *error = nullptr);
