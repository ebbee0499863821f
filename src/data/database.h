#pragma once
// The database module: one connection (registered with Qt as "ShareConn") for the whole
// program and the small set of helpers every screen uses to read and write.
// Every value reaches SQL as a bound parameter; the text arguments below are
// SQL written by the program itself (table and column names, "?" markers).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

#include "data/dbtarget.h"

// A database error that a caller's transaction handling must see. sqlState
// is the server's SQLSTATE (empty for a data file), so a save can tell a
// serialization failure or a taken number from other errors.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString &message, const QString &state = QString())
      : std::runtime_error(message.toStdString()), text(message), sqlState(state) {}
  QString text;
  QString sqlState;
};

class Database {
 public:
  static Database &instance();

  // Opens the data file, creating it with every table and first row when it
  // does not exist, and brings an older or damaged one up to date
  // (UpgradeDataFile; when that fails, OpenNotes says so). Returns false with
  // a readable message when the file can't be created or opened, or is not a
  // data file of this program. What opening changed or found goes into the
  // system log under `opName` (empty before anyone logged in).
  bool Open(const QString &path, QString *error, const QString &opName = QString());
  // Opens the database of a PostgreSQL server, creating the tables and first
  // rows when the database is empty, and brings it up to date like a data
  // file. False with a readable message when the server can't be reached or
  // the database is not one of this program.
  bool OpenServer(const DatabaseTarget &target, QString *error, const QString &opName = QString());
  // The store config.ini names: the server, or the data file at `path`.
  bool OpenTarget(const DatabaseTarget &target, const QString &path, QString *error, const QString &opName = QString());
  void Close();
  bool IsOpen() const;
  // The data file; empty while a server database is open.
  QString FilePath() const { return path_; }
  // The store that is open (the SQLite target while a data file is).
  DatabaseTarget Target() const { return target_; }
  // What the last Open found and the operator should read (receipt numbers
  // stored twice, first rows put back, an update that failed); empty when
  // all was in order.
  QStringList OpenNotes() const { return notes_; }

  QSqlDatabase DbConnection() const;

 private:
  bool finishOpen(QSqlDatabase db, const QString &where, const QStringList &notes, const QString &opName);

  QString path_;
  DatabaseTarget target_;
  QStringList notes_;
};

inline Database &TheDatabase() { return Database::instance(); }
QSqlDatabase DbConnection();

// A query on DbConnection().
QSqlQuery NewQuery();

// Scoped transaction on DbConnection(): rolls back unless Commit() was called.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  bool Commit();
  bool IsActive() const { return active_; }

 private:
  bool active_ = false;
};

// Runs a statement with bound values; throws DbError on failure.
QSqlQuery ExecSql(const QString &sql, const QVariantList &binds = {});
// The same on a given connection (the stores take theirs from the caller).
QSqlQuery ExecSqlOn(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Runs a statement that returns no rows (insert, update, delete …) through a
// statement prepared once per open connection and reused: for the statements
// a save repeats. Throws DbError on failure.
void RunSql(const QString &sql, const QVariantList &binds = {});
// Runs a query and returns the first column of the first row (invalid when
// there is no row); throws DbError on failure. The statement is prepared once
// per open connection and reused.
QVariant QueryValue(const QString &sql, const QVariantList &binds = {});
// The first row of `sql`, through its cached statement; empty when there
// is none. Throws DbError.
QVariantList QueryRow(const QString &sql, const QVariantList &binds = {});
// Every row of `sql` as a map from column name to value, through its cached
// statement. Throws DbError.
QList<QVariantMap> QueryRecords(const QString &sql, const QVariantList &binds = {});

// "'" becomes "''". Kept for texts that really have to stand inside SQL
// (none of the program's own statements do: they bind their values).
QString QuotedSQL(const QString &text);

// "select " + fields + " from " + table + " where 1=1 " + condition +
// " order by " + order, condition empty or beginning with " and ".
// Returns false (no message) on any error.
bool OpenSelect(QSqlQuery &query, const QString &table, const QString &fields, const QString &order,
                const QString &condition, const QVariantList &binds = {});

// Delete / update in a transaction of their own; false after a rollback.
bool ExecDelete(const QString &table, const QString &condition, const QVariantList &binds = {});
bool ExecUpdate(const QString &table, const QString &assignments, const QString &condition,
                const QVariantList &binds = {});

// Next key of a table from xt_tablekey, inside the caller's transaction.
// Throws DbError.
qint64 NextKey(const QString &table);
// Reserves `count` keys (count >= 1) at once and returns the first; the rest
// follow it without gaps. Throws DbError.
qint64 NextKeys(const QString &table, int count);

// Inserts a row whose key column is named last in `fields` and left out of
// `values`; the key is drawn like NextKey. Own transaction; returns the key or
// 0 on failure (nothing written, counter unchanged).
qint64 InsertWithKey(const QString &table, const QString &fields, const QVariantList &values);

// Appends an xt_log row by operator `opName` inside the caller's transaction;
// never fails visibly.
void WriteLog(const QString &opName, const QString &content, const QString &billcode, qint64 billid, int flag);

// NextKey and the log row on a given connection (the SMS worker's, or the
// main one for an operator who is not the logged-in one), inside the caller's
// transaction on it. Both throw DbError.
qint64 NextKeyOn(const QSqlDatabase &db, const QString &table);
void AppendLogOn(const QSqlDatabase &db, const QString &opName, const QString &content, const QString &billcode,
                 qint64 billid, int flag);

QString IntText(qint64 value);
// Part of text from start (1-based), at most count characters.
QString SubText(const QString &text, int start, int count);

// Yes/no columns hold -1 for yes and 0 for no, so that "order by x asc"
// lists the yes rows first.
inline int YesNo(bool value) { return value ? -1 : 0; }
inline bool IsYes(const QVariant &v) { return v.toLongLong() != 0; }

// Current moment as stored in the database, "yyyy-MM-dd hh:mm:ss".
QString NowText();
