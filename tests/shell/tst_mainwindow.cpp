// The main window: tabs kept in step with the MDI children, the tab strip's
// close rules, minimum size, administrator refusals, dispatch and exit.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "core/commandtable.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "shell/idlemonitor.h"
#include "shell/lunar.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// Counts how many times the 房间目录 factory runs, so a test can prove that rerunning a tab command
// reuses the open child instead of building another. The factory lives for the whole run, so tests
// reset this to zero themselves.
int roomListsMade = 0;

// Makes a plain label whose object name lets tests find it with findChild. The caller takes
// ownership.
QWidget *makeList(const QString &name) {
  auto *w = new QLabel(name);
  w->setObjectName(name);
  return w;
}

// Fixture: members are built in declaration order, so the test directory exists, and the admin
// login is done, before the MainWindow is constructed and reads the session. In the destructor, w
// goes before rec and dir are torn down.
struct Shown {
  TestAppDir dir;
  MessageRecorder rec;
  MainWindow *w = nullptr;
  // The default builds a window for an ordinary operator. Passing true logs in as administrator
  // first, which the refusal tests depend on.
  explicit Shown(bool admin = false) {
    if (admin) dir.loginAsAdmin();
    w = new MainWindow;
    w->resize(1000, 700);
    w->show();
    // QVERIFY returns from the enclosing function on failure, so a window that never shows ends
    // the constructor early with the failure already recorded.
    QVERIFY(QTest::qWaitForWindowExposed(w));
  }
  ~Shown() {
    // Leave without the exit question or a backup.
    delete w;
  }
  // Tab texts in strip order, including any padding spaces the window adds to the text of closable
  // tabs.
  QStringList tabTexts() const {
    QStringList t;
    for (int i = 0; i < w->ChildTabs()->count(); ++i) t << w->ChildTabs()->tabText(i);
    return t;
  }
};
}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  // Factories registered here persist across all tests. Tests that replace one re-register the
  // original before they finish.
  void initTestCase() {
    // A do-nothing busy-hint handler keeps any hint UI from appearing during tests.
    SetBusyHintHandler([](bool, const QString &) {});
    RegisterChild(QStringLiteral("房间目录"), [] {
      ++roomListsMade;
      return makeList(QStringLiteral("RoomList"));
    });
    RegisterChild(QStringLiteral("客户目录"), [] { return makeList(QStringLiteral("CustomerList")); });
  }

  void showOpensReceiptEntryFirstAndFillsTheStatusBar() {
    Shown s;
    QCOMPARE(s.tabTexts(), QStringList{QStringLiteral("单据录入")});
    QVERIFY(s.w->FindChildWindow(QStringLiteral("单据录入")));
    QVERIFY(s.w->windowTitle().startsWith(MainCaption()));  // a maximised child adds " - [单据录入]"
    // Panel 4 must read "今天是：", then the ISO date, then a space and the lunar text; this check and
    // the endsWith below cover both ends.
    QVERIFY(s.w->StatusText(4).startsWith(QStringLiteral("今天是：") + QDate::currentDate().toString("yyyy-MM-dd")));
    // Without this guard, an empty lunar text would reduce the endsWith check below to matching a
    // single trailing space.
    QVERIFY(!LunarDateText(QDate::currentDate()).isEmpty());
    QVERIFY(s.w->StatusText(4).endsWith(QLatin1Char(' ') + LunarDateText(QDate::currentDate())));
    QCOMPARE(s.w->StatusText(5), QStringLiteral("姓名：测试员"));
    QCOMPARE(s.w->StatusText(6), QStringLiteral("类型："));
    QCOMPARE(s.w->StatusText(1), QStringLiteral("短信功能未开启"));
    QVERIFY(s.w->findChild<QTimer *>(QStringLiteral("LockTM"))->isActive());
    QVERIFY(CurrentSession().mainShown);
    QVERIFY(!CurrentSession().company.name.isEmpty());
    QVERIFY(s.rec.messages.isEmpty());
  }

  void menuAndToolBarFollowTheCommandTable() {
    Shown s;
    auto *bar = s.w->findChild<QMenuBar *>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    QStringList menus;
    for (QAction *a : bar->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"系统(&X)", "基础数据(&J)", "业务(&Y)", "工具(&G)", "帮助(&H)"}));
    // 帮助: separators after 在线升级 and 常见问题, before 官方网站 and 关于...
    QStringList help;
    for (QAction *a : bar->actions().last()->menu()->actions()) help << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(help, (QStringList{"在线升级", "-", "常见问题", "-", "自述文件", "最新功能", "升级日志", "-", "官方网站",
                                "在线反馈", "-", "关于..."}));
    QStringList system;
    for (QAction *a : bar->actions().first()->menu()->actions()) system << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(system, (QStringList{"公司信息",   "-",          "系统设置",     "系统日志",   "数据导入",
                                  "-",          "清空数据库", "备份数据库",   "恢复数据库", "压缩数据库",
                                  "修复数据库", "数据库连接", "迁移到服务器", "-",          "更改登陆密码",
                                  "-",          "更换操作员", "离开锁定",     "-",          "退出系统"}));
    QCOMPARE(s.w->findChild<QAction *>(QStringLiteral("离开锁定"))->shortcut(), QKeySequence(Qt::Key_F12));
    auto *tools = s.w->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    QStringList buttons;
    for (QAction *a : tools->actions()) buttons << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(buttons, (QStringList{"   单据录入   ", "单据查询", "单据汇总", "单据明细", "|", "打印配置", "表格列配置",
                                   "|", "在线升级", "|", "退出系统"}));
  }

  // Opening 房间目录 twice builds it once. The window then holds three sub-windows including 单据录入, and
  // the repeat brings tab 1 back to the front.
  void tabCommandOpensOneChildAndSelectsItsTab() {
    Shown s;
    roomListsMade = 0;
    s.w->RunCommand(QStringLiteral("房间目录"));
    s.w->RunCommand(QStringLiteral("客户目录"));
    s.w->RunCommand(QStringLiteral("房间目录"));
    QCOMPARE(roomListsMade, 1);
    QCOMPARE(s.w->MdiArea()->subWindowList().size(), 3);
    // Tabs other than 单据录入 carry six trailing spaces. ChildCaption strips them back to the bare
    // caption, as the next test checks.
    QCOMPARE(s.tabTexts(), (QStringList{"单据录入", "房间目录      ", "客户目录      "}));
    QCOMPARE(s.w->ChildTabs()->currentIndex(), 1);
    QCOMPARE(s.w->MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("房间目录"));
  }

  void selectingATabBringsItsChildForward() {
    Shown s;
    s.w->RunCommand(QStringLiteral("房间目录"));
    s.w->RunCommand(QStringLiteral("客户目录"));
    s.w->ChildTabs()->setCurrentIndex(1);
    QCOMPARE(s.w->MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("房间目录"));
    s.w->ChildTabs()->setCurrentIndex(0);
    QCOMPARE(s.w->MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("单据录入"));
    QCOMPARE(MainWindow::ChildCaption(QStringLiteral("客户目录      ")), QStringLiteral("客户目录"));
    QCOMPARE(MainWindow::ChildCaption(QStringLiteral("单据录入")), QStringLiteral("单据录入"));
  }

  // With only 单据录入 open, the close button stays hidden and double-clicking its tab closes nothing.
  void receiptEntryCannotBeClosedFromTheStrip() {
    Shown s;
    auto *close = s.w->findChild<QToolButton *>(QStringLiteral("SpdClose"));
    QVERIFY(!close->isVisible());
    QTest::mouseDClick(s.w->ChildTabs(), Qt::LeftButton, {}, s.w->ChildTabs()->tabRect(0).center());
    QCoreApplication::processEvents();
    QVERIFY(s.w->FindChildWindow(QStringLiteral("单据录入")));
    QCOMPARE(s.tabTexts(), QStringList{QStringLiteral("单据录入")});
  }

  void closeButtonAndDoubleClickCloseOtherChildren() {
    Shown s;
    auto *close = s.w->findChild<QToolButton *>(QStringLiteral("SpdClose"));
    s.w->RunCommand(QStringLiteral("房间目录"));
    s.w->RunCommand(QStringLiteral("客户目录"));
    QVERIFY(close->isVisible());
    // The click closes the active child, here 客户目录, the last one opened. QTRY waits because the
    // close may finish only after events are processed.
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_COMPARE(s.tabTexts(), (QStringList{"单据录入", "房间目录      "}));
    QTRY_VERIFY(!s.w->FindChildWindow(QStringLiteral("客户目录")));
    s.w->ChildTabs()->setCurrentIndex(1);
    QTest::mouseDClick(s.w->ChildTabs(), Qt::LeftButton, {}, s.w->ChildTabs()->tabRect(1).center());
    QTRY_COMPARE(s.tabTexts(), QStringList{QStringLiteral("单据录入")});
    QVERIFY(!close->isVisible());
  }

  void childThatClosesItselfLosesItsTab() {
    Shown s;
    s.w->RunCommand(QStringLiteral("房间目录"));
    // Closing the child widget directly, not through the strip, must still remove its tab.
    s.w->findChild<QLabel *>(QStringLiteral("RoomList"))->close();
    QTRY_COMPARE(s.tabTexts(), QStringList{QStringLiteral("单据录入")});
  }

  void resizeBelowTheMinimumSnapsBack() {
    Shown s;
    // Asking for 600×300 must end at least 835×500 once events are processed.
    s.w->resize(600, 300);
    QCoreApplication::processEvents();
    QVERIFY(s.w->width() >= 835);
    QVERIFY(s.w->height() >= 500);
    s.w->resize(1200, 800);
    QCoreApplication::processEvents();
    // Panel 4 takes a quarter of what the bar leaves beside the last panel,
    // more when its date text needs it; the panels stay side by side.
    const QLabel *date = s.w->findChild<QLabel *>(QStringLiteral("Panel4"));
    QVERIFY(date->width() >= (s.w->statusBar()->width() - 100) / 4);
    QVERIFY(date->contentsRect().width() >= date->fontMetrics().horizontalAdvance(date->text()));
    QCOMPARE(s.w->findChild<QLabel *>(QStringLiteral("Panel7"))->width(), 50);
    // Starting at -1 lets panel 0 begin at x = 0. Each later panel must start strictly right of
    // the previous one's right edge.
    int right = -1;
    for (int i = 0; i < 8; ++i) {
      const QRect g = s.w->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i))->geometry();
      QVERIFY(g.left() > right);
      right = g.right();
    }
    QVERIFY(right < s.w->statusBar()->width());
  }

  void administratorCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusal");
    // The two refusals differ only in 请联系管理员. The staff text goes with 系统设置, 数据库连接 and 迁移到服务器, the
    // other text with 公司信息 and 修复数据库.
    const QString staff = QStringLiteral(
        "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！");
    const QString ask = QStringLiteral(
        "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在基础数据->员工目录->员工资料中增加管理员权限！");
    QTest::newRow("系统设置") << QStringLiteral("系统设置") << staff;
    QTest::newRow("公司信息") << QStringLiteral("公司信息") << ask;
    QTest::newRow("修复数据库") << QStringLiteral("修复数据库") << ask;
    QTest::newRow("数据库连接") << QStringLiteral("数据库连接") << staff;
    QTest::newRow("迁移到服务器") << QStringLiteral("迁移到服务器") << staff;
  }
  void administratorCommands() {
    QFETCH(QString, command);
    QFETCH(QString, refusal);
    int runs = 0;
    RegisterAction(command, [&runs](QWidget *) {
      ++runs;
      return false;
    });
    {
      // Each Shown sits in its own block with its own TestAppDir. The operator's window is
      // therefore gone before the administrator's is built.
      Shown s;
      s.w->RunCommand(command);
      QCOMPARE(runs, 0);
      QCOMPARE(s.rec.texts(), QStringList{refusal});
    }
    {
      Shown s(true);
      s.w->RunCommand(command);
      QCOMPARE(runs, 1);
      QVERIFY(s.rec.messages.isEmpty());
    }
    RegisterAction(command, nullptr);
  }

  // Each action edits the database and returns true. The window must then reload the company name
  // into the session and rebuild its title from the softname setting.
  void changesReportedByDialogsAreLoadedAgain() {
    Shown s(true);
    RegisterAction(QStringLiteral("公司信息"), [](QWidget *) {
      ExecSql("update xt_userinfo set username=?", {QStringLiteral("山水客栈")});
      return true;
    });
    RegisterAction(QStringLiteral("系统设置"), [](QWidget *) {
      ExecSql("update xt_accountset set cfgvalues=? where cfgkey='softname'", {QStringLiteral("山水客栈收据")});
      return true;
    });
    s.w->RunCommand(QStringLiteral("公司信息"));
    QCOMPARE(CurrentSession().company.name, QStringLiteral("山水客栈"));
    s.w->RunCommand(QStringLiteral("系统设置"));
    QVERIFY(s.w->windowTitle().startsWith(QStringLiteral("山水客栈收据 - ")));
    RegisterAction(QStringLiteral("公司信息"), nullptr);
    RegisterAction(QStringLiteral("系统设置"), nullptr);
  }

  void commandWithoutScreenSaysSo() {
    Shown s;
    // Commands without a registered screen give one message each and open no tab.
    s.w->RunCommand(QStringLiteral("员工目录"));
    s.w->RunCommand(QStringLiteral("收费单位"));
    QCOMPARE(s.rec.texts(), (QStringList{"“员工目录”功能尚未提供，将在后续版本中开放。",
                                         "“收费单位”功能尚未提供，将在后续版本中开放。"}));
    QCOMPARE(s.tabTexts(), QStringList{QStringLiteral("单据录入")});
  }

  void lockCommandRunsTheRegisteredLock() {
    Shown s;
    int locks = 0;
    RegisterAction(QStringLiteral("离开锁定"), [&locks](QWidget *) {
      ++locks;
      CurrentSession().operatorName = QStringLiteral("值班员");
      return true;
    });
    s.w->findChild<QAction *>(QStringLiteral("离开锁定"))->trigger();
    QCOMPARE(locks, 1);
    QCOMPARE(s.w->StatusText(5), QStringLiteral("姓名：值班员"));
    QVERIFY(s.w->findChild<QTimer *>(QStringLiteral("LockTM"))->isActive());
    RegisterAction(QStringLiteral("离开锁定"), nullptr);
  }

  void idleOperatorIsLocked() {
    Shown s;
    int locks = 0;
    RegisterAction(QStringLiteral("离开锁定"), [&locks](QWidget *) {
      ++locks;
      return true;
    });
    // Two minutes is 120000 ms. The test expects 60000 ms of backdating to stay under the limit,
    // and the further 61000, 121000 ms in all, to pass it.
    CurrentSession().idleMinutes = 2;
    IdleMonitor::instance().touch();
    IdleMonitor::instance().backdate(60000);
    s.w->CheckIdleLock();
    QCOMPARE(locks, 0);
    IdleMonitor::instance().backdate(61000);
    s.w->CheckIdleLock();
    QCOMPARE(locks, 1);
    // The lock counts as fresh input; so does a key press.
    s.w->CheckIdleLock();
    QCOMPARE(locks, 1);
    // Even after backdating 200 s, a key press counts as fresh input, so no second lock follows.
    IdleMonitor::instance().backdate(200000);
    QTest::keyClick(s.w->ChildTabs(), Qt::Key_A);
    s.w->CheckIdleLock();
    QCOMPARE(locks, 1);
    // Zero minutes: never locked.
    CurrentSession().idleMinutes = 0;
    IdleMonitor::instance().backdate(10000000);
    s.w->CheckIdleLock();
    QCOMPARE(locks, 1);
    RegisterAction(QStringLiteral("离开锁定"), nullptr);
  }

  void copyReceiptRunsTheEntryWindowsCopyCommand() {
    int copies = 0;
    // The entry factory gives the window a popup named PopupMenu1 holding a 复制单据 action. It is
    // registered before Shown, so the first 单据录入 comes from it.
    RegisterChild(QStringLiteral("单据录入"), [&copies] {
      auto *entry = new QWidget;
      auto *popup = new QMenu(entry);
      popup->setObjectName(QStringLiteral("PopupMenu1"));
      popup->addAction(QStringLiteral("打印单据"));
      QObject::connect(popup->addAction(QStringLiteral("复制单据")), &QAction::triggered, [&copies] { ++copies; });
      return entry;
    });
    Shown s;
    s.w->RunCommand(QStringLiteral("房间目录"));
    s.w->CopyReceiptToEntry(true);
    QCOMPARE(copies, 0);  // the active child is the room list
    // Called with false, the copy action runs and 单据录入 becomes the active child, even though the
    // room list was in front.
    s.w->CopyReceiptToEntry(false);
    QCOMPARE(copies, 1);
    QCOMPARE(s.w->MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("单据录入"));
    RegisterChild(QStringLiteral("单据录入"), nullptr);
  }

  void exitAnsweredNoKeepsTheWindowAndMakesNoBackup() {
    Shown s;
    // Answering No makes close() return false after one YesNo question. No backup file appears,
    // and the lock timer keeps running.
    s.rec.answerNext(MsgAnswer::No);
    QVERIFY(!s.w->close());
    QVERIFY(s.w->isVisible());
    QCOMPARE(s.rec.texts(), QStringList{QStringLiteral("是否确定退出？")});
    QCOMPARE(s.rec.messages.first().kind, MsgKind::YesNo);
    QVERIFY(!QFile::exists(AutoBackupPath(QDate::currentDate())));
    QVERIFY(s.w->findChild<QTimer *>(QStringLiteral("LockTM"))->isActive());
  }

  void childThatRefusesToCloseKeepsTheProgramOpen() {
    // These are static because the local class's closeEvent cannot capture locals. They also keep
    // their values between the calls to that event within this test.
    static int asked = 0;
    static bool refuse = true;
    struct Stubborn : QLabel {
      void closeEvent(QCloseEvent *e) override {
        ++asked;
        if (refuse) e->ignore();
      }
    };
    RegisterChild(QStringLiteral("客户目录"), [] { return new Stubborn; });
    Shown s;
    s.w->RunCommand(QStringLiteral("客户目录"));
    // The main window's close reaches the child once. The child's refusal stops the exit before
    // any backup is written.
    QVERIFY(!s.w->close());
    QCOMPARE(asked, 1);
    QVERIFY(s.w->isVisible());
    QVERIFY(s.w->FindChildWindow(QStringLiteral("客户目录")));
    QVERIFY(!QFile::exists(AutoBackupPath(QDate::currentDate())));
    // Closing the child by the strip asks it once as well.
    QTest::mouseClick(s.w->findChild<QToolButton *>(QStringLiteral("SpdClose")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(asked, 2);
    QVERIFY(s.w->FindChildWindow(QStringLiteral("客户目录")));
    // Once refusals stop, close succeeds and the child is asked a third time.
    refuse = false;
    QVERIFY(s.w->close());
    QCOMPARE(asked, 3);
    // A desk of a server makes no exit backup; the server keeps its own.
    QCOMPARE(QFile::exists(AutoBackupPath(QDate::currentDate())), !TestsOnServer());
    // Restores the initTestCase factory for 客户目录, so later tests get a plain label and not a
    // Stubborn.
    RegisterChild(QStringLiteral("客户目录"), [] { return makeList(QStringLiteral("CustomerList")); });
  }

  void exitAnsweredYesMakesTheDaysBackup() {
    Shown s;
    // No answer is queued here, and close must return true.
    QVERIFY(s.w->close());
    // A desk of a server makes no exit backup; the server keeps its own.
    QCOMPARE(QFile::exists(AutoBackupPath(QDate::currentDate())), !TestsOnServer());
  }
};

HOTEL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
