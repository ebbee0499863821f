// The login window in its three modes, driven as the operator would: type a
// name and a password, tick "remember", press OK, Cancel or Enter.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "admin/loginpassword.h"
#include "app/loginthrottle.h"
#include "app/logintoken.h"
#include "app/ui/userlogindialog.h"
#include "app/userlogin.h"
#include "core/programexit.h"
#include "core/session.h"
#include "data/database.h"
#include "data/ownerfiles.h"
#include "data/passwordhash.h"
#include "data/remembertokenhash.h"
#include "support/testenv.h"

namespace {
// Latin letters are typed key by key; Chinese text arrives the way an input
// method delivers it, as committed text.
void typeText(QWidget *w, const QString &text) {
  // Sending one event per character keeps the order of mixed text, e.g. "O'Brien" as seven key
  // clicks and "张三" as two commits.
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(w, QString(ch));
    } else {
      QInputMethodEvent e;
      e.setCommitString(QString(ch));
      QApplication::sendEvent(w, &e);
    }
  }
}

// Values are bound as parameters, so names and passwords containing quotes or SQL text are stored
// verbatim; the bool flags pass through YesNo into their columns.
void addStaff(int id, const QString &name, const QVariant &pwd, bool listed = true, const QString &type = "操作员",
              int idlemin = 0, bool preview = false, bool defaultprint = false) {
  // Stored as the program stores it: a hash, or NULL / "" for no password.
  const QVariant stored = pwd.isNull() || pwd.toString().isEmpty() ? pwd : QVariant(HashPassword(pwd.toString()));
  ExecSql(
      "insert into aa_staff(staffid,name,type,loginflag,loginpwd,idlemin,printpreview,defaultprint)"
      "values(?,?,?,?,?,?,?,?)",
      {id, name, type, YesNo(listed), stored, idlemin, YesNo(preview), YesNo(defaultprint)});
}

// Returns name and stored value from the first row of xt_userloginpwd; after a login without the
// tick both read back empty.
QPair<QString, QString> remembered() {
  QSqlQuery q = ExecSql("select name,pwd from xt_userloginpwd");
  q.next();
  return {q.value(0).toString(), q.value(1).toString()};
}

// Opens the dialog in the given mode and finds its controls by object name;
// showsListedStaffAndNoRememberedLogin checks once that none of them is null.
struct LoginWindow {
  explicit LoginWindow(int mode) : dlg(mode) {
    dlg.show();
    box = dlg.findChild<QComboBox *>("BoxOp");
    pwd = dlg.findChild<QLineEdit *>("MaskEdit1");
    remember = dlg.findChild<QCheckBox *>("CheckBox1");
    ok = dlg.findChild<QPushButton *>("BitBtn1");
    cancel = dlg.findChild<QPushButton *>("BitBtn2");
  }
  // Both boxes are cleared first, so each call replaces the previous attempt instead of appending
  // to it.
  void type(const QString &name, const QString &password) {
    box->lineEdit()->clear();
    typeText(box->lineEdit(), name);
    pwd->clear();
    typeText(pwd, password);
  }
  // The control pointers refer to children of dlg and stay valid only while dlg lives.
  UserLoginDialog dlg;
  QComboBox *box;
  QLineEdit *pwd;
  QCheckBox *remember;
  QPushButton *ok;
  QPushButton *cancel;
};
}  // namespace

class TestUserLogin : public QObject {
  Q_OBJECT
 private slots:
  // The throttle is shared across tests; resetting it keeps failures from one test from delaying
  // logins in the next.
  void init() {
    LoginThrottle::Shared().Reset();
    CurrentSession().loggedIn = false;
    CurrentSession().operatorName.clear();
    CurrentSession().operatorType.clear();
  }

  // A staff row with loginflag off (id 3) is left out of the list; the list holds an empty first
  // entry, the listed staff and the administrator that a new data file already has, and the empty
  // current text shows no remembered login.
  void showsListedStaffAndNoRememberedLogin() {
    TestAppDir dir;
    addStaff(2, "乙", "1");
    addStaff(3, "不列出", "1", false);
    LoginWindow w(LoginAtStart);
    QVERIFY(w.box && w.pwd && w.remember && w.ok && w.cancel);
    QVERIFY(w.dlg.findChild<QLabel *>("LB_Ver")->text().startsWith("V24.0("));
    QVERIFY(w.dlg.findChild<QLabel *>("Image1"));
    QCOMPARE(w.dlg.windowTitle(), QString("系统登陆"));
    QStringList items;
    for (int i = 0; i < w.box->count(); ++i) items << w.box->itemText(i);
    QCOMPARE(items, QStringList({"", "乙", "管理员"}));
    QCOMPARE(w.box->currentText(), QString());
    QVERIFY(!w.remember->isChecked());
  }

  void passwordCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // A QString-typed QVariant without a value binds as SQL NULL; QVariant("") instead stores an
    // empty string, and addStaff hashes neither.
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    // No password, NULL or "", is opened by an empty password only.
    QTest::newRow("null password, text typed") << "张三" << null << "whatever" << false;
    QTest::newRow("null password, empty typed") << "张三" << null << "" << true;
    QTest::newRow("empty password, empty typed") << "张三" << QVariant("") << "" << true;
    QTest::newRow("empty password, text typed") << "张三" << QVariant("") << "x" << false;
    QTest::newRow("right password") << "张三" << QVariant("abc") << "abc" << true;
    QTest::newRow("wrong password") << "张三" << QVariant("abc") << "abd" << false;
    QTest::newRow("apostrophes") << "O'Brien" << QVariant("it's") << "it's" << true;
    // Injection-like input must fail, and the last row's name and password must match literally;
    // the closing count of two rows (administrator plus the one added) shows the drop text never
    // ran.
    QTest::newRow("sql in password") << "张三" << QVariant("secret") << "' or '1'='1" << false;
    QTest::newRow("sql stored literally")
        << "a' or 'x'='x" << QVariant("'; drop table aa_staff; --") << "'; drop table aa_staff; --" << true;
  }
  void passwordCheck() {
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestAppDir dir;
    CurrentSession().operatorName.clear();
    // Type, 15 idle minutes, preview on and print-after-save off are set so that a success can be
    // checked to copy them into the session.
    addStaff(2, name, stored, true, "收银员", 15, true, false);
    MessageRecorder rec;
    LoginWindow w(LoginAtStart);
    w.type(name, typed);
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QCOMPARE(CurrentSession().loggedIn, accepted);
    // The dialog closes only on success; after a failure it stays open for another try.
    QCOMPARE(w.dlg.isVisible(), !accepted);
    if (accepted) {
      QVERIFY(rec.messages.isEmpty());
      QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
      QCOMPARE(CurrentSession().operatorName, name);
      QCOMPARE(CurrentSession().operatorType, QString("收银员"));
      QCOMPARE(CurrentSession().idleMinutes, 15);
      QCOMPARE(CurrentSession().printPreview, true);
      QCOMPARE(CurrentSession().printAfterSave, false);
    } else {
      QCOMPARE(rec.texts(), QStringList{"姓名或密码有误，请重新输入！"});
      QCOMPARE(rec.messages.first().kind, MsgKind::Info);
      QCOMPARE(w.pwd->text(), typed);  // the password stays as typed
      QVERIFY(CurrentSession().operatorName.isEmpty());
    }
    QCOMPARE(QueryValue("select count(*) from aa_staff").toInt(), 2);
  }

  void emptyNameIsRefused() {
    TestAppDir dir;
    MessageRecorder rec;
    LoginWindow w(LoginAtStart);
    // Only a password is typed: the empty name is reported, the dialog stays up and nobody is
    // logged in.
    QTest::keyClicks(w.pwd, "x");
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"姓名不能为空，请重新选择！"});
    QVERIFY(w.dlg.isVisible());
    QVERIFY(!CurrentSession().loggedIn);
  }

  void rememberedLoginKeepsATokenNotThePassword() {
    TestAppDir dir;
    addStaff(2, "O'Brien", "p'w");
    {
      LoginWindow w(LoginAtStart);
      w.type("O'Brien", "p'w");
      // The "<<记住" text ticks the box like the box itself.
      QTest::mouseClick(w.dlg.findChild<QLabel *>("Label4"), Qt::LeftButton);
      QVERIFY(w.remember->isChecked());
      QTest::keyClick(w.pwd, Qt::Key_Return);  // Enter in the password box logs in
      QVERIFY(CurrentSession().loggedIn);
    }
    // The data file holds the token's digest, the user's 0600 file the token.
    QCOMPARE(remembered().first, QString("O'Brien"));
    // The data file stores a digest that IsLoginTokenHash recognises; the token itself is in a
    // file under the test folder with mode 600, readable by its owner only.
    QVERIFY(IsLoginTokenHash(remembered().second));
    const QString tokenFile = LoginTokenPath(TheDatabase().FilePath());
    QVERIFY(tokenFile.startsWith(dir.path()));
    QCOMPARE(ModeText(tokenFile), QString("600"));
    // The file's token matches the stored digest and does not contain the password, so neither
    // place holds the password.
    QVERIFY(LoginTokenMatches(ReadLoginToken(TheDatabase().FilePath()), remembered().second));
    QVERIFY(!ReadLoginToken(TheDatabase().FilePath()).contains("p'w"));

    // Pre-filled with a filler, not the password; OK logs in with the token.
    CurrentSession().loggedIn = false;
    {
      LoginWindow w(LoginAtStart);
      QCOMPARE(w.box->currentText(), QString("O'Brien"));
      QVERIFY(!w.pwd->text().isEmpty());
      QVERIFY(w.pwd->text() != "p'w");
      QCOMPARE(w.pwd->echoMode(), QLineEdit::Password);
      QVERIFY(w.remember->isChecked());
      QTest::mouseClick(w.ok, Qt::LeftButton);
      QVERIFY(CurrentSession().loggedIn);
      QCOMPARE(CurrentSession().operatorName, QString("O'Brien"));
    }
    // Typing over the filler means a typed password: a wrong one is refused.
    CurrentSession().loggedIn = false;
    {
      MessageRecorder rec;
      LoginWindow w(LoginAtStart);
      // keyClicks appends, yet the box holds only "x": the first key typed over the filler
      // replaces it.
      QTest::keyClicks(w.pwd, "x");
      QCOMPARE(w.pwd->text(), QString("x"));
      QTest::mouseClick(w.ok, Qt::LeftButton);
      QVERIFY(!CurrentSession().loggedIn);
      QCOMPARE(rec.last(), QString("姓名或密码有误，请重新输入！"));
    }

    // A login without the tick forgets the row and removes the token file.
    LoginWindow w(LoginAtStart);
    // Unticked before OK: afterwards the row reads back with empty name and value, and the token
    // file is gone.
    w.remember->setChecked(false);
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QVERIFY(CurrentSession().loggedIn);
    QCOMPARE(remembered(), qMakePair(QString(""), QString("")));
    QVERIFY(!QFileInfo::exists(tokenFile));
  }

  void rememberedTokenWorksOnlyForItsFileAndPassword() {
    TestAppDir dir;
    addStaff(2, "张三", "pw");
    // Writes the remembered row and a fresh token without going through the dialog, so the token
    // checks can be called directly.
    WriteRememberedLogin(true, "张三");
    QVERIFY(ReadRememberedLogin().hasToken);
    QVERIFY(CheckRememberedLogin("张三"));
    QVERIFY(!CheckRememberedLogin("管理员"));  // the token is for one name

    // A token file of another data file opens nothing here.
    const QByteArray mine = ReadLoginToken(TheDatabase().FilePath());
    // A fresh token is written for a second file path and then copied over this file's token; the
    // stored digest no longer matches, so hasToken is false and the check fails, and restoring
    // mine makes it pass again.
    QVERIFY(WriteLoginToken(dir.file("other.sqlite"), NewLoginToken()));
    QVERIFY(WriteLoginToken(TheDatabase().FilePath(), ReadLoginToken(dir.file("other.sqlite"))));
    QVERIFY(!ReadRememberedLogin().hasToken);
    QVERIFY(!CheckRememberedLogin("张三"));
    QVERIFY(WriteLoginToken(TheDatabase().FilePath(), mine));
    QVERIFY(CheckRememberedLogin("张三"));

    // Changing or resetting the password ends the remembered login.
    CurrentSession().operatorName = "张三";
    // After the change the token no longer opens the login, yet the next window still offers the
    // name, now with an empty password box.
    QCOMPARE(ChangeLoginPassword("张三", "pw", "new", "new"), PasswordChange::Changed);
    QVERIFY(!CheckRememberedLogin("张三"));
    QCOMPARE(remembered().first, QString("张三"));  // the name is still offered
    {
      LoginWindow w(LoginAtStart);
      QCOMPARE(w.box->currentText(), QString("张三"));
      QCOMPARE(w.pwd->text(), QString());
    }
    WriteRememberedLogin(true, "张三");
    QVERIFY(CheckRememberedLogin("张三"));
    // Clearing the password with the current one likewise invalidates the token that was rewritten
    // just before.
    QCOMPARE(ClearLoginPassword("张三", "new"), PasswordChange::Changed);
    QVERIFY(!CheckRememberedLogin("张三"));
  }

  void wrongPasswordsMakeTheNameWait() {
    TestAppDir dir;
    addStaff(2, "张三", "pw");
    MessageRecorder rec;
    LoginWindow w(LoginAtStart);
    // kFreeTries failures, each answered with the ordinary wrong-password message; the same dialog
    // stays open throughout.
    for (int i = 0; i < LoginThrottle::kFreeTries; ++i) {
      w.type("张三", "bad");
      QTest::mouseClick(w.ok, Qt::LeftButton);
      QCOMPARE(rec.last(), QString("姓名或密码有误，请重新输入！"));
    }
    // Even the right password waits now; another name does not.
    w.type("张三", "pw");
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QVERIFY(!CurrentSession().loggedIn);
    // After five failures the throttle test gives 2000 ms, which this message shows as 2 seconds;
    // the right password does not log in during the wait.
    QCOMPARE(rec.last(), QString("密码错误次数过多，请2秒后再试！"));
    w.type("管理员", "");
    QTest::mouseClick(w.ok, Qt::LeftButton);
    // The throttle counts per name, so the administrator's empty password logs in at once.
    QVERIFY(CurrentSession().loggedIn);

    // Each try is in the system log under the name tried, never a password.
    QSqlQuery q = ExecSql("select opname,opcontent,logflag from xt_log order by logid");
    QStringList lines;
    while (q.next()) lines << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    // One log row per wrong password plus one for the success; the throttled attempt adds none,
    // hence kFreeTries + 1.
    QCOMPARE(lines.size(), LoginThrottle::kFreeTries + 1);
    QCOMPARE(lines.first(), QString("张三|【登陆】失败|0"));
    QCOMPARE(lines.last(), QString("管理员|【登陆】成功|0"));
    // No log content contains either password typed, "bad" or "pw".
    QCOMPARE(QueryValue("select count(*) from xt_log where opcontent like '%bad%' or opcontent like '%pw%'").toInt(),
             0);
    QVERIFY(!QueryValue("select opdate from xt_log").toString().isEmpty());
  }

  void handTypedNameOutsideTheListLogsIn() {
    TestAppDir dir;
    // loginflag off hides the name from the list (findText gives -1), yet typing it by hand logs
    // in with that row's type.
    addStaff(2, "隐藏", "9", false, "管理员");
    LoginWindow w(LoginAtStart);
    QCOMPARE(w.box->findText("隐藏"), -1);
    w.type("隐藏", "9");
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QVERIFY(CurrentSession().loggedIn);
    QCOMPARE(CurrentSession().operatorType, QString("管理员"));
  }

  void firstOfTwoSameNamesSuppliesValues() {
    TestAppDir dir;
    // The row with id 3, inserted second, supplies type and idle minutes, so the lower staffid
    // wins, not the earlier insert.
    addStaff(5, "同名", "1", true, "第二", 2);
    addStaff(3, "同名", "1", true, "第一", 1);
    LoginWindow w(LoginAtStart);
    w.type("同名", "1");
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QCOMPARE(CurrentSession().operatorType, QString("第一"));
    QCOMPARE(CurrentSession().idleMinutes, 1);
  }

  void enterInNameMovesToPassword() {
    TestAppDir dir;
    LoginWindow w(LoginAtStart);
    // The dialog is made active and the name box focused so that Return goes through normal focus
    // handling; the focus move is checked with QTRY_VERIFY because it may come later.
    QApplication::setActiveWindow(&w.dlg);
    w.box->setFocus();
    typeText(w.box->lineEdit(), "管理员");
    QTest::keyClick(w.box->lineEdit(), Qt::Key_Return);
    QVERIFY(!CurrentSession().loggedIn);
    QVERIFY(w.dlg.isVisible());
    QTRY_VERIFY(w.pwd->hasFocus());
  }

  void closeCommandAndEscAreIgnored() {
    TestAppDir dir;
    LoginWindow w(LoginAtStart);
    // close() returns false and Escape leaves the dialog up; only Cancel hides it, without a
    // login.
    QVERIFY(!w.dlg.close());
    QTest::keyClick(&w.dlg, Qt::Key_Escape);
    QVERIFY(w.dlg.isVisible());
    QTest::mouseClick(w.cancel, Qt::LeftButton);
    QVERIFY(!w.dlg.isVisible());
    QVERIFY(!CurrentSession().loggedIn);
  }

  void changeOperatorCancelKeepsOldOperator() {
    TestAppDir dir;
    CurrentSession().operatorName = "旧";
    CurrentSession().operatorType = "管理员";
    CurrentSession().loggedIn = true;
    // In change-operator mode Cancel leaves loggedIn false but keeps the previous operator's name
    // and type in the session.
    LoginWindow w(LoginChangeOperator);
    w.type("管理员", "");
    QTest::mouseClick(w.cancel, Qt::LeftButton);
    QVERIFY(!CurrentSession().loggedIn);
    QCOMPARE(CurrentSession().operatorName, QString("旧"));
    QCOMPARE(CurrentSession().operatorType, QString("管理员"));
  }

  void unlockKeepsNameAndAsksBeforeEnding() {
    TestAppDir dir;
    addStaff(2, "张三", "pw", true, "收银员", 5);
    // The remembered row is set to another name, so the end of the first block can show that
    // unlocking does not overwrite it.
    ExecSql("update xt_userloginpwd set name='管理员',pwd=''");
    CurrentSession().operatorName = "张三";
    int exits = 0;
    // SetProgramExitHook returns the hook it replaces, which is put back at the end; meanwhile
    // exits counts each call to the program exit.
    const ProgramExitHook previous = SetProgramExitHook([&] { ++exits; });
    MessageRecorder rec;
    {
      LoginWindow w(LoginUnlock);
      // Unlock mode offers only the current operator, with the name box disabled and both remember
      // controls hidden.
      QCOMPARE(w.dlg.windowTitle(), QString("离开锁定"));
      QCOMPARE(w.box->count(), 1);
      QCOMPARE(w.box->currentText(), QString("张三"));
      QVERIFY(!w.box->isEnabled());
      QVERIFY(w.remember->isHidden());
      QVERIFY(w.dlg.findChild<QLabel *>("Label4")->isHidden());

      // answerNext sets the reply to the next question: No keeps the window open with no exit, and
      // in the second window Yes gives exactly one exit.
      rec.answerNext(MsgAnswer::No);
      QTest::mouseClick(w.cancel, Qt::LeftButton);
      QCOMPARE(rec.last(), QString("是否确定退出？"));
      QCOMPARE(rec.messages.last().kind, MsgKind::YesNo);
      QVERIFY(w.dlg.isVisible());
      QCOMPARE(exits, 0);

      // In unlock mode a wrong password gets the same message as at start.
      QTest::keyClicks(w.pwd, "bad");
      QTest::mouseClick(w.ok, Qt::LeftButton);
      QCOMPARE(rec.last(), QString("姓名或密码有误，请重新输入！"));
      w.pwd->clear();
      QTest::keyClicks(w.pwd, "pw");
      QTest::keyClick(w.pwd, Qt::Key_Return);
      QVERIFY(CurrentSession().loggedIn);
      // The idle minutes are loaded again from the staff row, 5 here.
      QCOMPARE(CurrentSession().idleMinutes, 5);
      // Unlocking leaves the remembered login alone.
      QCOMPARE(remembered().first, QString("管理员"));
    }
    {
      LoginWindow w(LoginUnlock);
      rec.answerNext(MsgAnswer::Yes);
      QTest::mouseClick(w.cancel, Qt::LeftButton);
      QCOMPARE(exits, 1);
    }
    SetProgramExitHook(previous);
  }
};

HOTEL_TEST_MAIN(TestUserLogin)
#include "tst_userlogin.moc"
