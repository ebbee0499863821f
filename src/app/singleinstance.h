#pragma once
// One copy of the program per user: a lock file named after the program
// title in the user's runtime (or temporary) folder. The lock is held until
// the process ends; a lock left behind by a crashed copy is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

enum class InstanceLock {
  Acquired,      // this is the only copy
  HeldByOther,   // another running copy holds the lock
  Unavailable    // the lock file can't be made (no folder, no rights)
};

// <folder>/<title>.lock; without a folder the user's runtime folder, or the
// temporary folder when there is none.
QString SingleInstanceLockPath(const QString &title, const QString &folder = QString());

class SingleInstance {
 public:
  explicit SingleInstance(const QString &lockPath);
  InstanceLock TryAcquire();
  bool IsHeld() const { return held_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
};
