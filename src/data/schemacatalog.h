#pragma once
// What the program asks the database about its own tables, on both engines:
// which tables and indexes exist and which schema version is stored (PRAGMA
// user_version in a data file, the one row of xt_schemaversion on a server).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// How many of the six tables every data file has (xt_tablekey, xt_log,
// aa_staff, xt_userloginpwd, xt_userinfo, ss_sale) exist.
bool CountProgramTables(QSqlDatabase db, int *count, QString *error);

bool IndexExists(QSqlDatabase db, const QString &name, bool *exists, QString *error);
bool ColumnExists(QSqlDatabase db, const QString &table, const QString &column, bool *exists, QString *error);

// 0 when none is stored yet.
bool ReadSchemaVersion(QSqlDatabase db, int *version, QString *error);
bool WriteSchemaVersion(QSqlDatabase db, int version, QString *error);

// On a server: waits for, then holds until the transaction ends, the lock
// that keeps two desks from creating or upgrading the tables at once.
bool LockServerSchema(QSqlDatabase db, QString *error);

// What a server database has beyond the shared table definitions: the
// version table, a row key for xt_userloginpwd (SQLite's rowid), instr() and
// group_concat().
QStringList ServerOnlySchemaSql();
