#include "data/passwordhash.h"

#include <sodium.h>

#include <QByteArray>

namespace {
// libsodium's "interactive" limits: 2 passes over 64 MiB, about 0.1 s per
// check here, so a login stays quick while guessing stays expensive.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}
}  // namespace

QString HashPassword(const QString &password) {
  if (password.isEmpty() || !sodiumReady()) return QStringLiteral("");
  const QByteArray utf8 = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), kOpsLimit, kMemLimit) != 0)
    return QStringLiteral("");
  return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored) {
  if (!stored.startsWith(QLatin1String("$argon2id$")) && !stored.startsWith(QLatin1String("$argon2i$"))) return false;
  if (!sodiumReady()) return false;
  const QByteArray s = stored.toLatin1();
  // -1 means the text does not parse as a hash string at all.
  return crypto_pwhash_str_needs_rehash(s.constData(), kOpsLimit, kMemLimit) != -1;
}

bool PasswordMatches(const QVariant &stored, const QString &typed) {
  const QString value = stored.isNull() ? QString() : stored.toString();
  if (value.isEmpty()) return typed.isEmpty();
  if (typed.isEmpty() || !IsPasswordHash(value)) return false;
  const QByteArray hash = value.toLatin1();
  const QByteArray utf8 = typed.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
         0;
}
