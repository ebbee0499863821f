#pragma once
// The remembered login keeps a random token in a file of the operating-system
// user; the data file holds only this digest of it.
#include <QByteArray>
#include <QString>

// "$token-sha256$" + hex SHA-256 of the token.
QString LoginTokenHash(const QByteArray &token);
bool IsLoginTokenHash(const QString &value);
// Compares a token with a stored digest in constant time.
bool LoginTokenMatches(const QByteArray &token, const QString &storedHash);
