/*
 * Converts the [Database] section of config.ini into a DatabaseTarget and back, and applies a
 * target to a QPSQL connection. ReadDatabaseTarget returns the SQLite target when the file is
 * missing, Driver is empty or sqlite, or Driver is not recognised. WriteDatabaseTarget saves every
 * field, and restricts the file to its owner when a password is stored. ProbeDatabaseTarget uses
 * ApplyDatabaseTarget on a separate, uniquely named connection and runs one query before the
 * settings are kept.
 */
#include "data/dbtarget.h"

#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "data/ownerfiles.h"

namespace {
// Section name shared by reading and writing, so both use the same keys.
const char *const kGroup = "Database";

// A value of a libpq connect option in Qt's "key=value;key=value" list; the
// list has no quoting, so a value holding ';' can't be passed.
bool optionValueFits(const QString &v) { return !v.contains(QLatin1Char(';')); }
}  // namespace

// With a service set, host, port and name are left out of the text. An empty host shows as
// localhost: port 5432 and name hotel give "PostgreSQL 服务器 localhost:5432/hotel".
QString DatabaseTarget::describe() const {
  if (!isServer()) return QStringLiteral("本机数据文件");
  if (!service.isEmpty()) return QStringLiteral("PostgreSQL 服务器（服务 %1）").arg(service);
  return QStringLiteral("PostgreSQL 服务器 %1:%2/%3")
      .arg(host.isEmpty() ? QStringLiteral("localhost") : host)
      .arg(port)
      .arg(name);
}

QString DatabaseTarget::connectOptions() const {
  QStringList options;
  // A value holding ';' is dropped rather than split into extra options. An empty sslmode adds no
  // option, so libpq's default applies.
  if (!sslMode.isEmpty() && optionValueFits(sslMode)) options << QStringLiteral("sslmode=") + sslMode;
  if (!service.isEmpty() && optionValueFits(service)) options << QStringLiteral("service=") + service;
  // A desk whose server is unreachable says so after seconds, not minutes.
  options << QStringLiteral("connect_timeout=10");
  // Lets the server's session list show where these connections come from.
  options << QStringLiteral("application_name=hotelreceipt");
  return options.join(QLatin1Char(';'));
}

DatabaseTarget ReadDatabaseTarget(const QString &iniPath, QString *error) {
  DatabaseTarget t;
  // A missing file gives the SQLite target and leaves *error untouched.
  if (!QFileInfo::exists(iniPath)) return t;
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.beginGroup(QLatin1String(kGroup));
  const QString driver = ini.value(QStringLiteral("Driver")).toString().trimmed().toLower();
  // Driver is trimmed and lower-cased first, so " PostgreSQL " and "QPSQL" are both accepted.
  if (driver.isEmpty() || driver == QLatin1String("sqlite")) return t;
  if (driver != QLatin1String("postgresql") && driver != QLatin1String("postgres") &&
      driver != QLatin1String("qpsql")) {
    if (error)
      *error = QStringLiteral("config.ini 中 [Database] Driver=%1 无法识别（可用 sqlite 或 postgresql）").arg(driver);
    return t;
  }
  t.engine = DatabaseTarget::Engine::Postgres;
  t.host = ini.value(QStringLiteral("Host")).toString().trimmed();
  bool ok = false;
  // A Port that is missing, not a number, or outside 1..65535 becomes 5432, so "70000" and "abc"
  // both give 5432.
  const int port = ini.value(QStringLiteral("Port"), 5432).toInt(&ok);
  t.port = ok && port > 0 && port < 65536 ? port : 5432;
  t.name = ini.value(QStringLiteral("Name")).toString().trimmed();
  t.user = ini.value(QStringLiteral("User")).toString().trimmed();
  // The password is not trimmed, so leading or trailing spaces stay part of it.
  t.password = ini.value(QStringLiteral("Password")).toString();
  t.sslMode = ini.value(QStringLiteral("SslMode")).toString().trimmed();
  t.service = ini.value(QStringLiteral("Service")).toString().trimmed();
  return t;
}

bool WriteDatabaseTarget(const QString &iniPath, const DatabaseTarget &target) {
  QSettings ini(iniPath, QSettings::IniFormat);
  // Written to a new file that then replaces the old one: a crash or a full
  // disk leaves the previous settings, never half of them.
  ini.setAtomicSyncRequired(true);
  ini.beginGroup(QLatin1String(kGroup));
  // Only postgresql or sqlite is written, and ReadDatabaseTarget accepts both. The server fields
  // are written for SQLite too, so they remain in the file.
  ini.setValue(QStringLiteral("Driver"), target.isServer() ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
  ini.setValue(QStringLiteral("Host"), target.host);
  ini.setValue(QStringLiteral("Port"), target.port);
  ini.setValue(QStringLiteral("Name"), target.name);
  ini.setValue(QStringLiteral("User"), target.user);
  ini.setValue(QStringLiteral("Password"), target.password);
  ini.setValue(QStringLiteral("SslMode"), target.sslMode);
  ini.setValue(QStringLiteral("Service"), target.service);
  ini.endGroup();
  ini.sync();
  // status() is read after sync(), so a failed write returns false.
  if (ini.status() != QSettings::NoError) return false;
  // A password in the file is for this desk's user alone.
  return target.password.isEmpty() || RestrictToOwner(iniPath);
}

void ApplyDatabaseTarget(QSqlDatabase &db, const DatabaseTarget &target) {
  // Empty fields are not set, which leaves the driver's and libpq's own defaults in effect.
  if (!target.host.isEmpty()) db.setHostName(target.host);
  // A service entry names its own port unless one is set here.
  if (target.service.isEmpty() || target.port != 5432) db.setPort(target.port);
  if (!target.name.isEmpty()) db.setDatabaseName(target.name);
  if (!target.user.isEmpty()) db.setUserName(target.user);
  if (!target.password.isEmpty()) db.setPassword(target.password);
  db.setConnectOptions(target.connectOptions());
}

bool ProbeDatabaseTarget(const DatabaseTarget &target, QString *answer) {
  if (!target.isServer()) {
    if (answer) *answer = QStringLiteral("本机数据文件无需连接");
    return true;
  }
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
    if (answer) *answer = QStringLiteral("未安装 PostgreSQL 数据库驱动（QPSQL）");
    return false;
  }
  // A fresh UUID in the name means the probe never replaces or reuses a connection the program
  // already holds.
  const QString conn = QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    // db and q live only in this block, so no handle to the connection remains when removeDatabase
    // runs below, as Qt requires.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    ApplyDatabaseTarget(db, target);
    if (!db.open()) {
      if (answer) *answer = db.lastError().text();
    } else {
      QSqlQuery q(db);
      // A successful open is not enough: the query must also return a row, and its first value
      // becomes *answer.
      ok = q.exec(QStringLiteral("select version()")) && q.next();
      if (answer) *answer = ok ? q.value(0).toString() : q.lastError().text();
      q.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  return ok;
}
