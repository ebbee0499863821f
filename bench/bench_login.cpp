// Times one password check as the login makes it (Argon2id at libsodium's
// interactive limits) and the login of one operator through the data file:
// the figure the login has to keep under 0.3 s. Best and worst of ten runs.
// Not part of ctest; run `build/bench_login`.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/userlogin.h"
#include "core/session.h"
#include "data/database.h"
#include "data/passwordhash.h"

namespace {
void report(const char *what, const std::function<void()> &run) {
  double best = 1e9, worst = 0;
  for (int i = 0; i < 10; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    const double ms = t.nsecsElapsed() / 1e6;
    best = std::min(best, ms);
    worst = std::max(worst, ms);
  }
  std::printf("%-40s best %7.1f ms   worst %7.1f ms\n", what, best, worst);
}
}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  CurrentSession().appPath = dir.path();
  QString error;
  if (!TheDatabase().Open(DataFilePath(), &error)) {
    std::printf("cannot open data file: %s\n", qPrintable(error));
    return 1;
  }
  const QString hash = HashPassword(QStringLiteral("front-desk-1"));
  ExecSql(QStringLiteral("insert into aa_staff(staffid,name,type,loginflag,loginpwd)values(9,'前台','收款人',-1,?)"),
          {hash});
  report("hash a new password", [] { HashPassword(QStringLiteral("front-desk-1")); });
  report("verify a password", [&hash] { PasswordMatches(hash, QStringLiteral("front-desk-1")); });
  report("login check (right password)", [] { CheckLogin(QStringLiteral("前台"), QStringLiteral("front-desk-1")); });
  report("login check (wrong password)", [] { CheckLogin(QStringLiteral("前台"), QStringLiteral("wrong")); });
  TheDatabase().Close();
  return 0;
}
