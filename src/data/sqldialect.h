#pragma once
// What differs between the two engines the program runs on: the SQLite data
// file and a PostgreSQL server. The program's SQL is written so that most of
// it runs on both (coalesce, substr, length, like … escape '\', upsert with
// "on conflict", "returning"); what can't be shared is asked from here.
//
// Notes that hold for both and need no switch:
// - like is case-sensitive for Chinese text on both; SQLite folds ASCII
//   letters, PostgreSQL does not (use lower() on both sides where the case
//   of Latin letters must not count).
// - Amounts are REAL in the data file and numeric(20,6) on the server, so
//   the server keeps cents exact; both read back as double.
#include <QSqlDatabase>
#include <QString>

enum class SqlEngine { Sqlite, Postgres };

SqlEngine EngineOf(const QSqlDatabase &db);
// Engine of the program's open connection.
SqlEngine CurrentEngine();
inline bool OnServer() { return CurrentEngine() == SqlEngine::Postgres; }

// A table definition written for SQLite, as the server takes it: integer
// becomes bigint, REAL becomes numeric(20,6), "integer primary key
// autoincrement" becomes an identity column.
QString ServerTableSql(const QString &sqliteSql);

// The type a cast to a 64-bit whole number names.
QString BigIntType(SqlEngine engine);

// Statements that begin, end or mark a transaction: the server can't prepare
// them and they run as plain statements.
bool IsTransactionControl(const QString &sql);

// SQLSTATE classes a whole transaction is retried for: serialization failure
// (40001) and deadlock (40P01). A unique violation (23505) is reported
// separately: a save retries it only where a taken number gives way to the
// next free one.
bool IsRetryableState(const QString &sqlState);
bool IsUniqueViolationState(const QString &sqlState);

// Regular-expression text matching `text` literally (PostgreSQL's ~).
QString RegexEscaped(const QString &text);
