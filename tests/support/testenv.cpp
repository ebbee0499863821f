/*
 * Backs the shared test fixtures. TestAppDir builds a program directory in a temporary folder,
 * points the session at it, and opens the data module on a new SQLite data file. When
 * HOTEL_TEST_ENGINE is "postgresql", it opens instead a new database of one PostgreSQL cluster per
 * process, made on first use. The last server target is kept in a static so that ReopenTestStore()
 * can reopen the same database after Close(). MessageRecorder installs a message handler that logs
 * and answers every box, and puts the previous handler back when it is destroyed.
 */
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>
#include <memory>

#include "app/logintoken.h"
#include "core/session.h"
#include "data/database.h"
#include "data/schemacatalog.h"
#include "support/pgcluster.h"

namespace {
// With HOTEL_TEST_ENGINE=postgresql the tests run on a server: one
// throw-away cluster per test program, a new database per TestAppDir.
constexpr int kSkipExitCode = 77;

// Only the exact value "postgresql" selects the server; unset or any other value means the data
// file.
bool onServerEngine() { return qgetenv("HOTEL_TEST_ENGINE") == "postgresql"; }

// The server database the last TestAppDir opened, for ReopenTestStore().
DatabaseTarget &lastServerTarget() {
  static DatabaseTarget target;
  return target;
}

// Created on first use by openServerDatabase; the post routine registered there resets it while
// the application still exists.
std::unique_ptr<TestPgCluster> &serverCluster() {
  static std::unique_ptr<TestPgCluster> cluster;
  return cluster;
}

bool openServerDatabase(QString *error) {
  std::unique_ptr<TestPgCluster> &cluster = serverCluster();
  // Counts across the whole process, so each TestAppDir gets a new database: test1, test2, and so
  // on.
  static int databases = 0;
  if (!cluster) {
    const QString why = TestPgCluster::Unavailable();
    if (!why.isEmpty()) {
      // ctest counts this exit code as a skip (SKIP_RETURN_CODE).
      qWarning("SKIP: %s", qPrintable(why));
      // This ends the whole program before any test body runs, so every test of it is skipped at
      // once.
      std::exit(kSkipExitCode);
    }
    cluster = std::make_unique<TestPgCluster>();
    // A failed start returns at once, and TestAppDir then stops the program with qFatal.
    if (!cluster->Start(error)) return false;
    // Stopped while the application still exists (QProcess needs it).
    qAddPostRoutine([] { serverCluster().reset(); });
  }
  const DatabaseTarget target = cluster->CreateDatabase(QStringLiteral("test%1").arg(++databases), error);
  // Failure is judged by *error being non-empty, because CreateDatabase returns a target either
  // way; the caller passes an empty string.
  if (!error->isEmpty()) return false;
  // Remembered before opening, so ReopenTestStore() reaches this same database.
  lastServerTarget() = target;
  return TheDatabase().OpenServer(target, error, CurrentSession().operatorName);
}

// Copies every file below `from` into `to` and recreates the subfolders. QFile::copy does not
// overwrite, so files already at the destination stay as they are.
void copyTree(const QString &from, const QString &to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString rel = QDir(from).relativeFilePath(src);
    const QString dst = to + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}
}  // namespace

TestAppDir::TestAppDir(bool openData) {
  CurrentSession().appPath = dir_.path();
  // The remembered-login token goes into the temporary folder, never into the
  // configuration folder of the user running the tests.
  SetLoginTokenFolder(dir_.path() + QStringLiteral("/.usercfg"));
  // The session already points at the temporary folder here, and the operator name set below is
  // the one passed when the store is opened.
  copyTree(QStringLiteral(DIST_DIR), dir_.path());
  // mkpath leaves alone any of these folders that were already copied from dist/.
  QDir(dir_.path()).mkpath(QStringLiteral("Print"));
  QDir(dir_.path()).mkpath(QStringLiteral("Print_bak"));
  QDir(dir_.path()).mkpath(QStringLiteral("自动备份数据"));
  CurrentSession().operatorName = QStringLiteral("测试员");
  CurrentSession().operatorType = QString();
  // A store that cannot be opened is fatal: qFatal aborts the program, so no test runs without a
  // store.
  if (openData) {
    QString error;
    if (onServerEngine()) {
      if (!openServerDatabase(&error)) qFatal("cannot open test server database: %s", qPrintable(error));
    } else if (!TheDatabase().Open(DataFilePath(), &error, CurrentSession().operatorName)) {
      qFatal("cannot open test data file: %s", qPrintable(error));
    }
  }
}

// Closes the store whatever was opened, also when openData was false.
TestAppDir::~TestAppDir() { TheDatabase().Close(); }

bool TestsOnServer() { return onServerEngine(); }

bool ReopenTestStore(QString *error) {
  TheDatabase().Close();
  // Uses the target of the most recent TestAppDir that opened a server database.
  if (onServerEngine()) return TheDatabase().OpenServer(lastServerTarget(), error, CurrentSession().operatorName);
  return TheDatabase().Open(DataFilePath(), error, CurrentSession().operatorName);
}

int StoredSchemaVersion() {
  int version = -1;
  QString error;
  // A failed read ends the program, so the -1 above is returned only when a read succeeds without
  // setting the version.
  if (!ReadSchemaVersion(DbConnection(), &version, &error)) qFatal("schema version: %s", qPrintable(error));
  return version;
}

QString RowsText(const QString &sql, const QVariantList &binds, const QString &rowSep, const QString &cellSep) {
  QSqlQuery q = ExecSql(sql, binds);
  const int columns = q.record().count();
  QStringList rows;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < columns; ++i) {
      const QVariant v = q.value(i);
      // Doubles are written in 'g' form with up to 15 significant digits, so 600.0 becomes "600"
      // and 856.5 stays "856.5", whatever type each engine's driver returns.
      const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
      // NULL gives an empty cell: a row of NULL and 5 becomes "/5" with the default separator.
      cells << (v.isNull() ? QString() : number ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    }
    rows << cells.join(cellSep);
  }
  return rows.join(rowSep);
}

void SetStoredSchemaVersion(int version) {
  QString error;
  if (!WriteSchemaVersion(DbConnection(), version, &error)) qFatal("schema version: %s", qPrintable(error));
}

void TestAppDir::loginAsAdmin() {
  CurrentSession().operatorName = QStringLiteral("管理员");
  CurrentSession().operatorType = QStringLiteral("管理员");
  CurrentSession().loggedIn = true;
}

MessageRecorder::MessageRecorder() {
  // The lambda captures `this`, so the recorder must outlive every message shown while it is
  // installed.
  previous_ = SetMessageHandler([this](MsgKind kind, const QString &title, const QString &text) {
    messages.append({kind, title, text});
    // Queued answers are used in order, one per message, whatever the kind of box.
    if (!answers_.isEmpty()) return answers_.takeFirst();
    switch (kind) {
      case MsgKind::YesNo:
      case MsgKind::YesNoCancel:
        return MsgAnswer::Yes;
      default:
        return MsgAnswer::Ok;
    }
  });
}

MessageRecorder::~MessageRecorder() { SetMessageHandler(previous_); }

QStringList MessageRecorder::texts() const {
  QStringList t;
  for (const auto &m : messages) t << m.text;
  return t;
}
