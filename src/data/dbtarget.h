#pragma once
// Which store the program works on: the SQLite data file beside the program
// (the default) or a database on a PostgreSQL server shared by several front
// desks. Read from the [Database] section of config.ini:
//
//   [Database]
//   Driver=postgresql        ; sqlite (default) or postgresql
//   Host=192.168.1.10        ; name, address or a Unix-socket folder
//   Port=5432
//   Name=hotel
//   User=frontdesk
//   Password=                ; may stay empty: libpq's ~/.pgpass is read
//   SslMode=prefer           ; disable, allow, prefer, require, verify-ca, verify-full
//   Service=                 ; a pg_service.conf entry instead of the above
#include <QSqlDatabase>
#include <QString>

struct DatabaseTarget {
  enum class Engine { Sqlite, Postgres };
  Engine engine = Engine::Sqlite;
  QString host;
  int port = 5432;
  QString name;
  QString user;
  QString password;
  QString sslMode;
  QString service;

  bool isServer() const { return engine == Engine::Postgres; }
  // For the operator: "本机数据文件" or "PostgreSQL 服务器 host:port/name".
  QString describe() const;
  // The connect options of Qt's QPSQL driver (sslmode, service, timeout).
  QString connectOptions() const;
};

// Reads the [Database] section; a missing file or section gives the SQLite
// target. An unknown Driver value is reported through *error (and the SQLite
// target is returned), so a typing error never opens the wrong store silently.
DatabaseTarget ReadDatabaseTarget(const QString &iniPath, QString *error = nullptr);

// Writes the [Database] section, leaving the other sections of the file as
// they are. False when the file can't be written.
bool WriteDatabaseTarget(const QString &iniPath, const DatabaseTarget &target);

// Connects to the server of `target` on a connection of its own, to try the
// settings before they are saved: true with the server's version in *answer,
// false with the reason. The program's own connection is not touched.
bool ProbeDatabaseTarget(const DatabaseTarget &target, QString *answer);

// Sets host, port, database, user, password and options of a QPSQL
// connection to the target's.
void ApplyDatabaseTarget(QSqlDatabase &db, const DatabaseTarget &target);
