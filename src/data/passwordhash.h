#pragma once
// Login passwords at rest: salted Argon2id hashes (libsodium crypto_pwhash_str)
// in aa_staff.loginpwd. NULL and "" mean "no password", which only an empty
// password opens. Every check of a password goes through PasswordMatches.
#include <QString>
#include <QVariant>

// A new hash of `password` (random salt); an empty password gives "" (no
// password). Empty result as well when hashing failed (out of memory), so a
// caller storing it must check `password.isEmpty() == hash.isEmpty()`.
QString HashPassword(const QString &password);

// True when `stored` is a hash this program can verify (not a plain text).
bool IsPasswordHash(const QString &stored);

// The one check of a typed password against a stored loginpwd value: NULL
// or "" accept only an empty password; a hash accepts the password it was
// made from; anything else (a plain text left by an old version) accepts
// nothing.
bool PasswordMatches(const QVariant &stored, const QString &typed);
