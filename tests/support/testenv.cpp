#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "app/logintoken.h"
#include "core/session.h"
#include "data/sharedm.h"

namespace {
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
  copyTree(QStringLiteral(DIST_DIR), dir_.path());
  QDir(dir_.path()).mkpath(QStringLiteral("Print"));
  QDir(dir_.path()).mkpath(QStringLiteral("Print_bak"));
  QDir(dir_.path()).mkpath(QStringLiteral("自动备份数据"));
  CurrentSession().operatorName = QStringLiteral("测试员");
  CurrentSession().operatorType = QString();
  if (openData) {
    QString error;
    if (!ShareDM1().Open(DataFilePath(), &error)) qFatal("cannot open test data file: %s", qPrintable(error));
  }
}

TestAppDir::~TestAppDir() { ShareDM1().Close(); }

void TestAppDir::loginAsAdmin() {
  CurrentSession().operatorName = QStringLiteral("管理员");
  CurrentSession().operatorType = QStringLiteral("管理员");
  CurrentSession().loggedIn = true;
}

MessageRecorder::MessageRecorder() {
  previous_ = SetMessageHandler([this](MsgKind kind, const QString &title, const QString &text) {
    messages.append({kind, title, text});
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
