#pragma once
// Checks and texts for the settings of the store an operator edits (the
// connection dialog, the login window's note of the store in use).
#include <QString>
#include <QStringList>

#include "data/dbtarget.h"

// What keeps the settings from naming a server to connect to (no database
// name or service, a port out of range, an unknown SslMode, a ';' the
// connect options can't carry); empty when they can be tried.
QString DatabaseTargetProblem(const DatabaseTarget &target);

// The SslMode values libpq knows, weakest first.
QStringList SslModes();

// The store in use as the operator reads it: "本机数据文件 <file name>" or
// "PostgreSQL 服务器 host:port/name".
QString DescribeStore(const DatabaseTarget &target, const QString &dataFile);
