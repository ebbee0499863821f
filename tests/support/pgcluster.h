#pragma once
// A throw-away PostgreSQL cluster for tests: initdb into a temporary folder,
// the server listening on a free port of 127.0.0.1 (and a Unix socket in the
// same folder), stopped and removed with the object, or by a watchdog when
// the test program dies without tidying up (a crash, an abort). When the process runs
// as root (CI), the server runs as the unprivileged user "postgres", since
// initdb refuses root.
#include <QString>
#include <QTemporaryDir>

#include "data/dbtarget.h"

class TestPgCluster {
 public:
  TestPgCluster();
  ~TestPgCluster();
  TestPgCluster(const TestPgCluster &) = delete;
  TestPgCluster &operator=(const TestPgCluster &) = delete;

  // Folder of initdb, pg_ctl and postgres, or empty when not installed.
  static QString ServerBinDir();
  // Why the cluster can't be used here (no server binaries, no Qt driver);
  // empty when it can. Tests QSKIP with this text.
  static QString Unavailable();

  // Runs initdb and starts the server. False with *error on failure.
  bool Start(QString *error);
  // The target that reaches database `name` as the cluster's superuser.
  DatabaseTarget Target(const QString &name) const;
  // Creates an empty database and returns the target that reaches it.
  DatabaseTarget CreateDatabase(const QString &name, QString *error);
  // Adds a login role that must give `password` over TCP (the other roles
  // stay trusted). False with *error on failure.
  bool AddPasswordRole(const QString &role, const QString &password, QString *error);
  int port() const { return port_; }
  QString socketDir() const;

 private:
  bool runAsServerUser(const QStringList &command, QString *output, int timeoutMs = 60000);
  void startWatchdog();
  void stop();

  QTemporaryDir dir_;
  int port_ = 0;
  bool running_ = false;
  qint64 watchdogPid_ = 0;
};

// A QtTest body line: skips the test when no cluster can be run here, else
// starts one into `cluster` and fails the test when it doesn't start.
#define HOTEL_START_PG_CLUSTER(cluster)                                 \
  do {                                                                  \
    const QString pgUnavailable = TestPgCluster::Unavailable();         \
    if (!pgUnavailable.isEmpty()) QSKIP(qPrintable(pgUnavailable));     \
    QString pgStartError;                                               \
    QVERIFY2((cluster).Start(&pgStartError), qPrintable(pgStartError)); \
  } while (false)
