// Company information: refused names, saving the current row, the two ways
// the dialog is opened, and when start-up asks for it.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "admin/companyinfo.h"
#include "admin/ui/companydialog.h"
#include "core/session.h"
#include "data/database.h"
#include "support/testenv.h"

namespace {
// Drives the company-information dialog through its line edits and buttons, then checks what it
// shows and what ends up in xt_userinfo. Each test builds a fresh application directory with
// TestAppDir, whose default row holds the placeholder word, and collects message boxes with
// MessageRecorder instead of showing them. A menu opening needs OpenedFromMenu set before show(),
// and the start-up prompt needs PrepareForStartup() before show(); BitBtn2 saves and BitBtn1
// leaves. The last test calls CompanyPromptNeeded() directly, with no dialog, for each combination
// of operator type and stored name.
QLineEdit *edit(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(name); }

// The edit is cleared first so the new text replaces the current value instead of joining it; the
// edit must exist, since findChild yields null for an unknown name.
void setText(QLineEdit *e, const QString &text) {
  e->clear();
  e->insert(text);
}
}  // namespace

class TestCompanyDialog : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a refused name with the one message the save must show: an empty name has its
  // own text, and a name holding the placeholder word anywhere in it gets the request for real
  // details.
  void refusedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "公司名称不能为空，请重新输入！";
    QTest::newRow("placeholder word inside") << "岚禾宾馆"
                                             << "请正确填写您的公司或个人信息！";
    QTest::newRow("placeholder word at end") << "城南岚禾"
                                             << "请正确填写您的公司或个人信息！";
  }
  void refusedNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestAppDir dir;
    MessageRecorder rec;
    CompanyDialog dlg;
    dlg.OpenedFromMenu = true;
    dlg.show();
    setText(edit(dlg, "Edit3"), name);
    QTest::mouseClick(dlg.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    // Exactly one message, so the save stops at the first refusal.
    QCOMPARE(rec.texts(), QStringList{message});
    QVERIFY(!dlg.Saved);
    // A refused name leaves Saved false and keeps the dialog open for another try.
    QVERIFY(dlg.isVisible());
    // The stored name still carries the placeholder word, so nothing was written.
    QVERIFY(QueryValue("select username from xt_userinfo").toString().contains("岚禾"));
  }

  void saveFromMenuUpdatesCurrentRow() {
    TestAppDir dir;
    // A second, later row means the dialog has to choose between two names.
    ExecSql("insert into xt_userinfo(username) values('较新的行 岚禾')");
    MessageRecorder rec;
    CompanyDialog dlg;
    dlg.OpenedFromMenu = true;
    dlg.show();
    QCOMPARE(edit(dlg, "Edit3")->text(), QString("较新的行 岚禾"));  // the highest key is current
    QCOMPARE(dlg.windowTitle(), QString("公司信息"));
    // The quote here and the statement-like remark below must be stored as plain data: the remark
    // is read back character for character and the row count stays two.
    setText(edit(dlg, "Edit3"), "O'Neil 宾馆");
    setText(edit(dlg, "Edit1"), "李四");
    setText(edit(dlg, "Edit2"), "0571-1234567");
    setText(edit(dlg, "Edit6"), "解放路1号");
    dlg.findChild<QPlainTextEdit *>("Memo1")->setPlainText("'); delete from xt_userinfo; --");
    QTest::mouseClick(dlg.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"保存成功！"});
    QVERIFY(dlg.Saved);
    // A successful save from the menu shows one confirmation, sets Saved and closes the dialog.
    QVERIFY(!dlg.isVisible());

    // Still two rows, so the save updated the current row instead of inserting one.
    QCOMPARE(QueryValue("select count(*) from xt_userinfo").toInt(), 2);
    CompanyInfo info;
    QVERIFY(LoadCompanyInfo(&info));
    QCOMPARE(info.name, QString("O'Neil 宾馆"));
    QCOMPARE(info.linkman, QString("李四"));
    QCOMPARE(info.phone, QString("0571-1234567"));
    QCOMPARE(info.address, QString("解放路1号"));
    QCOMPARE(info.remark, QString("'); delete from xt_userinfo; --"));
    // The older row stays as it was.
    QVERIFY(QueryValue("select username from xt_userinfo order by userinfoid asc").toString().startsWith("岚禾"));
  }

  void startupPromptSavesSilentlyAndAppendsToEmptyTable() {
    TestAppDir dir;
    // With the table empty, the start-up save must add a row rather than update one.
    ExecSql("delete from xt_userinfo");
    MessageRecorder rec;
    CompanyDialog dlg;
    // Runs before show() so the title, the later-button caption and the missing close button are
    // in place when the dialog appears.
    dlg.PrepareForStartup();
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("请填写您的公司或个人信息"));
    QCOMPARE(dlg.findChild<QPushButton *>("BitBtn1")->text(), QString("下次再说(&C)"));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    setText(edit(dlg, "Edit3"), "湖畔客栈");
    QTest::mouseClick(dlg.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    // A save from start-up shows no message at all.
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(dlg.Saved);
    // The empty table now holds exactly one row, with the typed name.
    QCOMPARE(QueryValue("select count(*) from xt_userinfo").toInt(), 1);
    QCOMPARE(QueryValue("select username from xt_userinfo").toString(), QString("湖畔客栈"));
  }

  void exitClosesWithoutSaving() {
    TestAppDir dir;
    // Opened without OpenedFromMenu; leaving through BitBtn1 must write nothing.
    CompanyDialog dlg;
    dlg.show();
    setText(edit(dlg, "Edit3"), "不保存");
    QTest::mouseClick(dlg.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    QVERIFY(!dlg.Saved);
    QVERIFY(QueryValue("select username from xt_userinfo").toString().contains("岚禾"));
  }

  void promptOnlyForAdministratorWithPlaceholder_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("username");  // "-" for an empty table
    QTest::addColumn<bool>("asked");
    // Only the first row expects the prompt; each other row changes one condition: the operator
    // type, the stored name, or whether any row exists.
    QTest::newRow("administrator, placeholder") << "系统管理员"
                                                << "岚禾酒店" << true;
    QTest::newRow("operator, placeholder") << "操作员"
                                           << "岚禾酒店" << false;
    QTest::newRow("administrator, real name") << "管理员"
                                              << "湖畔客栈" << false;
    QTest::newRow("administrator, empty table") << "管理员"
                                                << "-" << false;
  }
  void promptOnlyForAdministratorWithPlaceholder() {
    QFETCH(QString, type);
    QFETCH(QString, username);
    QFETCH(bool, asked);
    TestAppDir dir;
    CurrentSession().operatorType = type;
    // The sentinel "-" empties the table; any other value overwrites the name in every row.
    if (username == "-")
      ExecSql("delete from xt_userinfo");
    else
      ExecSql("update xt_userinfo set username=?", {username});
    QCOMPARE(CompanyPromptNeeded(), asked);
  }
};

HOTEL_TEST_MAIN(TestCompanyDialog)
#include "tst_companydialog.moc"
