/*
 * Reads 64-bit keys from the first column of a query's rows. When the current connection exposes a
 * raw sqlite3 handle, ReadKeys steps the statement through the sqlite API. Otherwise, or when a
 * bound value is one BindLikeDriver refuses, it runs the query through QSqlQuery. On any failure
 * keys ends up empty and *error gets the message.
 */
#include "data/keyreader.h"

#include <sqlite3.h>
#include <QSqlError>
#include <QSqlQuery>

#include "data/database.h"
#include "data/sqlitedirect.h"

namespace {

bool readThroughQt(const QString &sql, const QVariantList &binds, QVector<qint64> *keys, QString *error) {
  QSqlQuery q = NewQuery();
  // Forward-only, since each row is read once.
  q.setForwardOnly(true);
  bool ok = q.prepare(sql);
  for (const QVariant &v : binds) q.addBindValue(v);
  ok = ok && q.exec();
  while (ok && q.next()) keys->append(q.value(0).toLongLong());
  // next() answers false both at the end and on a read error.
  ok = ok && !q.lastError().isValid();
  if (!ok && error) *error = q.lastError().text();
  return ok;
}

}  // namespace

bool ReadKeys(const QString &sql, const QVariantList &binds, QVector<qint64> *keys, QString *error) {
  keys->clear();
  auto throughQt = [&] {
    const bool ok = readThroughQt(sql, binds, keys, error);
    if (!ok) keys->clear();
    return ok;
  };
  sqlite3 *db = SqliteHandleOf(DbConnection());
  if (!db) return throughQt();
  sqlite3_stmt *st = nullptr;
  // The length is in bytes, so each UTF-16 QChar counts twice. A placeholder count that differs
  // from binds is refused rather than leaving some parameters unbound.
  if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &st, nullptr) != SQLITE_OK ||
      sqlite3_bind_parameter_count(st) != binds.size()) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return false;
  }
  for (int i = 0; i < binds.size(); ++i) {
    // sqlite parameters are numbered from 1.
    if (!BindLikeDriver(st, i + 1, binds[i])) {
      // A kind of value only the driver binds (a date, say).
      sqlite3_finalize(st);
      return throughQt();
    }
  }
  int rc = SQLITE_DONE;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) keys->append(sqlite3_column_int64(st, 0));
  // Any code other than SQLITE_DONE after the last row, SQLITE_BUSY for example, is an error, and
  // the rows already read are discarded.
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  if (!ok) keys->clear();
  return ok;
}
