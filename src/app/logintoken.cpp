/*
 * Derives a token path for each data file, inside the user's configuration folder or a folder a
 * test sets through the static override, and creates, reads, writes and removes the token there.
 * The path depends on the absolute data-file path, so relative and absolute spellings of one file
 * share a token.
 */
#include "app/logintoken.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/ownerfiles.h"

namespace {
QString &folderOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString SetLoginTokenFolder(const QString &folder) {
  QString previous = folderOverride();
  folderOverride() = folder;
  return previous;
}

QString LoginTokenFolder() {
  if (!folderOverride().isEmpty()) return folderOverride();
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/hotelreceipt");
}

QString LoginTokenPath(const QString &dataFile) {
  const QByteArray key = QFileInfo(dataFile).absoluteFilePath().toUtf8();
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
  return LoginTokenFolder() + QStringLiteral("/login-") + digest + QStringLiteral(".token");
}

QByteArray NewLoginToken() {
  QByteArray raw(32, Qt::Uninitialized);
  // If initialisation fails the token is empty, and WriteLoginToken refuses to store an empty
  // token.
  if (sodium_init() < 0) return {};
  randombytes_buf(raw.data(), static_cast<size_t>(raw.size()));
  return raw.toBase64();
}

QByteArray ReadLoginToken(const QString &dataFile) {
  QFile f(LoginTokenPath(dataFile));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Reads at most 256 bytes and trims whitespace, so a trailing newline does not change the token.
  return f.read(256).trimmed();
}

bool WriteLoginToken(const QString &dataFile, const QByteArray &token) {
  if (token.isEmpty() || !MakeOwnerFolder(LoginTokenFolder())) return false;
  const OwnerOnlyCreation ownerOnly;
  QSaveFile f(LoginTokenPath(dataFile));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(token);
  if (!f.commit()) return false;
  return RestrictToOwner(LoginTokenPath(dataFile));
}

void RemoveLoginToken(const QString &dataFile) { QFile::remove(LoginTokenPath(dataFile)); }
