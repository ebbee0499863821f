/*
 * Runs a copy of the test program as a helper process. StartChildRole puts the role and its
 * arguments, joined by newlines, in the child's environment, starts this executable and waits for
 * its "ready" line. In the child, RunChildRoleIfAsked splits that variable and runs the role.
 */
#include "support/childrole.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>

#include "app/datafilelock.h"
#include "data/verifiedbackup.h"

namespace {
void sayReady() {
  // Without the flush, a piped stdout keeps the line buffered and the parent waits in vain.
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
}

// Holds the lock of a data file until stdin closes (or the child is killed).
int holdLock(const QStringList &args) {
  DataFileLock lock(args.value(0));
  QString message;
  // Exit code 2 means the lock could not be taken, and no ready line is printed.
  if (!lock.TryAcquire(&message)) return 2;
  sayReady();
  QFile in;
  in.open(stdin, QIODevice::ReadOnly);
  in.readAll();
  return 0;
}
// Backs `source` up to `target` again and again until killed.
int backUpForever(const QStringList &args) {
  bool first = true;
  for (;;) {
    QString error;
    WriteVerifiedBackup(args.value(0), args.value(1), &error, [&first](int) {
      // Printed only on the first call of the callback, so the parent goes on once
      // WriteVerifiedBackup has started reporting.
      if (first) sayReady();
      first = false;
    });
  }
}
}  // namespace

int RunChildRoleIfAsked(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet(kChildRoleVariable)) return -1;
  const QStringList parts = qEnvironmentVariable(kChildRoleVariable).split(QLatin1Char('\n'));
  QCoreApplication app(argc, argv);
  const QString role = parts.value(0);
  const QStringList args = parts.mid(1);
  if (role == QLatin1String("hold-lock")) return holdLock(args);
  if (role == QLatin1String("backup")) return backUpForever(args);
  return 3;
}

bool StartChildRole(QProcess &child, const QString &role, const QStringList &args, int timeoutMs) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QLatin1String(kChildRoleVariable), (QStringList{role} + args).join(QLatin1Char('\n')));
  child.setProcessEnvironment(env);
  child.setProgram(QCoreApplication::applicationFilePath());
  child.setArguments({});
  child.start();
  if (!child.waitForStarted(timeoutMs)) return false;
  while (!child.canReadLine()) {
    if (!child.waitForReadyRead(timeoutMs)) return false;
  }
  return child.readLine().trimmed() == "ready";
}
