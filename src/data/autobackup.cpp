#include "data/autobackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>

#include "core/session.h"
#include "data/ownerfiles.h"
#include "data/sharedm.h"

QString AutoBackupDir() { return AppFile(QStringLiteral("自动备份数据")); }

QString AutoBackupPath(const QDate &day) {
  return AutoBackupDir() + QLatin1Char('/') + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_data.bak");
}

bool BackupDatabaseTo(const QString &target, QString *error) {
  auto fail = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  if (!ShareDM1().IsOpen()) return fail(QStringLiteral("数据库未打开"));
  const QFileInfo info(target);
  // The program's own backup folder is the owner's only; a folder the user
  // chose is left as it is, the file in it is the owner's only.
  const bool ownFolder = QFileInfo(info.absolutePath()).absoluteFilePath() == QFileInfo(AutoBackupDir()).absoluteFilePath();
  if (!(ownFolder ? MakeOwnerFolder(info.absolutePath()) : QDir().mkpath(info.absolutePath())))
    return fail(QStringLiteral("无法创建文件夹：") + info.absolutePath());
  const OwnerOnlyCreation ownerOnly;
  // VACUUM INTO refuses an existing file, and a crash half-way must not leave a
  // damaged backup under the real name: write beside it, then rename.
  const QString temp = info.absoluteFilePath() + QStringLiteral(".") +
                       QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
  QSqlQuery q(ShareConn());
  q.prepare(QStringLiteral("vacuum into ?"));
  q.addBindValue(QDir::toNativeSeparators(temp));
  if (!q.exec()) {
    const QString why = q.lastError().text();
    QFile::remove(temp);
    return fail(why);
  }
  q.finish();
  // rename() replaces an existing target atomically.
  if (!RestrictToOwner(temp) || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
    QFile::remove(temp);
    return fail(QStringLiteral("无法写入备份文件：") + target);
  }
  return true;
}

bool MakeAutoBackup(const QDate &day, QString *error) { return BackupDatabaseTo(AutoBackupPath(day), error); }
