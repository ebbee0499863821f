/*
 * Keeps one named SQLite connection for the whole program and offers small helpers that run SQL on
 * it. Open closes any earlier connection and narrows a data file other users can read. It creates
 * a missing file, then opens, checks and upgrades it, and logs what it found. Close drops the
 * connection, the path and the notes. Every helper reaches the connection by name through
 * ShareConn, so none of them works until Open has succeeded. Transaction, ExecSql and NextKey
 * throw DbError on failure, while ExecDelete, ExecUpdate and InsertWithKey catch it and report
 * false or 0.
 */
#include "data/sharedm.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include "core/session.h"
#include "data/dataupgrade.h"
#include "data/ownerfiles.h"
#include "data/schema.h"

namespace {
// Name under which QSqlDatabase registers the connection; every lookup and the removal in Close
// use it.
const char *kConnName = "ShareConn";

// Driver error text, trimmed, or a fixed generic message when the driver gave none, so an error
// message is never empty.
QString errorText(const QSqlError &e) {
  QString t = e.text().trimmed();
  return t.isEmpty() ? QStringLiteral("数据库错误") : t;
}
}  // namespace

// Function-local static: built on the first call and shared by every later call.
TShareDM1 &TShareDM1::instance() {
  static TShareDM1 dm;
  return dm;
}

// Looks the connection up by name without opening it; before Open or after Close this is an
// invalid QSqlDatabase, whose isOpen is false.
QSqlDatabase TShareDM1::ShareConn() const { return QSqlDatabase::database(QLatin1String(kConnName), false); }

QSqlDatabase ShareConn() { return ShareDM1().ShareConn(); }

bool TShareDM1::IsOpen() const { return ShareConn().isOpen(); }

void TShareDM1::Close() {
  {
    // The handle is scoped so that it is released before removeDatabase runs; Qt warns when a
    // handle to the connection is still alive at removal.
    QSqlDatabase db = ShareConn();
    if (db.isValid()) db.close();
  }
  if (QSqlDatabase::contains(QLatin1String(kConnName))) QSqlDatabase::removeDatabase(QLatin1String(kConnName));
  path_.clear();
  notes_.clear();
}

// Returns true once a connection is open and checked, even when the upgrade fails. It returns
// false only when creating, opening or checking fails; then the reason goes to *error if given and
// the connection is closed again.
bool TShareDM1::Open(const QString &path, QString *error) {
  // Any earlier connection is dropped first, so the name can be registered afresh for this file.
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
  // A locked file is waited on for up to 5000 ms before a statement fails as busy.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db.open()) {
    if (error) *error = QStringLiteral("无法打开数据文件“%1”：%2").arg(path, errorText(db.lastError()));
    // The local handle is cleared before Close so that no handle outlives removeDatabase.
    db = QSqlDatabase();
    Close();
    return false;
  }
  path_ = path;
  if (!CheckDataFile(db, &why)) {
    if (error) *error = QStringLiteral("数据文件“%1”已损坏或不是本程序的数据文件：%2").arg(path, why);
    db = QSqlDatabase();
    Close();
    return false;
  }
  // Deleted and overwritten values (old password hashes, removed guests) are
  // zeroed in the file instead of lingering in free pages.
  QSqlQuery(db).exec(QStringLiteral("pragma secure_delete=on"));
  // A file the update fails on (a damaged page, say) still opens, so that
  // its data can be read and "修复数据库" reached; the operator is told. A
  // password left in plain text by a failed update opens no login.
  QStringList shown;
  if (!UpgradeDataFile(db, &shown, &why))
    shown << QStringLiteral("数据文件“%1”未能完成检查和更新：%2\n如数据文件已损坏，请使用“修复数据库”。").arg(path, why);
  // What opening changed or found stays on record in the system log too.
  for (const QString &note : notes + shown) WriteLog(note, QString(), -1, 0);
  // Only the upgrade notes are kept for the caller; the permission note goes to the log alone.
  notes_ = shown;
  return true;
}

// A query on the shared connection; it is invalid if Open has not succeeded.
QSqlQuery NewQuery() { return QSqlQuery(ShareConn()); }

// Begins a transaction at construction and throws DbError when it can't. Without Commit the
// destructor rolls it back, so leaving a scope through an exception undoes the work.
Transaction::Transaction() {
  active_ = ShareConn().transaction();
  if (!active_) throw DbError(errorText(ShareConn().lastError()));
}

Transaction::~Transaction() {
  if (active_) ShareConn().rollback();
}

// False when the transaction is already finished or the commit fails; a failed commit is rolled
// back, and either way the destructor then does nothing.
bool Transaction::Commit() {
  if (!active_) return false;
  if (!ShareConn().commit()) {
    ShareConn().rollback();
    active_ = false;
    return false;
  }
  active_ = false;
  return true;
}

// Prepares, binds positionally in list order and executes; any failure throws DbError carrying the
// driver's message. The returned query is positioned before its first row.
QSqlQuery ExecSql(const QString &sql, const QVariantList &binds) {
  QSqlQuery q = NewQuery();
  if (!q.prepare(sql)) throw DbError(errorText(q.lastError()));
  for (const QVariant &v : binds) q.addBindValue(v);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  return q;
}

// First column of the first row, or an invalid QVariant when the query yields no row.
QVariant QueryValue(const QString &sql, const QVariantList &binds) {
  QSqlQuery q = ExecSql(sql, binds);
  if (q.next()) return q.value(0);
  return {};
}

// Doubles every single quote for use inside a quoted SQL literal, e.g. O'Neil becomes O''Neil; it
// adds no surrounding quotes.
QString QuotedSQL(const QString &text) {
  QString t = text;
  return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

// Builds "select … where 1=1" followed by the condition, so a non-empty condition must begin with
// "and". Failures return false instead of throwing, and the query is forward-only.
bool OpenSelect(QSqlQuery &query, const QString &table, const QString &fields, const QString &order,
                const QString &condition, const QVariantList &binds) {
  QString sql = QStringLiteral("select ") + fields + QStringLiteral(" from ") + table + QStringLiteral(" where 1=1 ") +
                condition;
  if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
  query = NewQuery();
  query.setForwardOnly(true);
  if (!query.prepare(sql)) return false;
  for (const QVariant &v : binds) query.addBindValue(v);
  return query.exec();
}

// An empty condition deletes every row of the table. Returns false when a statement or the commit
// fails; the Transaction destructor then rolls back.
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

// Same shape as ExecDelete: an empty condition updates every row.
bool ExecUpdate(const QString &table, const QString &assignments, const QString &condition,
                const QVariantList &binds) {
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

// One key counter per table in xt_tablekey. With no row yet, the row is created at 1 and 1 is
// returned; otherwise maxkey is read, incremented in the table and the new value returned, e.g. a
// stored 41 gives 42. Read and update are separate statements, run here inside the caller's
// transaction or savepoint.
qint64 NextKey(const QString &table) {
  QSqlQuery q = ExecSql(QStringLiteral("select maxkey from xt_tablekey where tablename=?"), {table});
  if (!q.next()) {
    ExecSql(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,1)"), {table});
    return 1;
  }
  const qint64 key = q.value(0).toLongLong() + 1;
  // Ends the read before the update statement runs on the same connection.
  q.finish();
  ExecSql(QStringLiteral("update xt_tablekey set maxkey=maxkey+1 where tablename=?"), {table});
  return key;
}

qint64 InsertWithKey(const QString &table, const QString &fields, const QVariantList &values) {
  try {
    Transaction t;
    const qint64 key = NextKey(table);
    QStringList marks;
    // One mark per value plus one for the key, which is bound last; so the field list must name
    // the key column last.
    for (int i = 0; i <= values.size(); ++i) marks << QStringLiteral("?");
    QVariantList binds = values;
    binds << key;
    ExecSql(QStringLiteral("insert into ") + table + QStringLiteral("(") + fields + QStringLiteral(")values(") +
                marks.join(QLatin1Char(',')) + QStringLiteral(")"),
            binds);
    // 0 signals failure, since NextKey's keys start at 1.
    return t.Commit() ? key : 0;
  } catch (const DbError &) {
    return 0;
  }
}

// Rows go to xt_log with the session's operator name and the current time; any DbError is
// swallowed, so logging never makes the caller fail.
void WriteLog(const QString &content, const QString &billcode, qint64 billid, int flag) {
  // A savepoint keeps a failing log insert from spoiling the caller's
  // transaction: the operation that is being logged still goes through.
  QSqlQuery sp = NewQuery();
  // If the savepoint cannot be set, the insert is still tried and its failure still ignored, only
  // without the rollback.
  const bool haveSavepoint = sp.exec(QStringLiteral("savepoint writelog"));
  try {
    const qint64 logid = NextKey(QStringLiteral("xt_log"));
    ExecSql(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                           "values(?,?,?,?,?,?,?)"),
            {CurrentSession().operatorName, NowText(), content, billcode, billid, flag, logid});
    if (haveSavepoint) sp.exec(QStringLiteral("release writelog"));
  } catch (const DbError &) {
    if (haveSavepoint) {
      sp.exec(QStringLiteral("rollback to writelog"));
      sp.exec(QStringLiteral("release writelog"));
    }
  }
}

QString IntText(qint64 value) { return QString::number(value); }

// start is 1-based and clamped to 1, e.g. SubText("abcdef", 2, 3) gives "bcd"; a count below 1 or
// a start past the end gives an empty string.
QString SubText(const QString &text, int start, int count) {
  if (start < 1) start = 1;
  if (count < 1 || start > text.size()) return {};
  return text.mid(start - 1, count);
}

// Local time in a fixed-width form, so sorting these strings sorts by time.
QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
