#pragma once
// Day logs kept beside the program: one UTF-16LE text file per day in a
// folder of the program directory, appended to by each event.
#include <QString>

// Appends `text` to <program directory>/<folder>/<yyyy-mm-dd>.txt. The
// byte-order mark starts a new file and is not repeated when appending, so
// the file stays one readable text. Failures are swallowed: a log must never
// stop the work it records.
void AppendDayLog(const QString &folder, const QString &text);
