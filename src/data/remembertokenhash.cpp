/*
 * Produces and checks prefixed SHA-256 hex digests of login tokens; a match recomputes the digest
 * of the offered token and compares both strings with sodium_memcmp.
 */
#include "data/remembertokenhash.h"

#include <sodium.h>

#include <QCryptographicHash>

namespace {
const QLatin1String kPrefix("$token-sha256$");
}

QString LoginTokenHash(const QByteArray &token) {
  return kPrefix + QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

// 64 is the hex length of a 32-byte SHA-256 digest, so any other length is refused.
bool IsLoginTokenHash(const QString &value) { return value.startsWith(kPrefix) && value.size() == kPrefix.size() + 64; }

bool LoginTokenMatches(const QByteArray &token, const QString &storedHash) {
  // An empty token never matches, not even a stored digest of nothing.
  if (token.isEmpty() || !IsLoginTokenHash(storedHash)) return false;
  const QByteArray a = LoginTokenHash(token).toLatin1();
  const QByteArray b = storedHash.toLatin1();
  return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
