#pragma once
// One writer per data file: a lock file beside the data file (not per user),
// so a second copy started by another user, or on another computer sharing
// the folder, is turned away with the name of the user and computer that hold
// it. The lock is held until the object goes away; a lock left by a crashed
// copy on this computer is taken over. A lock from another computer never
// goes stale by itself: the message says how to clear it.
#include <QLockFile>
#include <QString>
#include <memory>

// Data file path + ".lock".
QString DataFileLockPath(const QString &dataFile);

struct DataFileHolder {
  QString user;
  QString host;
  qint64 pid = 0;
};

class DataFileLock {
 public:
  explicit DataFileLock(const QString &dataFile);
  ~DataFileLock();
  DataFileLock(const DataFileLock &) = delete;
  DataFileLock &operator=(const DataFileLock &) = delete;

  // True when this copy holds the lock now. Otherwise *message says why
  // (held by someone, or the lock can't be made in the folder).
  bool TryAcquire(QString *message);
  bool IsHeld() const { return held_; }

  // Who holds the lock of `dataFile`, as far as the lock files tell.
  static DataFileHolder Holder(const QString &dataFile);

 private:
  QString dataFile_;
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
};

// The user this process runs as, and this computer's name.
QString CurrentUserName();
QString CurrentHostName();
