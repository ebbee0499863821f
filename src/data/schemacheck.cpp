/*
 * Compares an open data file's tables and columns with a reference schema, and looks for an
 * administrator who can log in. The reference is built once: CreateSchema runs on a private
 * in-memory SQLite database, and readColumns reads it back. readColumns gives each table's name,
 * lower-cased, mapped to its column names, also lower-cased, so case differences never count as
 * missing. CheckFullSchema only looks for what the reference has, so extra tables or columns in
 * the file pass unnoticed.
 */
#include "data/schemacheck.h"

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "data/passwordhash.h"
#include "data/schema.h"

namespace {

using Columns = QMap<QString, QSet<QString>>;  // table -> column names

Columns readColumns(QSqlDatabase db) {
  Columns result;
  QSqlQuery q(db);
  // The underscore is escaped so LIKE treats it literally and skips only SQLite's own sqlite_
  // tables. Without the escape, an underscore would match any character.
  q.exec(
      QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'"));
  QStringList tables;
  while (q.next()) tables << q.value(0).toString();
  for (const QString &table : tables) {
    QSqlQuery c(db);
    c.prepare(QStringLiteral("select name from pragma_table_info(?)"));
    c.addBindValue(table);
    QSet<QString> columns;
    if (c.exec())
      while (c.next()) columns.insert(c.value(0).toString().toLower());
    result.insert(table.toLower(), columns);
  }
  return result;
}

// What a new data file holds, made once in memory from the program's own
// schema so this check never goes out of step with it.
const Columns &expectedColumns() {
  // The static is built on the first call only. The UUID keeps this connection name from clashing
  // with others. The inner block destroys the last handle before removeDatabase runs. If open or
  // CreateSchema fails, the map stays empty.
  static const Columns expected = [] {
    Columns c;
    const QString conn = QStringLiteral("schema-reference-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
      db.setDatabaseName(QStringLiteral(":memory:"));
      QString error;
      if (db.open() && CreateSchema(db, &error)) c = readColumns(db);
      db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return c;
  }();
  return expected;
}

}  // namespace

bool CheckFullSchema(QSqlDatabase db, QString *error) {
  const Columns &expected = expectedColumns();
  // An empty reference means the in-memory schema could not be built. Failing here keeps every
  // file from passing unchecked.
  if (expected.isEmpty()) {
    if (error) *error = QStringLiteral("无法建立参照表结构");
    return false;
  }
  const Columns actual = readColumns(db);
  QStringList missing;
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (!actual.contains(it.key())) {
      missing << QStringLiteral("缺少数据表 %1").arg(it.key());
      continue;
    }
    QStringList columns;
    for (const QString &column : it.value())
      if (!actual.value(it.key()).contains(column)) columns << column;
    columns.sort();
    if (!columns.isEmpty())
      missing << QStringLiteral("数据表 %1 缺少列 %2").arg(it.key(), columns.join(QLatin1Char(',')));
  }
  if (missing.isEmpty()) return true;
  if (error) {
    // With 7 problems, the first five are joined by "；" and "；等 7 处" is appended.
    const int shown = 5;
    *error = missing.mid(0, shown).join(QStringLiteral("；"));
    if (missing.size() > shown) *error += QStringLiteral("；等 %1 处").arg(missing.size());
  }
  return false;
}

bool HasLoginAdministrator(QSqlDatabase db, QString *error) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral(
          "select loginpwd from aa_staff where instr(type,'管理员')>0 and trim(coalesce(name,''))<>''"))) {
    if (error) *error = q.lastError().text();
    return false;
  }
  while (q.next()) {
    const QVariant pwd = q.value(0);
    // A null or empty password counts, because the seeded administrator starts with an empty one.
    // A stored hash also counts. Any other text does not, so that row alone never satisfies the
    // check.
    if (pwd.isNull() || pwd.toString().isEmpty() || IsPasswordHash(pwd.toString())) return true;
  }
  if (error) *error = QStringLiteral("没有可以登陆的管理员");
  return false;
}
