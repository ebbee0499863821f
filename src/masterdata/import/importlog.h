#pragma once
// Files the import writes: the day's error log and the result lists.
#include <QDateTime>
#include <QString>
#include <QStringList>

// Appends `text` to the import's day log ErrorLog/<yyyy-mm-dd>.txt of the
// program directory (UTF-16LE, see AppendDayLog).
void WriteErrorLog(const QString &text);

// The error lines of one run, each followed by "【yyyy-mm-dd hh:mm:ss】",
// joined by CR LF and ending in CR LF so that the next run starts a line.
QString ImportErrorLogText(const QStringList &errorLines, const QDateTime &now);

// Writes the lines, one per line (CR LF), to `path`, replacing the file;
// UTF-8 with a byte-order mark so that any editor shows the Chinese right.
bool WriteResultLines(const QString &path, const QStringList &lines, QString *error);
