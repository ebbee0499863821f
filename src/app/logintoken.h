#pragma once
// The token behind "记住密码": random bytes kept in a file that only this
// operating-system user can read (0600, in the user's configuration folder),
// one file per data file. The data file keeps only the token's digest, so
// neither the file nor a backup of it holds anything that opens a login.
#include <QByteArray>
#include <QString>

// Folder of the token files: the user's configuration folder unless a test
// set another. Returns the previous override.
QString SetLoginTokenFolder(const QString &folder);
QString LoginTokenFolder();

// Token file of a data file (named after a digest of its full path).
QString LoginTokenPath(const QString &dataFile);

// 32 random bytes, base64.
QByteArray NewLoginToken();
// Empty when there is no readable token file.
QByteArray ReadLoginToken(const QString &dataFile);
// Written atomically with mode 0600, its folder 0700.
bool WriteLoginToken(const QString &dataFile, const QByteArray &token);
void RemoveLoginToken(const QString &dataFile);
