/*
 * Keeps one writer per data file with a QLockFile beside it, plus an owner file that adds the user
 * and computer name. TryAcquire takes the lock without waiting and, on success, writes the owner
 * file. On refusal it reads both files through Holder to name who holds the lock. The destructor
 * removes the owner file and releases the lock only if this object acquired it.
 */
#include "app/datafilelock.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSaveFile>
#include <QSysInfo>

namespace {
// QLockFile records process and computer; the user is written beside it.
QString ownerPath(const QString &dataFile) { return DataFileLockPath(dataFile) + QStringLiteral(".owner"); }
}  // namespace

QString DataFileLockPath(const QString &dataFile) { return dataFile + QStringLiteral(".lock"); }

QString CurrentUserName() {
  // The account of the effective user id comes first; the USER variable and then a bare "uid N"
  // cover a user missing from the password database.
  if (const passwd *pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  const QString env = qEnvironmentVariable("USER");
  return env.isEmpty() ? QStringLiteral("uid %1").arg(geteuid()) : env;
}

QString CurrentHostName() {
  const QString host = QSysInfo::machineHostName();
  return host.isEmpty() ? QHostInfo::localHostName() : host;
}

DataFileLock::DataFileLock(const QString &dataFile)
    : dataFile_(dataFile), lock_(std::make_unique<QLockFile>(DataFileLockPath(dataFile))) {
  // Held as long as the program runs, so age says nothing: only a dead owner
  // on this computer makes it stale.
  lock_->setStaleLockTime(0);
}

DataFileLock::~DataFileLock() {
  if (held_) {
    // Removed before unlocking, so no new holder can have written its own owner file yet that this
    // would delete.
    QFile::remove(ownerPath(dataFile_));
    lock_->unlock();
  }
}

DataFileHolder DataFileLock::Holder(const QString &dataFile) {
  DataFileHolder h;
  QLockFile probe(DataFileLockPath(dataFile));
  QString app;
  probe.getLockInfo(&h.pid, &h.host, &app);
  QFile owner(ownerPath(dataFile));
  if (owner.open(QIODevice::ReadOnly)) {
    // At most 4096 bytes are read. The expected form is pid, user and host on three lines, which
    // split turns into four parts with a trailing empty one.
    const QStringList lines = QString::fromUtf8(owner.read(4096)).split(QLatin1Char('\n'));
    // The owner file belongs to the lock only when it names the same process.
    if (lines.size() >= 3 && lines.at(0).toLongLong() == h.pid) {
      h.user = lines.at(1);
      // An empty host line keeps the computer name recorded by QLockFile.
      if (!lines.at(2).isEmpty()) h.host = lines.at(2);
    }
  }
  return h;
}

bool DataFileLock::TryAcquire(QString *message) {
  if (held_) return true;
  if (lock_->tryLock(0)) {
    held_ = true;
    QSaveFile owner(ownerPath(dataFile_));
    // If the owner file cannot be written the lock is still kept; Holder then reports an unknown
    // user.
    if (owner.open(QIODevice::WriteOnly)) {
      owner.write(QStringLiteral("%1\n%2\n%3\n")
                      .arg(QCoreApplication::applicationPid())
                      .arg(CurrentUserName(), CurrentHostName())
                      .toUtf8());
      owner.commit();
    }
    return true;
  }
  const QString lockPath = QDir::toNativeSeparators(DataFileLockPath(dataFile_));
  if (lock_->error() == QLockFile::LockFailedError) {
    const DataFileHolder h = Holder(dataFile_);
    const QString user = h.user.isEmpty() ? QStringLiteral("未知用户") : h.user;
    const QString host = h.host.isEmpty() ? QStringLiteral("未知计算机") : h.host;
    if (message)
      *message = QStringLiteral(
                     "数据文件正在被用户“%1”在计算机“%2”上使用，同一数据文件同时只能由一个程序写入。\n"
                     "请等对方退出程序后再打开。\n\n"
                     "如果该计算机上的程序已经关闭（例如曾经断电），请删除锁文件后重试：\n%3")
                     .arg(user, host, lockPath);
    return false;
  }
  if (message)
    *message = QStringLiteral("无法在数据文件所在的文件夹中建立锁文件“%1”，请检查该文件夹的写入权限。").arg(lockPath);
  return false;
}
