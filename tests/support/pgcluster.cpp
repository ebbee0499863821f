/*
 * Runs a throwaway PostgreSQL server for tests. Start makes a cluster with initdb in a temporary
 * folder, starts it with pg_ctl on a free local port with its socket in that folder, and then
 * starts a detached shell watchdog. When the test runs as root, each server command goes through
 * runuser as postgres, and the folder is handed to that user first. CreateDatabase and
 * AddPasswordRole connect as the initdb superuser through temporary named QPSQL connections. stop,
 * also called by the destructor, ends the watchdog first and then stops the server.
 */
#include "support/pgcluster.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUuid>
#include <QVersionNumber>
#include <algorithm>

namespace {
// Owner of the server's files when the test runs as root, since PostgreSQL refuses to run as root.
const char *const kServerUser = "postgres";
// The superuser initdb makes; tests connect as it (trust on local sockets
// and 127.0.0.1 only).
const char *const kTestUser = "hoteltest";

bool runningAsRoot() { return ::geteuid() == 0; }

// The probe socket closes on return, so the port is free but may be taken again before the server
// binds it. 0 means no port was found.
int freePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}
}  // namespace

QString TestPgCluster::ServerBinDir() {
  // Debian keeps each major version's binaries apart; the newest wins.
  QDir root(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Compared as version numbers, so 16 ranks above 9, where a text sort would not.
  std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
    return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
  });
  for (const QString &v : versions) {
    const QString bin = root.filePath(v + QStringLiteral("/bin"));
    if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
  }
  // Otherwise both programs are found on PATH, and the folder of initdb is used.
  const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
  if (!initdb.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
    return QFileInfo(initdb).absolutePath();
  return {};
}

QString TestPgCluster::Unavailable() {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
    return QStringLiteral("Qt's QPSQL driver is not installed (package libqt6sql6-psql; scripts/setup.sh installs it)");
  if (ServerBinDir().isEmpty())
    return QStringLiteral(
        "PostgreSQL server binaries (initdb, pg_ctl) not found (package postgresql; "
        "scripts/setup.sh installs it)");
  // As root the server commands need runuser to switch user, and without it Start could not leave
  // root.
  if (runningAsRoot() && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
    return QStringLiteral("running as root without runuser: can't start PostgreSQL as an unprivileged user");
  return {};
}

TestPgCluster::TestPgCluster() : dir_(QDir::tempPath() + QStringLiteral("/hotelpg-XXXXXX")) {}

TestPgCluster::~TestPgCluster() { stop(); }

QString TestPgCluster::socketDir() const { return dir_.path(); }

bool TestPgCluster::runAsServerUser(const QStringList &command, QString *output, int timeoutMs) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QStringList args = command;
  QString program = args.takeFirst();
  if (runningAsRoot()) {
    args = QStringList{QStringLiteral("-u"), QLatin1String(kServerUser), QStringLiteral("--"), program} + args;
    program = QStringLiteral("runuser");
  }
  // The server must not inherit a working folder it can't read.
  p.setWorkingDirectory(dir_.path());
  p.start(program, args);
  const bool finished = p.waitForFinished(timeoutMs);
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  // A hung command is killed, so a caller never waits much longer than timeoutMs plus five
  // seconds.
  if (!finished) {
    p.kill();
    p.waitForFinished(5000);
    if (output) *output += QStringLiteral("\n(timed out)");
    return false;
  }
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TestPgCluster::Start(QString *error) {
  if (!dir_.isValid()) {
    if (error) *error = QStringLiteral("no temporary folder");
    return false;
  }
  const QString bin = ServerBinDir();
  if (runningAsRoot()) {
    QProcess chown;
    // The trailing colon also sets the group to the login group of postgres, so the server user
    // can create the data folder inside.
    chown.start(QStringLiteral("chown"), {QLatin1String(kServerUser) + QStringLiteral(":"), dir_.path()});
    if (!chown.waitForFinished(10000) || chown.exitCode() != 0) {
      if (error) *error = QStringLiteral("chown of %1 to %2 failed").arg(dir_.path(), QLatin1String(kServerUser));
      return false;
    }
  }
  const QString data = dir_.path() + QStringLiteral("/data");
  QString out;
  // Creates the superuser hoteltest with trust authentication, UTF8 and the C.UTF-8 locale.
  // --no-sync skips flushing the new files to disk.
  if (!runAsServerUser({bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
                        QLatin1String(kTestUser), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                        QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
                       &out)) {
    if (error) *error = QStringLiteral("initdb failed: ") + out;
    return false;
  }
  // A port may be taken between the probe and the start; try a few.
  for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
    port_ = freePort();
    if (port_ == 0) continue;
    const QString options = QStringLiteral(
                                "-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                "-c synchronous_commit=off -c full_page_writes=off -c max_connections=60")
                                .arg(port_)
                                .arg(dir_.path());
    // -w waits up to 60 seconds for the server to accept connections, so running_ means the server
    // is ready.
    running_ =
        runAsServerUser({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"),
                         dir_.path() + QStringLiteral("/server.log"), QStringLiteral("-o"), options,
                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                        &out);
    if (!running_) {
      // pg_ctl may have left a server starting; make sure none stays.
      runAsServerUser({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"),
                       QStringLiteral("immediate"), QStringLiteral("stop")},
                      nullptr);
    }
  }
  if (running_) startWatchdog();
  if (!running_) {
    QFile log(dir_.path() + QStringLiteral("/server.log"));
    log.open(QIODevice::ReadOnly);
    // The error carries pg_ctl's output from the last attempt, followed by the server log.
    if (error) *error = QStringLiteral("pg_ctl start failed: ") + out + QString::fromLocal8Bit(log.readAll());
    return false;
  }
  return true;
}

DatabaseTarget TestPgCluster::Target(const QString &name) const {
  DatabaseTarget t;
  t.engine = DatabaseTarget::Engine::Postgres;
  t.host = QStringLiteral("127.0.0.1");
  t.port = port_;
  t.name = name;
  t.user = QLatin1String(kTestUser);
  t.sslMode = QStringLiteral("disable");
  return t;
}

DatabaseTarget TestPgCluster::CreateDatabase(const QString &name, QString *error) {
  const DatabaseTarget t = Target(name);
  // A unique connection name, so this temporary connection never clashes with others and can be
  // removed afterwards.
  const QString conn = QStringLiteral("pgcluster-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    // Scoped so that db is destroyed before removeDatabase, which expects no handle to remain.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    DatabaseTarget admin = t;
    // Connected to the default database postgres, since the new one does not exist yet.
    admin.name = QStringLiteral("postgres");
    ApplyDatabaseTarget(db, admin);
    if (!db.open()) {
      if (error) *error = db.lastError().text();
    } else {
      QSqlQuery q(db);
      // A database name is an identifier: the tests pass plain names only.
      if (!q.exec(QStringLiteral("create database \"%1\"").arg(name)) && error) *error = q.lastError().text();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  return t;
}

bool TestPgCluster::AddPasswordRole(const QString &role, const QString &password, QString *error) {
  // Roles and passwords are written into the statement: the tests pass
  // plain letters and digits only.
  const QString conn = QStringLiteral("pgcluster-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    ApplyDatabaseTarget(db, Target(QStringLiteral("postgres")));
    if (!db.open()) {
      if (error) *error = db.lastError().text();
    } else {
      QSqlQuery q(db);
      ok = q.exec(QStringLiteral("create role \"%1\" login password '%2'").arg(role, password));
      if (ok) {
        // The first matching line of pg_hba.conf counts: this role's goes first.
        QFile hba(dir_.path() + QStringLiteral("/data/pg_hba.conf"));
        ok = hba.open(QIODevice::ReadOnly);
        const QByteArray rest = hba.readAll();
        hba.close();
        // The file is read whole and written again with the new line in front. scram-sha-256 makes
        // the server check the password for TCP connections from 127.0.0.1.
        ok = ok && hba.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ok = ok && hba.write(QStringLiteral("host all %1 127.0.0.1/32 scram-sha-256\n").arg(role).toUtf8() + rest) > 0;
        hba.close();
        // pg_reload_conf only signals the server to read its files, so the new rule may not be
        // active yet.
        ok = ok && q.exec(QStringLiteral("select pg_reload_conf()"));
        if (!ok && error) *error = q.lastError().text() + QStringLiteral(" (pg_hba.conf)");
      } else if (error) {
        *error = q.lastError().text();
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  if (!ok) return false;
  // The server reads the file again shortly after the signal; wait until a
  // wrong password is refused.
  DatabaseTarget probe = Target(QStringLiteral("postgres"));
  probe.user = role;
  probe.password = password + QStringLiteral("-wrong");
  // Up to 50 tries 100 ms apart, about five seconds. While the old trust rule holds, even a wrong
  // password gets in, so a refused connection shows the new line is in force.
  for (int i = 0; i < 50; ++i) {
    QString answer;
    if (!ProbeDatabaseTarget(probe, &answer)) return true;
    QThread::msleep(100);
  }
  if (error) *error = QStringLiteral("pg_hba.conf was not read again");
  return false;
}

void TestPgCluster::startWatchdog() {
  // A shell that outlives this process: once the test program is gone, by
  // whatever end, it stops the server and removes the folder.
  const QString pgctl = ServerBinDir() + QStringLiteral("/pg_ctl");
  // $1 is this program's pid, $2 the temporary folder and $3 the pg_ctl path. They are passed
  // after the name pgwatchdog, which becomes $0.
  const QString stopCommand =
      runningAsRoot()
          ? QStringLiteral("runuser -u %1 -- \"$3\" -D \"$2/data\" -m immediate stop").arg(QLatin1String(kServerUser))
          : QStringLiteral("\"$3\" -D \"$2/data\" -m immediate stop");
  const QString script = QStringLiteral(
                             "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; "
                             "%1 >/dev/null 2>&1; rm -rf \"$2\"")
                             .arg(stopCommand);
  QProcess::startDetached(QStringLiteral("sh"),
                          {QStringLiteral("-c"), script, QStringLiteral("pgwatchdog"),
                           QString::number(QCoreApplication::applicationPid()), dir_.path(), pgctl},
                          QString(), &watchdogPid_);
}

void TestPgCluster::stop() {
  if (watchdogPid_ > 0) {
    ::kill(static_cast<pid_t>(watchdogPid_), SIGTERM);
    watchdogPid_ = 0;
  }
  if (!running_) return;
  // Cleared first, so a second stop, such as the destructor's after an explicit one, does nothing.
  running_ = false;
  // Fast mode ends client sessions, and -w waits until the server is down.
  runAsServerUser(
      {ServerBinDir() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), dir_.path() + QStringLiteral("/data"),
       QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
      nullptr);
}
