#include "data/keyreader.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "data/database.h"

namespace {

sqlite3 *sqliteHandle() {
  const QSqlDatabase db = DbConnection();
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3 *const *>(handle.constData());
}

bool bind(sqlite3_stmt *st, int index, const QVariant &v) {
  if (v.isNull()) return sqlite3_bind_null(st, index) == SQLITE_OK;
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    default: {
      // Texts as UTF-16, the way the Qt driver binds them.
      const QString t = v.toString();
      return sqlite3_bind_text16(st, index, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  }
}

bool readThroughQt(const QString &sql, const QVariantList &binds, QVector<qint64> *keys, QString *error) {
  QSqlQuery q = NewQuery();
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
  sqlite3 *db = sqliteHandle();
  if (!db) {
    const bool ok = readThroughQt(sql, binds, keys, error);
    if (!ok) keys->clear();
    return ok;
  }
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &st, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return false;
  }
  bool ok = sqlite3_bind_parameter_count(st) == binds.size();
  for (int i = 0; ok && i < binds.size(); ++i) ok = bind(st, i + 1, binds[i]);
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) keys->append(sqlite3_column_int64(st, 0));
  ok = ok && rc == SQLITE_DONE;
  if (!ok && error) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  if (!ok) keys->clear();
  return ok;
}
