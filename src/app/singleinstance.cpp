/*
 * Keeps one copy per user with a QLockFile and lets a second copy reach the first over a local
 * socket. The holder must succeed in TryAcquire before Listen. A later start that gets HeldByOther
 * calls SendRaiseRequest, which writes one line that the holder turns into raiseRequested.
 */
#include "app/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray kRaise("raise\n");
}

QString SingleInstanceLockPath(const QString &title, const QString &in) {
  QString folder = in;
  // Falls back from the given folder to the runtime folder, then the temporary location, then
  // QDir::tempPath.
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(title + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString &lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)), socketName_(lockPath + QStringLiteral(".sock")) {
  // The lock lives as long as the program runs, so its age says nothing; only
  // a dead owner makes it stale (QLockFile checks the recorded process).
  lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

InstanceLock SingleInstance::TryAcquire() {
  if (held_) return InstanceLock::Acquired;
  if (lock_->tryLock(0)) {
    held_ = true;
    return InstanceLock::Acquired;
  }
  if (lock_->error() == QLockFile::LockFailedError) return InstanceLock::HeldByOther;
  return InstanceLock::Unavailable;
}

bool SingleInstance::Listen() {
  if (!held_) return false;
  // A second call does not create another server; it reports whether the first still listens.
  if (server_) return server_->isListening();
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file left by a crashed copy: ours now, since we hold the lock.
  QLocalServer::removeServer(socketName_);
  if (!server_->listen(socketName_)) return false;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *client = server_->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] {
        // Waits until a whole line has arrived; partial data stays buffered for the next
        // readyRead.
        if (!client->canReadLine()) return;
        const QByteArray line = client->readLine(64);
        if (line == kRaise) emit raiseRequested();
        // Any line ends the connection, matching or not, and the disconnect then deletes the
        // client.
        client->disconnectFromServer();
      });
    }
  });
  return true;
}

bool SingleInstance::SendRaiseRequest(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketName_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaise);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  return true;
}
