#include "app/ui/startup.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <exception>
#include <memory>

#include "admin/companyinfo.h"
#include "admin/ui/companydialog.h"
#include "app/datafilelock.h"
#include "app/programfolders.h"
#include "app/qttranslations.h"
#include "app/singleinstance.h"
#include "app/ui/bringtofront.h"
#include "app/ui/damagedfileprompt.h"
#include "app/ui/messageboxes.h"
#include "app/ui/registerscreens.h"
#include "app/ui/userlogindialog.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/backuprotation.h"
#include "data/database.h"
#include "data/dbtarget.h"
#include "data/messages.h"
#include "data/writeprobe.h"
#include "shell/ui/mainwindowfactory.h"
#include "widgets/helperforms.h"
#include "widgets/viewexport.h"

namespace {
int run(QApplication &app, const StartupOptions &options) {
  const QString title = QString::fromUtf8(kAppTitle);
  QApplication::setApplicationName(title);
  // Dates are written with explicit formats ("yyyy-MM-dd", "hh:mm:ss"); the
  // locale only makes Qt's own texts and pickers Chinese.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  CurrentSession().buildNo = 2017052401;
  // The launcher's entry, so that desktops group the windows under its icon.
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopId));
  const ProgramFolders folders = options.appDir.isEmpty() ? FindProgramFolders(QCoreApplication::applicationDirPath())
                                                          : ProgramFolders{QDir::cleanPath(options.appDir), QString()};
  CurrentSession().appPath = folders.dataFolder;

  // Held until the program ends; a second copy asks the first to come to
  // the front and leaves without a word.
  static std::unique_ptr<SingleInstance> instance;
  auto lock = std::make_unique<SingleInstance>(SingleInstanceLockPath(title, options.lockFolder));
  if (lock->TryAcquire() == InstanceLock::HeldByOther) {
    lock->SendRaiseRequest();
    return 0;
  }
  instance = std::move(lock);
  if (instance->IsHeld()) {
    instance->Listen();
    QObject::connect(instance.get(), &SingleInstance::raiseRequested, &app, &BringProgramToFront);
    // The socket closes with the application, not after it.
    qAddPostRoutine([] { instance.reset(); });
  }

  InstallQtChineseTranslations(app);
  if (options.installMessageBoxes) {
    InstallMessageBoxes();
    InstallExportSaveDialog();
  }

  QString error;
  if (!PrepareDataFolder(folders, &error)) {
    ShowMessage(MsgKind::Error, title, error);
    return 1;
  }
  // config.ini names the store: the data file beside the program, or a
  // database server that several desks share.
  const DatabaseTarget target = ReadDatabaseTarget(AppFile(QStringLiteral("config.ini")), &error);
  if (!error.isEmpty()) {
    ShowMessage(MsgKind::Error, title, error);
    return 1;
  }
  DataFileLock dataLock(DataFilePath());
  if (target.isServer()) {
    if (!TheDatabase().OpenServer(target, &error)) {
      ShowMessage(MsgKind::Error, title, error);
      return 1;
    }
  } else {
    // A read-only file or folder is said now, not at the first failed save.
    error = DataFileWriteProblem(DataFilePath());
    if (!error.isEmpty()) {
      ShowMessage(MsgKind::Error, title, error);
      return 1;
    }
    // One writer per data file, whoever and wherever the other copy runs; held
    // until the program ends.
    if (!dataLock.TryAcquire(&error)) {
      ShowMessage(MsgKind::Error, title, error);
      return 1;
    }
    // What killed backups, restores and first starts left behind; nobody else
    // can be writing these now that the lock is ours.
    for (const QString &name : RemoveLeftoverFiles(AutoBackupDir(), DataFilePath()))
      qInfo("removed leftover file %s", qPrintable(name));
    if (!TheDatabase().Open(DataFilePath(), &error)) {
      ShowMessage(MsgKind::Error, title, error);
      return 1;
    }
  }
  for (const QString &note : TheDatabase().OpenNotes()) ShowHint(note);
  // A damaged file is fixed or replaced before anyone works with it (a
  // server keeps its own integrity).
  if (!target.isServer() && !CheckDataFileAtStart()) return 1;
  RegisterAllScreens();

  // The login and company windows close before the main window exists; that
  // must not count as the program's last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  if (!ShowLoginDialog(LoginAtStart, nullptr)) return 0;

  if (CompanyPromptNeeded()) ShowStartupCompanyDialog();

  QApplication::setQuitOnLastWindowClosed(true);
  CreateMainWindow();
  CreateHelperForms();
  return app.exec();
}
}  // namespace

int RunProgram(QApplication &app) { return RunProgram(app, StartupOptions()); }

int RunProgram(QApplication &app, const StartupOptions &options) {
  try {
    return run(app, options);
  } catch (const DbError &e) {
    ShowMessage(MsgKind::Error, QString::fromUtf8(kAppTitle), e.text);
  } catch (const std::exception &e) {
    ShowMessage(MsgKind::Error, QString::fromUtf8(kAppTitle), QString::fromLocal8Bit(e.what()));
  }
  return 1;
}
