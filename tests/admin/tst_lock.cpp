// The screen lock (F12 and the idle check) and the change of operator through
// the main window with the registered login dialog: LockTM is off while the
// dialog runs, the right password unlocks, Cancel+No stays locked, and a
// change of operator replaces the run-time values unless cancelled.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "admin/ui/registerusers.h"
#include "app/ui/registerlogin.h"
#include "app/ui/userlogindialog.h"
#include "core/programexit.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "shell/idlemonitor.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
// Inserts a staff row that may log in, with the password stored through HashPassword. The idlemin
// column is the operator's stored idle minutes: the tests expect the session to take them after a
// change of operator (7) and after an unlock (5).
void addStaff(int id, const QString &name, const QString &pwd, const QString &type, int idlemin) {
  ExecSql("insert into aa_staff(staffid,name,type,loginflag,loginpwd,idlemin)values(?,?,?,?,?,?)",
          {id, name, type, YesNo(true), HashPassword(pwd), idlemin});
}

// Runs `act` on each login dialog that is shown while the test waits; a
// dialog the script left open is closed, so a failing check can't hang.
class LoginScript {
 public:
  // The dialog runs its own nested event loop, so this timer is what reaches it. Every 10 ms it
  // looks at the active modal widget and runs the script once on each newly shown login dialog.
  explicit LoginScript(std::function<void(UserLoginDialog *)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto *dlg = qobject_cast<UserLoginDialog *>(QApplication::activeModalWidget());
      // A dialog stays the active modal widget until its loop ends. Without last_, the script
      // would run again on the same dialog every 10 ms.
      if (!dlg || !dlg->isVisible() || dlg == last_) return;
      last_ = dlg;
      ++shown;
      // Records whether LockTM was running at the moment the dialog appeared. It is false when
      // there is no current main window.
      lockTimerWasActive =
          CurrentMainWindow() && CurrentMainWindow()->findChild<QTimer *>(QStringLiteral("LockTM"))->isActive();
      // A failing QVERIFY or QCOMPARE inside act_ only returns from the script, so the dialog may
      // still be open afterwards.
      act_(dlg);
      // Rejecting a dialog the script left open ends its exec. The triggered action then returns
      // and the test goes on to report the failure instead of waiting forever.
      if (dlg->isVisible()) dlg->done(QDialog::Rejected);
    });
    timer_.start();
  }
  // Counts distinct login dialogs shown, so a test can tell no dialog (0) from a repeated lock
  // (2).
  int shown = 0;
  // Starts true, so a test that expects the timer to be stopped fails when no dialog ever
  // appeared.
  bool lockTimerWasActive = true;

 private:
  std::function<void(UserLoginDialog *)> act_;
  QTimer timer_;
  // Only compared with the active modal widget, never dereferenced.
  UserLoginDialog *last_ = nullptr;
};

// These look up the dialog's widgets by object name and return null when no such child exists.
QLineEdit *pwdOf(UserLoginDialog *d) { return d->findChild<QLineEdit *>(QStringLiteral("MaskEdit1")); }
QComboBox *nameOf(UserLoginDialog *d) { return d->findChild<QComboBox *>(QStringLiteral("BoxOp")); }
QPushButton *okOf(UserLoginDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("BitBtn1")); }
QPushButton *cancelOf(UserLoginDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("BitBtn2")); }

// Clears the box first, because a second try would otherwise append to the first: "wrong" followed
// by "pw" would submit "wrongpw".
void login(UserLoginDialog *d, const QString &pwd) {
  pwdOf(d)->clear();
  QTest::keyClicks(pwdOf(d), pwd);
  QTest::mouseClick(okOf(d), Qt::LeftButton);
}

// Declared before the body runs, dir sets up the data file that addStaff writes into. The session
// is set to a logged-in operator whose type and idle minutes match that operator's row.
struct LockedProgram {
  TestAppDir dir;
  MessageRecorder rec;
  MainWindow *w = nullptr;
  int exits = 0;
  ProgramExitHook previousExit;
  LockedProgram() {
    addStaff(2, QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("收银员"), 5);
    addStaff(3, QStringLiteral("李四"), QStringLiteral("1"), QStringLiteral("管理员"), 7);
    CurrentSession().operatorName = QStringLiteral("张三");
    CurrentSession().operatorType = QStringLiteral("收银员");
    CurrentSession().idleMinutes = 5;
    CurrentSession().loggedIn = true;
    // Exits are counted here instead of ending the test process. The previous hook is kept so the
    // destructor can restore it.
    previousExit = SetProgramExitHook([this] { ++exits; });
    w = new MainWindow;
    w->resize(1000, 700);
    w->show();
    // Waits until the window is exposed before any test triggers actions or checks LockTM.
    QVERIFY(QTest::qWaitForWindowExposed(w));
  }
  ~LockedProgram() {
    delete w;
    SetProgramExitHook(previousExit);
  }
  QTimer *lockTM() const { return w->findChild<QTimer *>(QStringLiteral("LockTM")); }
  // Looks the action up by an object name equal to its caption.
  void trigger(const QString &caption) { w->findChild<QAction *>(caption)->trigger(); }
};
}  // namespace

class TestLock : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // A handler that does nothing keeps busy hints from opening a window during the tests.
    SetBusyHintHandler([](bool, const QString &) {});
    // Registers the screens, so the main window's lock and change-of-operator actions have a login
    // dialog to open.
    RegisterUsersScreens();
    RegisterLoginScreens();
  }

  void lockNeedsTheRightPasswordAndReloadsSettings() {
    LockedProgram m;
    QVERIFY(m.lockTM()->isActive());
    LoginScript script([&m](UserLoginDialog *d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("离开锁定"));
      QCOMPARE(nameOf(d)->currentText(), QStringLiteral("张三"));
      // The name box is disabled, so only the operator who locked the screen can unlock it.
      QVERIFY(!nameOf(d)->isEnabled());
      // Settings changed meanwhile are read again after the unlock.
      ExecSql("update xt_accountset set cfgvalues=? where cfgkey='softname'", {QStringLiteral("锁定后名称")});
      login(d, "wrong");
      QCOMPARE(m.rec.last(), QStringLiteral("姓名或密码有误，请重新输入！"));
      // A wrong password shows the message and leaves the dialog open for another try.
      QVERIFY(d->isVisible());
      // Cancel and No: still locked.
      m.rec.answerNext(MsgAnswer::No);
      QTest::mouseClick(cancelOf(d), Qt::LeftButton);
      QCOMPARE(m.rec.last(), QStringLiteral("是否确定退出？"));
      QVERIFY(d->isVisible());
      QCOMPARE(m.exits, 0);
      login(d, "pw");
      QVERIFY(!d->isVisible());
    });
    // Returns only after the dialog has closed. By then the script has run and its checks are
    // done.
    m.trigger(QStringLiteral("离开锁定"));
    QCOMPARE(script.shown, 1);
    // LockTM was stopped while the dialog ran and is running again after the unlock.
    QVERIFY(!script.lockTimerWasActive);
    QVERIFY(CurrentSession().loggedIn);
    QCOMPARE(CurrentSession().operatorName, QStringLiteral("张三"));
    QVERIFY(m.lockTM()->isActive());
    QCOMPARE(CurrentSettings().softname, QStringLiteral("锁定后名称"));
    QCOMPARE(m.exits, 0);
  }

  void lockedWindowShowsNoDataUntilUnlocked() {
    LockedProgram m;
    auto *guest = new QLineEdit(QStringLiteral("张三 110101199001011234"));
    // The guest's data sits in an MDI subwindow, so it lies below the central widget.
    QMdiSubWindow *sub = m.w->findChild<QMdiArea *>(QStringLiteral("MDIClient"))->addSubWindow(guest);
    sub->show();
    QWidget other;  // another window of the program, e.g. a preview
    auto *otherData = new QLabel(QStringLiteral("13800000000"), &other);
    other.show();
    QVERIFY(guest->isVisible() && otherData->isVisible());
    QWidget *cover = m.w->findChild<QWidget *>(QStringLiteral("LockCover"));
    QVERIFY(cover && !cover->isVisible());

    // While locked, only the frame of the main window shows: menu, tool bar,
    // status bar and the blank panel.
    // The first visible widget outside that frame, empty when there is none.
    auto visibleData = [&m, cover]() -> QString {
      // The central widget itself counts as frame, but its descendants do not, because of the
      // isAncestorOf exception below. That way MDI subwindows with data show up as found.
      const QList<QWidget *> frame = {m.w->menuBar(), m.w->findChild<QToolBar *>(QStringLiteral("ToolBar1")),
                                      m.w->statusBar(), cover, m.w->centralWidget()};
      for (QWidget *w : m.w->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != m.w) continue;  // the unlock dialog is a window of its own
        bool inFrame = false;
        for (QWidget *f : frame) inFrame = inFrame || w == f || (f != m.w->centralWidget() && f->isAncestorOf(w));
        // Class and object name make a failing comparison show which widget is still visible.
        if (!inFrame) return QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
      }
      return QString();
    };
    int checks = 0;
    LoginScript script([&](UserLoginDialog *d) {
      QVERIFY(cover->isVisible());
      QVERIFY(!guest->isVisible());
      QVERIFY(!otherData->isVisible());
      QCOMPARE(visibleData(), QString());
      login(d, "wrong");
      QVERIFY(!guest->isVisible());
      QCOMPARE(visibleData(), QString());
      // Minimising the unlock window shows nothing either.
      d->showMinimized();
      QVERIFY(!guest->isVisible());
      QVERIFY(!otherData->isVisible());
      d->showNormal();
      ++checks;
      login(d, "pw");
    });
    m.trigger(QStringLiteral("离开锁定"));
    // Equals 1 only when the script got through every check, since a failing check returns before
    // the counter is raised.
    QCOMPARE(checks, 1);
    QVERIFY(guest->isVisible());
    QVERIFY(otherData->isVisible());
    QVERIFY(!cover->isVisible());
    // Once unlocked, the guest subwindow is visible again, so some data widget is found.
    QVERIFY(!visibleData().isEmpty());
  }

  void lockCancelYesEndsTheProgramWithoutTheExitQuestion() {
    LockedProgram m;
    LoginScript script([&m](UserLoginDialog *d) {
      m.rec.answerNext(MsgAnswer::Yes);
      QTest::mouseClick(cancelOf(d), Qt::LeftButton);
    });
    m.trigger(QStringLiteral("离开锁定"));
    // Yes ends the program through the exit hook after only the one question, with no second
    // confirmation.
    QCOMPARE(m.exits, 1);
    QCOMPARE(m.rec.texts(), QStringList{"是否确定退出？"});
  }

  void changeOfOperatorReplacesTheRunTimeValues() {
    LockedProgram m;
    QCOMPARE(m.w->StatusText(5), QStringLiteral("姓名：张三"));
    LoginScript script([](UserLoginDialog *d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("系统登陆"));
      QVERIFY(nameOf(d)->isEnabled());
      // Types the other operator's name into the editable name box, which the change-of-operator
      // dialog leaves enabled.
      nameOf(d)->setEditText(QStringLiteral("李四"));
      login(d, "1");
    });
    m.trigger(QStringLiteral("更换操作员"));
    QCOMPARE(script.shown, 1);
    QVERIFY(!script.lockTimerWasActive);
    QCOMPARE(CurrentSession().operatorName, QStringLiteral("李四"));
    QCOMPARE(CurrentSession().operatorType, QStringLiteral("管理员"));
    QCOMPARE(CurrentSession().idleMinutes, 7);
    // Status panels 5 and 6 show the operator's name and type, and are refreshed after the change.
    QCOMPARE(m.w->StatusText(5), QStringLiteral("姓名：李四"));
    QCOMPARE(m.w->StatusText(6), QStringLiteral("类型：管理员"));
    QVERIFY(m.lockTM()->isActive());
    QVERIFY(m.rec.messages.isEmpty());
  }

  void cancelledChangeKeepsTheOperator() {
    LockedProgram m;
    LoginScript script([](UserLoginDialog *d) {
      nameOf(d)->setEditText(QStringLiteral("李四"));
      QTest::keyClicks(pwdOf(d), "1");
      QTest::mouseClick(cancelOf(d), Qt::LeftButton);
    });
    m.trigger(QStringLiteral("更换操作员"));
    QCOMPARE(script.shown, 1);
    QCOMPARE(CurrentSession().operatorName, QStringLiteral("张三"));
    QCOMPARE(CurrentSession().operatorType, QStringLiteral("收银员"));
    // The cancelled change keeps the first operator's stored 5 minutes, not the 7 of the operator
    // who was typed in.
    QCOMPARE(CurrentSession().idleMinutes, 5);
    QCOMPARE(m.w->StatusText(5), QStringLiteral("姓名：张三"));
    QCOMPARE(m.w->StatusText(6), QStringLiteral("类型：收银员"));
    // The idle lock keeps watching the operator who stayed.
    QVERIFY(m.lockTM()->isActive());
    QCOMPARE(m.exits, 0);
  }

  void idleMinutesLockTheScreen() {
    LockedProgram m;
    LoginScript script([](UserLoginDialog *d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("离开锁定"));
      login(d, "pw");
    });
    // Sets a one-minute limit, which is 60000 ms of no input.
    CurrentSession().idleMinutes = 1;
    IdleMonitor &idle = IdleMonitor::instance();
    idle.touch();
    // 50 s of no input is below the 60 s limit, so the check below shows no dialog.
    idle.backdate(50000);
    // The check is called directly instead of waiting for LockTM to fire.
    m.w->CheckIdleLock();
    QCOMPARE(script.shown, 0);
    idle.backdate(10000);  // a full minute without input
    m.w->CheckIdleLock();
    QCOMPARE(script.shown, 1);
    QVERIFY(!script.lockTimerWasActive);
    QVERIFY(m.lockTM()->isActive());
    // Unlocking counts as input: no second lock right away.
    m.w->CheckIdleLock();
    QCOMPARE(script.shown, 1);

    // Zero minutes: never locked by itself; F12 still locks.
    CurrentSession().idleMinutes = 0;
    // With a limit of 0, even about 27.8 hours of no input does not lock.
    idle.backdate(100000000);
    m.w->CheckIdleLock();
    QCOMPARE(script.shown, 1);
    QCOMPARE(m.w->findChild<QAction *>(QStringLiteral("离开锁定"))->shortcut(), QKeySequence(Qt::Key_F12));
    m.trigger(QStringLiteral("离开锁定"));
    QCOMPARE(script.shown, 2);
    // The unlock took the operator's stored idle minutes again.
    QCOMPARE(CurrentSession().idleMinutes, 5);
  }
};

HOTEL_TEST_MAIN(TestLock)
#include "tst_lock.moc"
