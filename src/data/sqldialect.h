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

// Whether the server can prepare the statement: select, insert, update,
// delete, values and with can; transaction statements (begin, commit,
// savepoint …), definitions (create, alter, drop …) and other commands run
// as plain statements without bound values.
bool IsPreparableOnServer(const QString &sql);

// SQLSTATE classes a whole transaction is retried for: serialization failure
// (40001) and deadlock (40P01). A unique violation (23505) is reported
// separately: a save retries it only where a taken number gives way to the
// next free one.
bool IsRetryableState(const QString &sqlState);
bool IsUniqueViolationState(const QString &sqlState);

// A like with a bound pattern, letter case aside on both engines (SQLite's
// like folds ASCII letters, the server's ilike does so too): " like ?" or
// " ilike ?", followed by " escape '\'" when the pattern escapes its
// wildcards with a backslash (LikeEscaped), else by no escape character at
// all, as in SQLite (the server's default one is the backslash).
QString LikeMatch(bool backslashEscapes = true);

// `column` equal to one bound value, letter case aside:
// "column=? collate nocase" in a data file, "lower(column)=lower(?)" on the
// server.
QString EqualsIgnoringCase(const QString &column);

// An order-by key on text with letter case aside.
QString TextOrderKey(const QString &expr);

// An order-by key on `expr` as a number.
QString NumberOrderKey(const QString &expr);

// Sum of `expr` over the rows, 0 (never NULL) when there are none, as
// SQLite's total().
QString TotalOf(const QString &expr);

// `expr` as a term SQLite answers without an index ("+expr"), for where a
// scan in table order beats the index; the server plans for itself.
QString UnindexedTerm(const QString &expr);

// Regular-expression text matching `text` literally (PostgreSQL's ~).
QString RegexEscaped(const QString &text);
