// The start-up as a whole, in a temporary program folder: a second copy (which
// brings the first to the front), a
// damaged data file, Cancel at the login, and the road to the main window
// through the company prompt.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/datafilelock.h"
#include "app/singleinstance.h"
#include "app/ui/bringtofront.h"
#include "app/ui/startup.h"
#include "core/session.h"
#include "data/database.h"
#include "data/dbtarget.h"
#include "support/nofileoverride.h"
#include "support/testenv.h"

namespace {
// Plays the operator: every time a window waits, `act` gets the modal window
// (or nullptr when none is up).
class Operator {
 public:
  explicit Operator(std::function<void(QWidget *)> act) : act_(std::move(act)) {
    // The 20 ms timer keeps firing inside the modal loops RunProgram runs, so the callback can act
    // on each dialog in turn; between dialogs activeModalWidget is null, which the callbacks use
    // to look for the main window instead.
    QObject::connect(&timer_, &QTimer::timeout, [this] { act_(QApplication::activeModalWidget()); });
    timer_.start(20);
  }

 private:
  // Owned by the Operator, so polling stops when the Operator leaves scope at the end of a test.
  QTimer timer_;
  std::function<void(QWidget *)> act_;
};

// Takes the first visible top-level widget that is neither a dialog, a tool window nor modal as
// the main window; nullptr when none is shown.
QWidget *visibleMainWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<QDialog *>(w) && w->windowType() != Qt::Tool && !w->isModal()) return w;
  return nullptr;
}

// The lock path is built from this title so that the test's lock matches the one RunProgram checks
// for the same folder.
const QString kTitle = QString::fromUtf8(kAppTitle);
}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  // The session is global and outlives each test function; resetting it keeps a login from an
  // earlier test from satisfying later loggedIn checks.
  void init() {
    CurrentSession().loggedIn = false;
    CurrentSession().operatorName.clear();
    CurrentSession().operatorType.clear();
  }

  void secondCopyEndsSilently() {
    TestAppDir dir(false);
    // Holding the instance lock under the program's title and folder makes RunProgram meet another
    // copy; this holder never calls Listen, so no one answers a raise request.
    SingleInstance other(SingleInstanceLockPath(kTitle, dir.path()));
    QCOMPARE(other.TryAcquire(), InstanceLock::Acquired);
    MessageRecorder rec;
    bool anyWindow = false;
    // Records whether any modal window ever appeared during the run; none may.
    Operator op([&](QWidget *modal) { anyWindow = anyWindow || modal; });
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QVERIFY(!anyWindow);
    QVERIFY(rec.messages.isEmpty());
    // The data file is never created, so the instance check runs before the data file is opened.
    QVERIFY(!QFile::exists(DataFilePath()));
  }

  void secondCopyBringsTheFirstToTheFront() {
    TestAppDir dir(false);
    SingleInstance first(SingleInstanceLockPath(kTitle, dir.path()));
    QCOMPARE(first.TryAcquire(), InstanceLock::Acquired);
    // Unlike the silent case, this holder listens, and its raiseRequested signal goes to
    // BringProgramToFront, which has to restore the minimized widget.
    QVERIFY(first.Listen());
    QWidget mainWindow;
    mainWindow.showMinimized();
    QVERIFY(mainWindow.isMinimized());
    QObject::connect(&first, &SingleInstance::raiseRequested, &BringProgramToFront);
    MessageRecorder rec;
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    // The request may be handled only after RunProgram has returned, so QTRY_VERIFY keeps
    // processing events until the window is restored or the timeout passes.
    QTRY_VERIFY(!mainWindow.isMinimized());
    QVERIFY(mainWindow.isVisible());
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(!QFile::exists(DataFilePath()));
  }

  void damagedDataFileIsReportedAndEndsWithError() {
    TestAppDir dir(false);
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Plain text in place of the data file makes opening fail: exactly one error message, a
    // nonzero return and no login.
    f.write("this is not a data file, just some text that fills the header page");
    f.close();
    MessageRecorder rec;
    Operator op([](QWidget *) {});
    QVERIFY(RunProgram(*qApp, {dir.path(), dir.path(), false}) != 0);
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.messages.first().kind, MsgKind::Error);
    QVERIFY(!rec.messages.first().text.isEmpty());
    QVERIFY(!CurrentSession().loggedIn);
  }

  // The lock is per data file: another process (any user) holding it turns
  // this copy away with a message naming who and where.
  void dataFileHeldByAnotherProcessIsRefusedNamingTheHolder() {
    TestAppDir dir(false);
    QProcess holder;
    // A separate helper process in the "hold-lock" role holds the data file lock with a live PID,
    // so this run is refused with code 1 instead of taking the lock over.
    QVERIFY(StartChildRole(holder, "hold-lock", {DataFilePath()}));
    MessageRecorder rec;
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 1);
    // The holder is expected to end once its input is closed; the 10 s wait makes sure it is gone
    // before the checks and the next test.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(rec.messages.size(), 1);
    const QString text = rec.messages.first().text;
    // The holder runs as the same user on this machine, so the message must name the current user
    // and host.
    QVERIFY2(text.contains(CurrentUserName()) && text.contains(CurrentHostName()), qPrintable(text));
    QVERIFY(!QFile::exists(DataFilePath()));
    // Refused before the data file is created or the database opened.
    QVERIFY(!TheDatabase().IsOpen());
  }

  void dataFileHeldFromAnotherComputerNamesUserAndHost() {
    TestAppDir dir(false);
    // What a copy on another computer leaves in the shared folder; a lock of
    // another computer is never taken over as stale.
    QFile lock(DataFileLockPath(DataFilePath()));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock records PID 4242 and a foreign host; the .owner file beside it carries the user
    // name, and the expected message takes both user and host from that .owner file, not the
    // lock's second line.
    lock.write("4242\nhotelreceipt\nfront-desk-2\n");
    lock.close();
    QFile owner(DataFileLockPath(DataFilePath()) + ".owner");
    QVERIFY(owner.open(QIODevice::WriteOnly));
    owner.write("4242\nzhangsan\nfront-desk-2\n");
    owner.close();
    MessageRecorder rec;
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 1);
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.messages.first().text.contains("用户“zhangsan”在计算机“front-desk-2”"), qPrintable(rec.last()));
    QVERIFY(!QFile::exists(DataFilePath()));
  }

  void lockLeftByACrashedCopyIsTakenOver() {
    TestAppDir dir(false);
    QProcess holder;
    QVERIFY(StartChildRole(holder, "hold-lock", {DataFilePath()}));
    // Killing the holder leaves its lock file on disk, as the next check confirms; the recorded
    // process is dead and the host is this one, so a new DataFileLock takes the lock over.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(QFile::exists(DataFileLockPath(DataFilePath())));
    DataFileLock lock(DataFilePath());
    QString message;
    QVERIFY2(lock.TryAcquire(&message), qPrintable(message));
  }

  // Each row makes one target unwritable, either the data file (owner read only) or its folder
  // (owner read and enter); expected is the start of the message naming which one.
  void readOnlyDataFileOrFolderIsReportedAtStart_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file") << false << "数据文件“";
    QTest::newRow("folder") << true << "所在的文件夹“";
  }
  void readOnlyDataFileOrFolderIsReportedAtStart() {
    HOTEL_DATA_FILE_ONLY();
    QFETCH(bool, folder);
    QFETCH(QString, expected);
    TestAppDir dir;
    // Closed so that RunProgram opens the file itself under the changed permissions, and so that
    // its bytes can be read first for the comparison at the end.
    TheDatabase().Close();
    const QByteArray before = [] {
      QFile f(DataFilePath());
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    const QString target = folder ? dir.path() : DataFilePath();
    const QFile::Permissions mode = QFile::permissions(target);
    // The folder keeps ExeOwner so files inside it can still be reached; without it even reading
    // the data file back at the end would fail.
    QFile::setPermissions(target, folder ? (QFile::ReadOwner | QFile::ExeOwner) : QFile::ReadOwner);
    MessageRecorder rec;
    int code = 0;
    {
      const WithoutFileOverride asOrdinaryUser;
      code = RunProgram(*qApp, {dir.path(), dir.path(), false});
    }
    // Permissions are restored before any check, because a failing QCOMPARE returns from the test
    // and would otherwise leave an unwritable folder for QTemporaryDir to remove.
    QFile::setPermissions(target, mode);
    QCOMPARE(code, 1);
    QCOMPARE(rec.messages.size(), 1);
    // Only the file message mentions 只读, while both must mention 写入权限.
    QVERIFY2(rec.last().contains(expected) && rec.last().contains("只读") == !folder, qPrintable(rec.last()));
    QVERIFY(rec.last().contains("写入权限"));
    QVERIFY(!TheDatabase().IsOpen());
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Identical bytes show that the refusal wrote nothing to the data file.
    QCOMPARE(f.readAll(), before);
  }

  void cancelAtLoginEndsWithoutMainWindow() {
    TestAppDir dir(false);
    MessageRecorder rec;
    QStringList seen;
    Operator op([&](QWidget *modal) {
      if (!modal) return;
      seen << modal->windowTitle();
      // BitBtn2 is the login window's Cancel; clicking it on any modal also means that an
      // unexpected window would be recorded in seen and closed, not left hanging.
      QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    });
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QCOMPARE(seen, QStringList{"系统登陆"});
    QVERIFY(!CurrentSession().loggedIn);
    QVERIFY(!visibleMainWindow());
    QVERIFY(QFile::exists(dir.file(kDataFileName)));  // a missing data file is created
    TheDatabase().Close();
  }

  // config.ini names the store the program opens, and the login window says
  // which one it is: the data file beside the program, or the server.
  void loginWindowNamesTheStoreOfConfigIni() {
    TestAppDir dir;
    // Starts from the local data file; when tests run on a server, the current server target is
    // written to config.ini so that RunProgram connects there and the label shows host:port/name.
    QString expected = QStringLiteral("数据：本机数据文件 ") + QString::fromUtf8(kDataFileName);
    if (TestsOnServer()) {
      const DatabaseTarget server = TheDatabase().Target();
      QVERIFY(WriteDatabaseTarget(dir.file("config.ini"), server));
      expected = QStringLiteral("数据：PostgreSQL 服务器 %1:%2/%3").arg(server.host).arg(server.port).arg(server.name);
    }
    // Closed so that RunProgram opens the store named by config.ini on its own.
    TheDatabase().Close();
    MessageRecorder rec;
    QString shown;
    Operator op([&](QWidget *modal) {
      if (!modal) return;
      // findChild yields null on a modal without the label, so shown is only set when the label
      // exists.
      if (auto *store = modal->findChild<QLabel *>("storeLabel")) shown = store->text();
      QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    });
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QCOMPARE(shown, expected);
    QVERIFY(rec.messages.isEmpty());
    // The store actually opened follows config.ini: a server exactly when the tests run on one.
    QCOMPARE(TheDatabase().Target().isServer(), TestsOnServer());
    TheDatabase().Close();
  }

  void administratorIsAskedForCompanyThenMainWindowOpens() {
    TestAppDir dir(false);
    MessageRecorder rec;
    QStringList seen;
    Operator op([&](QWidget *modal) {
      if (modal) {
        // The timer fires every 20 ms while a dialog is up, so the same window is seen many times;
        // acting only when the title changes clicks each window once.
        if (!seen.isEmpty() && seen.last() == modal->windowTitle()) return;
        seen << modal->windowTitle();
        if (modal->objectName() == "Form_XT_UserLogin") {
          // No staff are added, so the login relies on the administrator of a new data file
          // accepting an empty password, as wrongPasswordsMakeTheNameWait also does.
          modal->findChild<QComboBox *>("BoxOp")->setEditText("管理员");
          QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        } else if (modal->objectName() == "Frm_Company") {
          // On the company window BitBtn1 is the postpone button; clicking it skips the details
          // and lets start-up go on to the main window.
          QCOMPARE(modal->findChild<QPushButton *>("BitBtn1")->text(), QString("下次再说(&C)"));
          QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        }
        return;
      }
      // With no dialog up, closing the main window once it is found ends the run; RunProgram's
      // return code is not checked here.
      if (QWidget *main = visibleMainWindow()) {
        seen << "main";
        main->close();
      }
    });
    RunProgram(*qApp, {dir.path(), dir.path(), false});
    // Only the first three entries are compared, so whatever is recorded after the main window
    // closes does not matter.
    QCOMPARE(seen.mid(0, 3), QStringList({"系统登陆", "请填写您的公司或个人信息", "main"}));
    QVERIFY(CurrentSession().loggedIn);
    QCOMPARE(CurrentSession().operatorName, QString("管理员"));
    TheDatabase().Close();
  }
};

HOTEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
