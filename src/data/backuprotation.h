#pragma once
// Which automatic backups ("yyyy-MM-dd_data.bak" in the backup folder) stay:
// the newest 14 days, the newest backup of each of the newest 8 weeks and of
// each of the newest 12 months. Other files in the folder (safety copies
// before a restore or repair, files the user put there) are never touched.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct BackupRotation {
  int days = 14;
  int weeks = 8;
  int months = 12;
};

// The days among `days` whose backups go (any order in, oldest first out).
QList<QDate> BackupDaysToPrune(QList<QDate> days, const BackupRotation &rotation = {});

// Deletes the automatic backups in `folder` that the rotation lets go.
// Returns the names deleted.
QStringList PruneAutoBackups(const QString &folder, const BackupRotation &rotation = {});

// Removes what killed or failed runs left behind: temporary backup files in
// the backup folder and temporary files of data-file swaps and first-start
// creation beside the data file. Returns the names removed. Call only while
// holding the data file's lock.
QStringList RemoveLeftoverFiles(const QString &backupFolder, const QString &dataFile);
