#pragma once
// Reads one integer column of many rows (the keys a long list shows, in its
// order) as fast as the driver allows: straight through SQLite's own
// statement API on the shared connection, falling back to QSqlQuery when
// the driver offers no SQLite handle or a value is of a kind only the driver
// binds (data/sqlitedirect). Values are bound as parameters.
#include <QString>
#include <QVariantList>
#include <QVector>

// The first column of every row of `sql` on DbConnection(). False (and `keys`
// empty, the database's reason in *error) when the statement fails, also
// part-way through the rows.
bool ReadKeys(const QString &sql, const QVariantList &binds, QVector<qint64> *keys, QString *error = nullptr);
