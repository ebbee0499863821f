#pragma once
// One copy of the program per user: a lock file named after the program
// title in the user's runtime (or temporary) folder. The lock is held until
// the process ends; a lock left behind by a crashed copy is taken over. The
// copy holding it listens on a local socket beside the lock file, so that a
// second start can ask it to come to the front instead of ending unseen.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

enum class InstanceLock {
  Acquired,     // this is the only copy
  HeldByOther,  // another running copy holds the lock
  Unavailable   // the lock file can't be made (no folder, no rights)
};

// <folder>/<title>.lock; without a folder the user's runtime folder, or the
// temporary folder when there is none.
QString SingleInstanceLockPath(const QString &title, const QString &folder = QString());

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString &lockPath);
  ~SingleInstance() override;
  InstanceLock TryAcquire();
  bool IsHeld() const { return held_; }

  // Lock path + ".sock": where the holder listens.
  QString SocketName() const { return socketName_; }
  // Starts listening (only the holder of the lock, only for this user).
  bool Listen();
  // From a second copy: asks the holder to raise its window. False when it
  // could not be reached within `timeoutMs`.
  bool SendRaiseRequest(int timeoutMs = 2000) const;

 signals:
  void raiseRequested();

 private:
  std::unique_ptr<QLockFile> lock_;
  QString socketName_;
  QLocalServer *server_ = nullptr;
  bool held_ = false;
};
