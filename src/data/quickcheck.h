#pragma once
// SQLite's quick check of an open data file (every page and row readable,
// without the slower index cross-check of the full integrity check).
#include <QSqlDatabase>
#include <QString>

// Empty when the check finds nothing; otherwise what it found (its first
// lines) or the error that stopped it.
QString QuickCheckProblems(QSqlDatabase db);
