#include "data/database.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "data/dataupgrade.h"
#include "data/durability.h"
#include "data/ownerfiles.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "data/sqlitedirect.h"

namespace {
const char *kConnName = "ShareConn";

QString errorText(const QSqlError &e) {
  QString t = e.text().trimmed();
  return t.isEmpty() ? QStringLiteral("数据库错误") : t;
}

DbError dbError(const QSqlError &e) { return DbError(errorText(e), e.nativeErrorCode()); }

bool onServer(const QSqlDatabase &db) { return EngineOf(db) == SqlEngine::Postgres; }

// Prepared statements of the open connection by their SQL text. A save runs
// some thirty statements; preparing each anew cost more than running it.
// The cache belongs to one connection: Close() empties it before the
// connection goes, and a different driver (file reopened) starts it afresh.
struct StatementCache {
  const QSqlDriver *driver = nullptr;
  QHash<QString, QSqlQuery> queries;
  QSqlQuery plain;  // the last transaction statement on a server
};

StatementCache &statementCache() {
  static StatementCache cache;
  return cache;
}

// Statements run straight through SQLite's C API on the data file's own
// handle (RunSql, QueryValue, QueryRow, QueryRecords): a save's writes cost
// about as much again through the Qt driver's value conversions as in
// SQLite itself.
struct DirectStatements {
  sqlite3 *db = nullptr;
  QHash<QString, sqlite3_stmt *> statements;
  void clear() {
    for (sqlite3_stmt *st : std::as_const(statements)) sqlite3_finalize(st);
    statements.clear();
    db = nullptr;
  }
};

DirectStatements &directStatements() {
  static DirectStatements statements;
  return statements;
}

void dropStatements() {
  StatementCache &c = statementCache();
  c.queries.clear();
  c.plain = QSqlQuery();
  c.driver = nullptr;
  directStatements().clear();
}

// Runs `sql` through its cached statement; throws DbError.
QSqlQuery &runCached(const QString &sql, const QVariantList &binds) {
  StatementCache &c = statementCache();
  QSqlDatabase db = DbConnection();
  if (onServer(db) && !IsPreparableOnServer(sql)) {
    // The server prepares no transaction statements or definitions; they run
    // as they are.
    if (!binds.isEmpty()) throw DbError(QStringLiteral("values bound to a statement the server can't prepare"));
    c.plain = QSqlQuery(db);
    if (!c.plain.exec(sql)) throw dbError(c.plain.lastError());
    return c.plain;
  }
  if (c.driver != db.driver()) {
    dropStatements();
    c.driver = db.driver();
  }
  auto it = c.queries.find(sql);
  if (it == c.queries.end()) {
    // Statements built from changed fields come in many shapes; the cache
    // starts over rather than growing without end.
    constexpr int kMostStatements = 500;
    if (c.queries.size() >= kMostStatements) c.queries.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw dbError(q.lastError());
    it = c.queries.insert(sql, std::move(q));
  }
  QSqlQuery &q = it.value();
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  if (!q.exec()) {
    const DbError why = dbError(q.lastError());
    q.finish();
    throw why;
  }
  return q;
}

// Runs `sql` directly when the connection is a data file and every value
// is of a plain kind, keeping the first row's values in `firstRow` (when
// given); false when it is left to the Qt driver. Throws DbError.
bool runDirect(const QString &sql, const QVariantList &binds, QVariantList *firstRow = nullptr,
               QList<QVariantMap> *allRows = nullptr) {
  sqlite3 *db = SqliteHandleOf(DbConnection());
  if (!db) return false;
  DirectStatements &cache = directStatements();
  if (cache.db != db) {
    cache.clear();
    cache.db = db;
  }
  sqlite3_stmt *st = cache.statements.value(sql);
  if (!st) {
    if (sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT, &st,
                             nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
    }
    constexpr int kMostStatements = 500;
    if (cache.statements.size() >= kMostStatements) {
      for (sqlite3_stmt *old : std::as_const(cache.statements)) sqlite3_finalize(old);
      cache.statements.clear();
    }
    cache.statements.insert(sql, st);
  }
  bool plain = sqlite3_bind_parameter_count(st) == binds.size();
  for (int i = 0; plain && i < binds.size(); ++i) plain = BindLikeDriver(st, i + 1, binds[i]);
  if (!plain) {
    sqlite3_clear_bindings(st);
    return false;
  }
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW && firstRow) {
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) firstRow->append(ColumnLikeDriver(st, i));
  } else if (allRows) {
    QStringList names;
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
      names << QString(static_cast<const QChar *>(sqlite3_column_name16(st, i))).remove(QLatin1Char('"'));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
      QVariantMap row;
      for (int i = 0; i < names.size(); ++i) row.insert(names.at(i), ColumnLikeDriver(st, i));
      allRows->append(row);
    }
  } else {
    // A write (or a statement whose rows nobody reads) runs to its end.
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  }
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    const DbError why(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    throw why;
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return true;
}

}  // namespace

Database &Database::instance() {
  static Database dm;
  return dm;
}

QSqlDatabase Database::DbConnection() const { return QSqlDatabase::database(QLatin1String(kConnName), false); }

QSqlDatabase DbConnection() { return TheDatabase().DbConnection(); }

bool Database::IsOpen() const { return DbConnection().isOpen(); }

void Database::Close() {
  dropStatements();
  {
    QSqlDatabase db = DbConnection();
    if (db.isValid()) db.close();
  }
  if (QSqlDatabase::contains(QLatin1String(kConnName))) QSqlDatabase::removeDatabase(QLatin1String(kConnName));
  path_.clear();
  target_ = DatabaseTarget();
  notes_.clear();
}

bool Database::Open(const QString &path, QString *error, const QString &opName) {
  Close();
  QString why;
  QStringList notes;
  // A data file other users could read (made by an earlier version or copied
  // in) is tightened before it is opened; the journal follows its mode.
  if (QFileInfo::exists(path) && IsWiderThanOwner(path)) {
    const QString before = ModeText(path);
    if (RestrictToOwner(path)) {
      notes << QStringLiteral("数据文件权限已改为仅所有者可读写（原为 %1）").arg(before);
      qInfo("data file %s: permissions tightened to owner-only", qPrintable(path));
    } else {
      qWarning("data file %s: cannot tighten its permissions", qPrintable(path));
    }
  }
  if (!QFileInfo::exists(path)) {
    if (!CreateDataFile(path, &why)) {
      if (error) *error = QStringLiteral("无法创建数据文件“%1”：%2").arg(path, why);
      return false;
    }
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnName));
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db.open()) {
    if (error) *error = QStringLiteral("无法打开数据文件“%1”：%2").arg(path, errorText(db.lastError()));
    db = QSqlDatabase();
    Close();
    return false;
  }
  path_ = path;
  if (!ApplyDurableCommits(db, &why)) {
    if (error) *error = QStringLiteral("无法打开数据文件“%1”：%2").arg(path, why);
    db = QSqlDatabase();
    Close();
    return false;
  }
  if (!CheckDataFile(db, &why)) {
    if (error) *error = QStringLiteral("数据文件“%1”已损坏或不是本程序的数据文件：%2").arg(path, why);
    db = QSqlDatabase();
    Close();
    return false;
  }
  // Deleted and overwritten values (old password hashes, removed guests) are
  // zeroed in the file instead of lingering in free pages.
  QSqlQuery(db).exec(QStringLiteral("pragma secure_delete=on"));
  return finishOpen(db, QStringLiteral("数据文件“%1”").arg(path), notes, opName);
}

bool Database::finishOpen(QSqlDatabase db, const QString &where, const QStringList &notes, const QString &opName) {
  QString why;
  // A file the update fails on (a damaged page, say) still opens, so that
  // its data can be read and "修复数据库" reached; the operator is told. A
  // password left in plain text by a failed update opens no login.
  QStringList shown;
  if (!UpgradeDataFile(db, &shown, &why))
    shown << QStringLiteral("%1未能完成检查和更新：%2\n如数据文件已损坏，请使用“修复数据库”。").arg(where, why);
  // What opening changed or found stays on record in the system log too.
  for (const QString &note : notes + shown) WriteLog(opName, note, QString(), -1, 0);
  notes_ = shown;
  return true;
}

bool Database::OpenServer(const DatabaseTarget &target, QString *error, const QString &opName) {
  Close();
  const QString where = target.describe();
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
    if (error) *error = QStringLiteral("无法连接%1：未安装 PostgreSQL 数据库驱动（QPSQL）").arg(where);
    return false;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(kConnName));
  ApplyDatabaseTarget(db, target);
  auto fail = [&](const QString &text) {
    if (error) *error = text;
    db = QSqlDatabase();
    Close();
    return false;
  };
  if (!db.open()) return fail(QStringLiteral("无法连接%1：%2").arg(where, errorText(db.lastError())));
  QString why;
  bool created = false;
  if (!CreateServerSchemaIfMissing(db, &created, &why))
    return fail(QStringLiteral("无法在%1上建立数据表：%2").arg(where, why));
  if (!CheckDataFile(db, &why))
    return fail(QStringLiteral("%1上的数据库不是本程序的数据库或已损坏：%2").arg(where, why));
  target_ = target;
  return finishOpen(db, where, {}, opName);
}

bool Database::OpenTarget(const DatabaseTarget &target, const QString &path, QString *error, const QString &opName) {
  return target.isServer() ? OpenServer(target, error, opName) : Open(path, error, opName);
}

QSqlQuery NewQuery() { return QSqlQuery(DbConnection()); }

// The statements the driver's transaction() and commit() would prepare anew
// every time, kept prepared like the rest.
Transaction::Transaction() {
  RunSql(QStringLiteral("begin"));
  active_ = true;
}

Transaction::~Transaction() {
  if (!active_) return;
  try {
    RunSql(QStringLiteral("rollback"));
  } catch (const DbError &) {
  }
}

bool Transaction::Commit() {
  if (!active_) return false;
  active_ = false;
  try {
    RunSql(QStringLiteral("commit"));
    return true;
  } catch (const DbError &) {
    try {
      RunSql(QStringLiteral("rollback"));
    } catch (const DbError &) {
    }
    return false;
  }
}

QSqlQuery ExecSql(const QString &sql, const QVariantList &binds) { return ExecSqlOn(DbConnection(), sql, binds); }

QSqlQuery ExecSqlOn(const QSqlDatabase &db, const QString &sql, const QVariantList &binds) {
  QSqlQuery q(db);
  if (onServer(db) && !IsPreparableOnServer(sql)) {
    // Definitions and other commands the server can't prepare run plain.
    if (!binds.isEmpty()) throw DbError(QStringLiteral("values bound to a statement the server can't prepare"));
    if (!q.exec(sql)) throw dbError(q.lastError());
    return q;
  }
  if (!q.prepare(sql)) throw dbError(q.lastError());
  for (const QVariant &v : binds) q.addBindValue(v);
  if (!q.exec()) throw dbError(q.lastError());
  return q;
}

void RunSql(const QString &sql, const QVariantList &binds) {
  if (!runDirect(sql, binds)) runCached(sql, binds);
}

QVariant QueryValue(const QString &sql, const QVariantList &binds) {
  QVariantList row;
  if (runDirect(sql, binds, &row)) return row.value(0);
  QSqlQuery &q = runCached(sql, binds);
  QVariant value;
  if (q.next()) value = q.value(0);
  q.finish();
  return value;
}

QVariantList QueryRow(const QString &sql, const QVariantList &binds) {
  QVariantList row;
  if (runDirect(sql, binds, &row)) return row;
  QSqlQuery &q = runCached(sql, binds);
  if (q.next())
    for (int i = 0, n = q.record().count(); i < n; ++i) row << q.value(i);
  q.finish();
  return row;
}

QList<QVariantMap> QueryRecords(const QString &sql, const QVariantList &binds) {
  QList<QVariantMap> direct;
  if (runDirect(sql, binds, nullptr, &direct)) return direct;
  QSqlQuery &q = runCached(sql, binds);
  const QSqlRecord record = q.record();
  QStringList names;
  for (int i = 0, n = record.count(); i < n; ++i) names << record.fieldName(i);
  QList<QVariantMap> rows;
  while (q.next()) {
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i) row.insert(names.at(i), q.value(i));
    rows << row;
  }
  q.finish();
  return rows;
}

QString QuotedSQL(const QString &text) {
  QString t = text;
  return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

bool OpenSelect(QSqlQuery &query, const QString &table, const QString &fields, const QString &order,
                const QString &condition, const QVariantList &binds) {
  QString sql =
      QStringLiteral("select ") + fields + QStringLiteral(" from ") + table + QStringLiteral(" where 1=1 ") + condition;
  if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
  query = NewQuery();
  query.setForwardOnly(true);
  if (!query.prepare(sql)) return false;
  for (const QVariant &v : binds) query.addBindValue(v);
  return query.exec();
}

bool ExecDelete(const QString &table, const QString &condition, const QVariantList &binds) {
  try {
    Transaction t;
    QString sql = QStringLiteral("delete from ") + table;
    if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
    ExecSql(sql, binds);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

bool ExecUpdate(const QString &table, const QString &assignments, const QString &condition, const QVariantList &binds) {
  try {
    Transaction t;
    QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments;
    if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
    ExecSql(sql, binds);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

qint64 NextKey(const QString &table) { return NextKeys(table, 1); }

qint64 NextKeys(const QString &table, int count) {
  if (count < 1) throw DbError(QStringLiteral("key count"));
  if (OnServer()) {
    // Desks drawing keys at once: the counter row stays locked until the
    // drawing transaction ends, and a counter made by two desks at once
    // becomes one row.
    QSqlQuery &q =
        runCached(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?) on conflict(tablename) "
                                 "do update set maxkey=xt_tablekey.maxkey+excluded.maxkey returning maxkey"),
                  {table, count});
    if (!q.next()) throw DbError(QStringLiteral("key counter"));
    const qint64 last = q.value(0).toLongLong();
    q.finish();
    return last - count + 1;
  }
  // One statement moves the counter and reads it back.
  const QVariantList moved = QueryRow(
      QStringLiteral("update xt_tablekey set maxkey=maxkey+? where tablename=? returning maxkey"), {count, table});
  if (moved.isEmpty()) {
    RunSql(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?)"), {table, count});
    return 1;
  }
  return moved.first().toLongLong() - count + 1;
}

qint64 InsertWithKey(const QString &table, const QString &fields, const QVariantList &values) {
  try {
    Transaction t;
    const qint64 key = NextKey(table);
    QStringList marks;
    for (int i = 0; i <= values.size(); ++i) marks << QStringLiteral("?");
    QVariantList binds = values;
    binds << key;
    ExecSql(QStringLiteral("insert into ") + table + QStringLiteral("(") + fields + QStringLiteral(")values(") +
                marks.join(QLatin1Char(',')) + QStringLiteral(")"),
            binds);
    return t.Commit() ? key : 0;
  } catch (const DbError &) {
    return 0;
  }
}

void WriteLog(const QString &opName, const QString &content, const QString &billcode, qint64 billid, int flag) {
  // A savepoint keeps a failing log insert from spoiling the caller's
  // transaction: the operation that is being logged still goes through.
  auto run = [](const char *sql) {
    try {
      RunSql(QLatin1String(sql));
      return true;
    } catch (const DbError &) {
      return false;
    }
  };
  const bool haveSavepoint = run("savepoint writelog");
  try {
    const qint64 logid = NextKey(QStringLiteral("xt_log"));
    RunSql(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                          "values(?,?,?,?,?,?,?)"),
           {opName, NowText(), content, billcode, billid, flag, logid});
    if (haveSavepoint) run("release writelog");
  } catch (const DbError &) {
    if (haveSavepoint) {
      run("rollback to writelog");
      run("release writelog");
    }
  }
}

qint64 NextKeyOn(const QSqlDatabase &db, const QString &table) {
  if (onServer(db)) {
    QSqlQuery q =
        ExecSqlOn(db,
                  QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,1) on conflict(tablename) "
                                 "do update set maxkey=xt_tablekey.maxkey+1 returning maxkey"),
                  {table});
    if (!q.next()) throw DbError(QStringLiteral("key counter"));
    return q.value(0).toLongLong();
  }
  QSqlQuery q = ExecSqlOn(
      db, QStringLiteral("update xt_tablekey set maxkey=maxkey+1 where tablename=? returning maxkey"), {table});
  if (q.next()) return q.value(0).toLongLong();
  q.finish();
  ExecSqlOn(db, QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,1)"), {table});
  return 1;
}

void AppendLogOn(const QSqlDatabase &db, const QString &opName, const QString &content, const QString &billcode,
                 qint64 billid, int flag) {
  const qint64 logid = NextKeyOn(db, QStringLiteral("xt_log"));
  ExecSqlOn(db,
            QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                           "values(?,?,?,?,?,?,?)"),
            {opName, NowText(), content, billcode, billid, flag, logid});
}

QString IntText(qint64 value) { return QString::number(value); }

QString SubText(const QString &text, int start, int count) {
  if (start < 1) start = 1;
  if (count < 1 || start > text.size()) return {};
  return text.mid(start - 1, count);
}

QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
