#pragma once
// Creating and checking the data file (or the server database).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Version kept in PRAGMA user_version (on a server: xt_schemaversion); raise it together with a migration
// (UpgradeDataFile). 2: receipt numbers unique. 3: login passwords are
// hashes (a plain text is never stored).
inline constexpr int kSchemaVersion = 3;

// The index that keeps a receipt number from being stored twice.
inline constexpr char kUniqueBillCodeIndex[] = "ux_ss_sale_billcode";

// Creates a new data file at `path` with every table, index and first row.
// Written to a temporary file and renamed, so a failure leaves no half file.
bool CreateDataFile(const QString &path, QString *error);

// Creates the tables and first rows on an open, empty database (a data file
// or a server database).
bool CreateSchema(QSqlDatabase db, QString *error);

// On a server database: creates the tables and first rows unless they are
// there (*created says which). Safe when several desks start at once.
bool CreateServerSchemaIfMissing(QSqlDatabase db, bool *created, QString *error);

// The program's tables in the order they are created (no engine's own
// tables, no server-only ones).
QStringList ProgramTableNames();

// True when the open database is a readable data file of this program.
bool CheckDataFile(QSqlDatabase db, QString *error);
