#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

QString SingleInstanceLockPath(const QString &title, const QString &in) {
  QString folder = in;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(title + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString &lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
  // The lock lives as long as the program runs, so its age says nothing; only
  // a dead owner makes it stale (QLockFile checks the recorded process).
  lock_->setStaleLockTime(0);
}

InstanceLock SingleInstance::TryAcquire() {
  if (held_) return InstanceLock::Acquired;
  if (lock_->tryLock(0)) {
    held_ = true;
    return InstanceLock::Acquired;
  }
  if (lock_->error() == QLockFile::LockFailedError) return InstanceLock::HeldByOther;
  return InstanceLock::Unavailable;
}
