/*
 * Runs SQLite's own statement API on a connection opened by Qt's QSQLITE driver, mapping values in
 * and out the way that driver does. SqliteHandleOf recovers the raw handle; statements prepared on
 * it are fed through BindLikeDriver and read back with ColumnLikeDriver.
 */
#include "data/sqlitedirect.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QSqlDriver>
#include <QString>

sqlite3 *SqliteHandleOf(const QSqlDatabase &db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The driver hands out its handle in a QVariant; the type-name check rejects drivers whose
  // handle is of another type.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3 *const *>(handle.constData());
}

bool BindLikeDriver(sqlite3_stmt *statement, int index, const QVariant &value) {
  if (!value.isValid()) return sqlite3_bind_null(statement, index) == SQLITE_OK;
  switch (value.typeId()) {
    case QMetaType::QString: {
      const QString &t = *static_cast<const QString *>(value.constData());
      if (t.isNull()) return sqlite3_bind_null(statement, index) == SQLITE_OK;
      // The length is in bytes, two per QChar; SQLITE_TRANSIENT makes SQLite copy the text, so the
      // string need not outlive the call.
      return sqlite3_bind_text16(statement, index, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT) ==
             SQLITE_OK;
    }
    case QMetaType::Int:
      return sqlite3_bind_int(statement, index, value.toInt()) == SQLITE_OK;
    case QMetaType::LongLong:
      return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
      return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    default:
      return false;
  }
}

QVariant ColumnLikeDriver(sqlite3_stmt *statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      // A null QString-typed value rather than an invalid QVariant, matching how the driver
      // reports NULL.
      return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column)));
    default:
      // Text is read as UTF-16; halving the byte count gives the QChar count.
      return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(statement, column)),
                              sqlite3_column_bytes16(statement, column) / int(sizeof(QChar))));
  }
}
