#include "data/autobackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/session.h"
#include "data/backuprotation.h"
#include "data/database.h"
#include "data/ownerfiles.h"

QString AutoBackupDir() { return AppFile(QStringLiteral("自动备份数据")); }

QString AutoBackupPath(const QDate &day) {
  return AutoBackupDir() + QLatin1Char('/') + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_data.bak");
}

bool BackupDatabaseTo(const QString &target, QString *error, const BackupProgress &progress) {
  auto fail = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  // Path only: the open connection belongs to the window's thread, this may run on a worker.
  if (TheDatabase().FilePath().isEmpty()) return fail(QStringLiteral("数据库未打开"));
  const QFileInfo info(target);
  // The program's own backup folder is the owner's only; a folder the user
  // chose is left as it is, the file in it is the owner's only.
  const bool ownFolder =
      QFileInfo(info.absolutePath()).absoluteFilePath() == QFileInfo(AutoBackupDir()).absoluteFilePath();
  if (!(ownFolder ? MakeOwnerFolder(info.absolutePath()) : QDir().mkpath(info.absolutePath())))
    return fail(QStringLiteral("无法创建文件夹：") + info.absolutePath());
  if (QFileInfo(target).isDir()) return fail(QStringLiteral("无法写入备份文件：") + target);
  return WriteVerifiedBackup(TheDatabase().FilePath(), info.absoluteFilePath(), error, progress);
}

bool MakeAutoBackup(const QDate &day, QString *error, const BackupProgress &progress) {
  // Desks of a server don't each copy the shared database at every exit;
  // the server's own backups keep it.
  if (TheDatabase().Target().isServer()) return true;
  if (!BackupDatabaseTo(AutoBackupPath(day), error, progress)) return false;
  // Only a verified new backup lets older ones go.
  PruneAutoBackups(AutoBackupDir());
  return true;
}
