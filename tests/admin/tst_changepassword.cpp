// "更改登陆密码" driven as the operator would: every refusal with its message
// and focus, passwords stored as hashes of exactly what was typed, the reset
// to an empty password and database failures.
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "admin/ui/changepassworddialog.h"
#include "core/session.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"

namespace {
// A null QVariant of string type, standing for a staff row whose password column is NULL rather
// than an empty string.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// Stores the password as the program does: a hash, or NULL / "" as given.
QVariant addStaff(int id, const QString &name, const QVariant &pwd) {
  // Non-empty passwords are stored hashed; NULL and "" go in unchanged, so the no-password rows
  // cover both forms.
  const QVariant stored = pwd.isNull() || pwd.toString().isEmpty() ? pwd : QVariant(HashPassword(pwd.toString()));
  ExecSql("insert into aa_staff(staffid,name,type,loginflag,loginpwd)values(?,?,?,?,?)",
          {id, name, QStringLiteral("操作员"), YesNo(true), stored});
  return stored;
}

QVariant storedPwd(const QString &name) {
  QSqlQuery q = ExecSql("select loginpwd from aa_staff where name=?", {name});
  // Returns an invalid QVariant when no staff row has that name.
  return q.next() ? q.value(0) : QVariant();
}

// The stored value opens with `pwd`, and a non-empty one is no plain text.
bool passwordIs(const QString &name, const QString &pwd) {
  const QVariant stored = storedPwd(name);
  // The hash check makes a save that wrote the new password as plain text fail here, whatever
  // PasswordMatches does with it.
  return PasswordMatches(stored, pwd) && (pwd.isEmpty() || IsPasswordHash(stored.toString()));
}

struct Dialog {
  ChangePasswordDialog dlg;
  Dialog() {
    dlg.show();
    // Makes the dialog the active window, so the focus checks below can see focus inside it.
    QApplication::setActiveWindow(&dlg);
  }
  // Types into the old, new and repeat boxes in that order, without clearing them first.
  void type(const QString &oldPwd, const QString &newPwd, const QString &repeat) {
    QTest::keyClicks(dlg.findChild<QLineEdit *>("MaskEdit1"), oldPwd);
    QTest::keyClicks(dlg.findChild<QLineEdit *>("MaskEdit2"), newPwd);
    QTest::keyClicks(dlg.findChild<QLineEdit *>("MaskEdit3"), repeat);
  }
};
}  // namespace

class TestChangePassword : public QObject {
  Q_OBJECT
 private slots:
  void showsTheOperator() {
    TestAppDir dir;
    CurrentSession().operatorName = QStringLiteral("张三");
    Dialog d;
    QCOMPARE(d.dlg.windowTitle(), QStringLiteral("更改登陆密码"));
    // ComboBox1 is looked up as a QLineEdit: read-only and filled from the session's operator
    // name.
    QCOMPARE(d.dlg.findChild<QLineEdit *>("ComboBox1")->text(), QStringLiteral("张三"));
    QVERIFY(d.dlg.findChild<QLineEdit *>("ComboBox1")->isReadOnly());
    QCOMPARE(d.dlg.findChild<QLineEdit *>("MaskEdit1")->echoMode(), QLineEdit::Password);
    QTRY_VERIFY(d.dlg.findChild<QLineEdit *>("MaskEdit1")->hasFocus());
  }

  void save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("oldPwd");
    QTest::addColumn<QString>("newPwd");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // empty: the dialog closed
    const QString ok = QStringLiteral("修改密码成功！");
    const QString fifty(50, QLatin1Char('a'));
    const QString fiftyOne(51, QLatin1Char('a'));
    QTest::newRow("changed") << "张三" << QVariant("abc") << "abc"
                             << "new1"
                             << "new1" << ok << "";
    QTest::newRow("repeat differs") << "张三" << QVariant("abc") << "abc"
                                    << "x1"
                                    << "x2"
                                    << "两次新密码不一致，请重新输入！"
                                    << "MaskEdit2";
    // The old password is wrong here too, yet the message is about the repeat, so the repeat
    // comparison must run before the old password is checked.
    QTest::newRow("repeat checked before old") << "张三" << QVariant("abc") << "bad"
                                               << "x1"
                                               << "x2"
                                               << "两次新密码不一致，请重新输入！"
                                               << "MaskEdit2";
    // 50 characters is the longest accepted new password; 51 is refused and focus returns to the
    // new-password box.
    QTest::newRow("50 characters") << "张三" << QVariant("abc") << "abc" << fifty << fifty << ok << "";
    QTest::newRow("51 characters") << "张三" << QVariant("abc") << "abc" << fiftyOne << fiftyOne
                                   << "新密码内容太长，请重新输入！"
                                   << "MaskEdit2";
    QTest::newRow("old wrong") << "张三" << QVariant("abc") << "abd"
                               << "n"
                               << "n"
                               << "旧密码错误！"
                               << "MaskEdit1";
    // Quotes in the old password are compared only as text: this row gets the same refusal as any
    // wrong password and leaves the stored value alone.
    QTest::newRow("sql as old password") << "张三" << QVariant("abc") << "' or '1'='1"
                                         << "n"
                                         << "n"
                                         << "旧密码错误！"
                                         << "MaskEdit1";
    // No password (NULL or "") is opened by an empty old password only.
    QTest::newRow("null stored, text old") << "张三" << kNull << "whatever"
                                           << "n"
                                           << "n"
                                           << "旧密码错误！"
                                           << "MaskEdit1";
    QTest::newRow("null stored, empty old") << "张三" << kNull << ""
                                            << "n"
                                            << "n" << ok << "";
    QTest::newRow("empty stored, empty old") << "张三" << QVariant("") << ""
                                             << "n"
                                             << "n" << ok << "";
    QTest::newRow("empty stored, text old") << "张三" << QVariant("") << "x"
                                            << "n"
                                            << "n"
                                            << "旧密码错误！"
                                            << "MaskEdit1";
    // Two empty new passwords are accepted, and the checks in save expect "" to be stored, not
    // NULL.
    QTest::newRow("both new empty") << "张三" << QVariant("abc") << "abc"
                                    << ""
                                    << "" << ok << "";
    // Apostrophes in the name and in both passwords must come through unchanged.
    QTest::newRow("apostrophes") << "O'Brien" << QVariant("it's") << "it's"
                                 << "a'b''c"
                                 << "a'b''c" << ok << "";
  }
  void save() {
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, oldPwd);
    QFETCH(QString, newPwd);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestAppDir dir;
    // The row under test gets id 2 and a second operator gets id 3. Every case ends by checking
    // that the second operator still opens with keep, so an update may touch only the named
    // operator.
    const QVariant inserted = addStaff(2, name, stored);
    addStaff(3, QStringLiteral("李四"), QStringLiteral("keep"));
    CurrentSession().operatorName = name;
    MessageRecorder rec;
    Dialog d;
    d.type(oldPwd, newPwd, repeat);
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    // Exactly one message is expected, and it must be an information box whether the save worked
    // or was refused.
    QCOMPARE(rec.texts(), QStringList{message});
    QCOMPARE(rec.messages.first().kind, MsgKind::Info);
    if (focus.isEmpty()) {
      QVERIFY(!d.dlg.isVisible());
      const QVariant now = storedPwd(name);
      QVERIFY(!now.isNull());  // an empty new password is stored as "", not NULL
      QVERIFY(passwordIs(name, newPwd));
      // After a real change, the old password must no longer open the row; this is skipped for an
      // empty new password, where old and new could both be empty.
      if (!newPwd.isEmpty()) QVERIFY(!PasswordMatches(now, oldPwd));
    } else {
      QVERIFY(d.dlg.isVisible());
      // A refusal must leave the stored value exactly as inserted, hash or NULL included.
      QCOMPARE(storedPwd(name), inserted);
      // Polled, since the focus change need not have happened yet when the click returns.
      QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }
    QVERIFY(passwordIs(QStringLiteral("李四"), QStringLiteral("keep")));
  }

  void resetAsksForTheOldPasswordAndEmptiesOnlyThisOne() {
    TestAppDir dir;
    addStaff(2, QStringLiteral("O'Brien"), QStringLiteral("secret"));
    addStaff(3, QStringLiteral("李四"), QStringLiteral("keep"));
    CurrentSession().operatorName = QStringLiteral("O'Brien");
    MessageRecorder rec;
    Dialog d;
    // The first confirmation is answered No, so nothing is reset and no further message follows.
    rec.answerNext(MsgAnswer::No);
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"是否确定重置登陆密码为空？"});
    QCOMPARE(rec.messages.first().kind, MsgKind::YesNo);
    QVERIFY(passwordIs(CurrentSession().operatorName, QStringLiteral("secret")));
    // Without the right old password the password stays.
    rec.clear();
    // Once confirmed, the reset still checks the old-password box; a wrong entry gives 旧密码错误！ and
    // sends focus back there.
    QTest::keyClicks(d.dlg.findChild<QLineEdit *>("MaskEdit1"), "wrong");
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), (QStringList{"是否确定重置登陆密码为空？", "旧密码错误！"}));
    QVERIFY(passwordIs(CurrentSession().operatorName, QStringLiteral("secret")));
    QTRY_VERIFY(d.dlg.findChild<QLineEdit *>("MaskEdit1")->hasFocus());
    rec.clear();
    d.dlg.findChild<QLineEdit *>("MaskEdit1")->clear();
    QTest::keyClicks(d.dlg.findChild<QLineEdit *>("MaskEdit1"), "secret");
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), (QStringList{"是否确定重置登陆密码为空？", "重置密码成功！"}));
    // The reset stores an empty string, not NULL, and the dialog stays open afterwards.
    QVERIFY(!storedPwd(CurrentSession().operatorName).isNull());
    QCOMPARE(storedPwd(CurrentSession().operatorName).toString(), QString());
    QVERIFY(passwordIs(QStringLiteral("李四"), QStringLiteral("keep")));
    QVERIFY(d.dlg.isVisible());
  }

  void failedUpdatesSaySoAndChangeNothing() {
    TestAppDir dir;
    addStaff(2, QStringLiteral("张三"), QStringLiteral("abc"));
    // A trigger refusing updates of aa_staff makes both the save and the reset fail, each with its
    // own failure message, while the password stays abc.
    AddRefusingTrigger("no_pwd", "aa_staff", "update");
    CurrentSession().operatorName = QStringLiteral("张三");
    MessageRecorder rec;
    Dialog d;
    d.type("abc", "n", "n");
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), (QStringList{"修改密码失败！", "是否确定重置登陆密码为空？", "重置密码失败！"}));
    QVERIFY(d.dlg.isVisible());
    QVERIFY(passwordIs(CurrentSession().operatorName, QStringLiteral("abc")));
  }

  void resetForAnOperatorWhoIsGoneFails() {
    TestAppDir dir;
    // No staff row exists for this name, so the reset has nothing to change and must report
    // failure, not success.
    CurrentSession().operatorName = QStringLiteral("已删除");
    MessageRecorder rec;
    Dialog d;
    QTest::mouseClick(d.dlg.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(rec.last(), QStringLiteral("重置密码失败！"));
  }

  void enterMovesOnAndEscCloses() {
    TestAppDir dir;
    addStaff(2, QStringLiteral("张三"), QStringLiteral("abc"));
    CurrentSession().operatorName = QStringLiteral("张三");
    MessageRecorder rec;
    Dialog d;
    QTRY_VERIFY(d.dlg.findChild<QLineEdit *>("MaskEdit1")->hasFocus());
    QTest::keyClicks(d.dlg.findChild<QLineEdit *>("MaskEdit1"), "abc");
    // Return in each box moves focus to the next box, and from the repeat box on to BitBtn1.
    QTest::keyClick(d.dlg.findChild<QLineEdit *>("MaskEdit1"), Qt::Key_Return);
    QTRY_VERIFY(d.dlg.findChild<QLineEdit *>("MaskEdit2")->hasFocus());
    QTest::keyClicks(d.dlg.findChild<QLineEdit *>("MaskEdit2"), "n");
    QTest::keyClick(d.dlg.findChild<QLineEdit *>("MaskEdit2"), Qt::Key_Return);
    QTRY_VERIFY(d.dlg.findChild<QLineEdit *>("MaskEdit3")->hasFocus());
    QTest::keyClicks(d.dlg.findChild<QLineEdit *>("MaskEdit3"), "n");
    QTest::keyClick(d.dlg.findChild<QLineEdit *>("MaskEdit3"), Qt::Key_Return);
    QTRY_VERIFY(d.dlg.findChild<QPushButton *>("BitBtn1")->hasFocus());
    QVERIFY(rec.messages.isEmpty());  // Enter in the boxes saves nothing
    QVERIFY(passwordIs(CurrentSession().operatorName, QStringLiteral("abc")));
    QTest::keyClick(d.dlg.findChild<QPushButton *>("BitBtn1"), Qt::Key_Return);  // Enter on the button saves
    QCOMPARE(rec.texts(), QStringList{"修改密码成功！"});
    QVERIFY(passwordIs(CurrentSession().operatorName, QStringLiteral("n")));

    // A fresh dialog checks that Escape closes it.
    Dialog again;
    QTest::keyClick(&again.dlg, Qt::Key_Escape);
    QVERIFY(!again.dlg.isVisible());
  }
};

HOTEL_TEST_MAIN(TestChangePassword)
#include "tst_changepassword.moc"
