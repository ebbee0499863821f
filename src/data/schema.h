#pragma once
// Creating and checking the SQLite data file.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Version kept in PRAGMA user_version; raise it together with a migration.
// 3: login passwords are hashes (a plain text is never stored).
inline constexpr int kSchemaVersion = 3;

// Creates a new data file at `path` with every table, index and first row.
// Written to a temporary file and renamed, so a failure leaves no half file.
bool CreateDataFile(const QString &path, QString *error);

// Creates the tables and first rows on an open, empty database.
bool CreateSchema(QSqlDatabase db, QString *error);

// True when the open database is a readable data file of this program.
bool CheckDataFile(QSqlDatabase db, QString *error);

// Brings an open data file of an earlier version up to kSchemaVersion, all
// steps in one transaction, and runs the steps that must hold for every file
// (plain passwords become hashes) also on a file that is current already.
// *notes gets a line per step that changed something.
bool UpgradeDataFile(QSqlDatabase db, QString *error, QStringList *notes = nullptr);
