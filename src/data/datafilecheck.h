#pragma once
// The check a data file gets when the program opens it, and the backups an
// operator can fall back on when it fails. Each call opens its own read-only
// connection, so the checks may run on a worker thread.
#include <QDateTime>
#include <QString>

// SQLite's quick check of the file's structure: empty when sound, else the
// first problems found (or why the file could not be read at all).
QString QuickCheckDataFile(const QString &path);

struct BackupCandidate {
  QString path;  // empty when there is none
  QDateTime written;
  qint64 receipts = -1;
};

// The most recently written backup file ("*.bak") in `folder` that passes the
// quick check and holds the receipts table, with its receipt count.
BackupCandidate NewestSoundBackup(const QString &folder);
