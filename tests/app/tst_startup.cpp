// The start-up as a whole, in a temporary program folder: a second copy (which
// brings the first to the front), a
// damaged data file, Cancel at the login, and the road to the main window
// through the company prompt.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/session.h"
#include "app/singleinstance.h"
#include "app/ui/bringtofront.h"
#include "app/ui/startup.h"
#include "data/sharedm.h"
#include "support/testenv.h"

namespace {
// Plays the operator: every time a window waits, `act` gets the modal window
// (or nullptr when none is up).
class Operator {
 public:
  explicit Operator(std::function<void(QWidget *)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { act_(QApplication::activeModalWidget()); });
    timer_.start(20);
  }

 private:
  QTimer timer_;
  std::function<void(QWidget *)> act_;
};

QWidget *visibleMainWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<QDialog *>(w) && w->windowType() != Qt::Tool && !w->isModal()) return w;
  return nullptr;
}

const QString kTitle = QString::fromUtf8(kAppTitle);
}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    CurrentSession().loggedIn = false;
    CurrentSession().operatorName.clear();
    CurrentSession().operatorType.clear();
  }

  void secondCopyEndsSilently() {
    TestAppDir dir(false);
    SingleInstance other(SingleInstanceLockPath(kTitle, dir.path()));
    QCOMPARE(other.TryAcquire(), InstanceLock::Acquired);
    MessageRecorder rec;
    bool anyWindow = false;
    Operator op([&](QWidget *modal) { anyWindow = anyWindow || modal; });
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QVERIFY(!anyWindow);
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(!QFile::exists(DataFilePath()));
  }

  void secondCopyBringsTheFirstToTheFront() {
    TestAppDir dir(false);
    SingleInstance first(SingleInstanceLockPath(kTitle, dir.path()));
    QCOMPARE(first.TryAcquire(), InstanceLock::Acquired);
    QVERIFY(first.Listen());
    QWidget mainWindow;
    mainWindow.showMinimized();
    QVERIFY(mainWindow.isMinimized());
    QObject::connect(&first, &SingleInstance::raiseRequested, &BringProgramToFront);
    MessageRecorder rec;
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QTRY_VERIFY(!mainWindow.isMinimized());
    QVERIFY(mainWindow.isVisible());
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(!QFile::exists(DataFilePath()));
  }

  void damagedDataFileIsReportedAndEndsWithError() {
    TestAppDir dir(false);
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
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

  void cancelAtLoginEndsWithoutMainWindow() {
    TestAppDir dir(false);
    MessageRecorder rec;
    QStringList seen;
    Operator op([&](QWidget *modal) {
      if (!modal) return;
      seen << modal->windowTitle();
      QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    });
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QCOMPARE(seen, QStringList{"系统登陆"});
    QVERIFY(!CurrentSession().loggedIn);
    QVERIFY(!visibleMainWindow());
    QVERIFY(QFile::exists(dir.file(kDataFileName)));  // a missing data file is created
    ShareDM1().Close();
  }

  void administratorIsAskedForCompanyThenMainWindowOpens() {
    TestAppDir dir(false);
    MessageRecorder rec;
    QStringList seen;
    Operator op([&](QWidget *modal) {
      if (modal) {
        if (!seen.isEmpty() && seen.last() == modal->windowTitle()) return;
        seen << modal->windowTitle();
        if (modal->objectName() == "Form_XT_UserLogin") {
          modal->findChild<QComboBox *>("BoxOp")->setEditText("管理员");
          QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        } else if (modal->objectName() == "Frm_Company") {
          QCOMPARE(modal->findChild<QPushButton *>("BitBtn1")->text(), QString("下次再说(&C)"));
          QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        }
        return;
      }
      if (QWidget *main = visibleMainWindow()) {
        seen << "main";
        main->close();
      }
    });
    RunProgram(*qApp, {dir.path(), dir.path(), false});
    QCOMPARE(seen.mid(0, 3), QStringList({"系统登陆", "请填写您的公司或个人信息", "main"}));
    QVERIFY(CurrentSession().loggedIn);
    QCOMPARE(CurrentSession().operatorName, QString("管理员"));
    ShareDM1().Close();
  }
};

HOTEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
