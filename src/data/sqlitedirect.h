#pragma once
// SQLite's own statement API on a connection the Qt driver opened: its
// handle, and values bound and read back exactly as the driver does them,
// so a statement gives the same result on either path.
#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The handle of an open SQLite connection; null for any other (a server).
sqlite3 *SqliteHandleOf(const QSqlDatabase &db);

// Binds `value` to parameter `index` (1-based) as the driver would: no value
// or a null text as NULL, texts, whole numbers and doubles as themselves.
// False, binding nothing, for any other kind of value (dates, bools): those
// are left to the driver.
bool BindLikeDriver(sqlite3_stmt *statement, int index, const QVariant &value);

// Column `column` of the current row as the driver gives it: NULL as a null
// text, whole numbers as qlonglong, doubles, texts and blobs.
QVariant ColumnLikeDriver(sqlite3_stmt *statement, int column);
