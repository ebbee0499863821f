// The staff list and dialog: login flag and type, codes drawn for new
// people, the administrator rights and the last administrator's protection.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "core/session.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/listexport.h"
#include "masterdata/namecode.h"
#include "masterdata/staffstore.h"
#include "masterdata/ui/smalllistview.h"
#include "masterdata/ui/stafflistwindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"

namespace {
const qint64 kAdminId = 1;  // the installed administrator "管理员", code 001

// Schedules act to run on the next event-loop pass, which happens inside the modal loop of the
// dialog opened by the click that follows, so each OnDialog call must come before the click that
// opens the dialog.
void OnDialog(std::function<void(StaffEditDialog *)> act) {
  QTimer::singleShot(0, [act] {
    // activeModalWidget returns the dialog only while it is executing; if another modal is active,
    // or none is, the cast yields null and the test fails here.
    auto *dialog = qobject_cast<StaffEditDialog *>(QApplication::activeModalWidget());
    if (!dialog) QFAIL("the staff dialog did not open");
    act(dialog);
    // If act returns early, for example after a failed QCOMPARE inside the lambda, the dialog is
    // still shown; rejecting it ends the modal loop so the pending click returns and the test does
    // not hang.
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  });
}

// Sends a press and a release for each character, carrying the character as event text, so the
// edit receives the text as typed keystrokes instead of through setText as the other fields in
// this file do.
void Type(QWidget *widget, const QString &text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// The column name is pasted into the SQL and the staff id is bound; every call in this file passes
// a fixed column name.
QVariant Column(const QString &column, qint64 staffid) {
  return QueryValue("select " + column + " from aa_staff where staffid=?", {staffid});
}

qint64 StaffCount() { return QueryValue("select count(*) from aa_staff").toLongLong(); }

// Builds an unsaved row with the default staffid. The name code comes from MakeNameCode, and login
// defaults to on.
StaffRow Person(const QString &code, const QString &name, const QString &type, bool login = true) {
  StaffRow r;
  r.tablecode = code;
  r.name = name;
  r.namecode = MakeNameCode(name);
  r.type = type;
  r.loginflag = login;
  return r;
}

// Reads each stored column back so that edits start from what is actually in the table. loginflag
// is stored as -1 for yes and 0 for no (see newPeople), which is why it goes through IsYes.
StaffRow Stored(qint64 id) {
  StaffRow r;
  r.staffid = id;
  r.tablecode = Column("tablecode", id).toString();
  r.name = Column("name", id).toString();
  r.namecode = Column("namecode", id).toString();
  r.type = Column("type", id).toString();
  r.loginflag = IsYes(Column("loginflag", id));
  return r;
}
}  // namespace

class TestStaff : public QObject {
  Q_OBJECT
 private slots:
  void newPeople() {
    TestAppDir dir;
    // An empty name is reported before any code is checked or drawn.
    QCOMPARE(SaveStaff(false, {}, Person("", "", "会计")).message, QString("姓名不能为空！"));
    // Code 001 already belongs to the installed administrator.
    QCOMPARE(SaveStaff(false, {}, Person("001", "李四", "会计")).message, QString("编号重复！"));

    // No code: the staff numbering rule draws one; two in a row differ.
    const QString expected = NextCode(RuleStaff);
    // Reading the next code first does not use it up: the save below draws exactly this value.
    QVERIFY(!expected.isEmpty());
    // A code of only spaces counts as empty, so a code is drawn for it.
    StaffSaveResult a = SaveStaff(false, {}, Person("  ", "李四", "会计", false));
    QVERIFY2(a.Ok(), qPrintable(a.message));
    QCOMPARE(a.row.tablecode, expected);
    QCOMPARE(Column("tablecode", a.row.staffid).toString(), expected);
    // A false login flag is stored as 0.
    QCOMPARE(Column("loginflag", a.row.staffid).toInt(), 0);
    QCOMPARE(Column("type", a.row.staffid).toString(), QString("会计"));
    // The name carries quotes, a semicolon and a second statement; it must come back verbatim, and
    // the count of 3 shows no rows were lost.
    StaffSaveResult b = SaveStaff(false, {}, Person("", "O'Brien'); delete from aa_staff;--", "管理员/主管"));
    QVERIFY2(b.Ok(), qPrintable(b.message));
    QVERIFY(b.row.tablecode != a.row.tablecode);
    // A true login flag is stored as -1.
    QCOMPARE(Column("loginflag", b.row.staffid).toInt(), -1);
    QCOMPARE(Column("name", b.row.staffid).toString(), QString("O'Brien'); delete from aa_staff;--"));
    // Three rows: the installed administrator plus the two saved here.
    QCOMPARE(StaffCount(), 3);
  }

  // The name lists the login box, the criteria and the entry frames offer.
  void namesByKind_data() {
    QTest::addColumn<QString>("kind");  // "*" every name, "login" the login box, else a role
    QTest::addColumn<QStringList>("names");
    // The installed administrator, whose name is 管理员, is listed with the four people saved by the
    // test.
    QTest::newRow("everyone") << "*" << QStringList{"Bob", "Carl", "李四", "王五", "管理员"};
    // 王五 and Bob are saved with the login flag off, so only the other three appear.
    QTest::newRow("login box") << "login" << QStringList{"Carl", "李四", "管理员"};
    // The type is matched per role between the slashes: 李四's 管理员/主管 and Carl's 主管 both contain 主管.
    QTest::newRow("one of several roles") << "主管" << QStringList{"Carl", "李四"};
    // Only 王五's 会计/收款人 holds this role; the missing login flag does not matter here.
    QTest::newRow("role of one") << "收款人" << QStringList{"王五"};
    // No saved type contains this role, so the list is empty.
    QTest::newRow("nobody") << "出纳" << QStringList{};
  }

  void namesByKind() {
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    TestAppDir dir;
    // All four are saved with empty codes, so each one draws its own code.
    for (const StaffRow &p : {Person("", "王五", "会计/收款人", false), Person("", "李四", "管理员/主管"),
                              Person("", "Carl", "主管"), Person("", "Bob", "会计", false)})
      QVERIFY(SaveStaff(false, {}, p).Ok());
    // The kind column picks the reader: "*" lists everyone, "login" the login box, and anything
    // else is treated as a role.
    const QStringList listed = kind == "*"       ? ReadStaffNames(DbConnection())
                               : kind == "login" ? ReadLoginNames(DbConnection())
                                                 : ReadStaffNamesOfType(DbConnection(), kind);
    QCOMPARE(listed, names);
  }

  void changesAndTheLastAdministrator() {
    TestAppDir dir;
    const StaffRow admin = Stored(kAdminId);
    StaffRow e = admin;
    e.tablecode = "";
    // When a record is edited, an empty code is refused; only a new record gets a drawn code.
    QCOMPARE(SaveStaff(true, admin, e).message, QString("编号不能为空！"));

    // The only administrator can't become a non-administrator ...
    e = admin;
    e.type = "会计";
    // Changing the type to 会计 would leave no one with 管理员, so the save is refused, the type field
    // is marked for focus and the table keeps the old type.
    StaffSaveResult r = SaveStaff(true, admin, e);
    QCOMPARE(r.message, StaffMsg::LastAdminDemote);
    QCOMPARE(r.focus, StaffSaveResult::Type);
    QCOMPARE(Column("type", kAdminId).toString(), QString("管理员"));
    QCOMPARE(StaffMsg::LastAdminDemote,
             QString("操作被阻止！\r\n原因：员工目录中至少要有一个类型为“管理员”的员工！\r\n"
                     "建议：类型中选择“管理员”！\r\n如果该员工有多个类型可以填写为“管理员/主管/会计/收款人”等！"));
    // Deleting is refused for the same reason, and the count stays at the single administrator.
    QCOMPARE(DeleteStaff(kAdminId), StaffDelete::LastAdministrator);
    QCOMPARE(StaffCount(), 1);

    // ... but may be renamed; an unchanged record writes nothing.
    e = admin;
    e.name = "王经理";
    // A rename passes the administrator check, and written reports that the row was updated.
    r = SaveStaff(true, admin, e);
    QVERIFY(r.Ok() && r.written);
    QCOMPARE(Column("name", kAdminId).toString(), QString("王经理"));
    QCOMPARE(Column("namecode", kAdminId).toString(), QString("GLY"));  // the code is not recomputed here
    // Before and after are identical, so the save succeeds without writing.
    r = SaveStaff(true, Stored(kAdminId), Stored(kAdminId));
    QVERIFY(r.Ok() && !r.written);

    // A second person typed 会计/管理员 counts: now the first may step down.
    const qint64 other = SaveStaff(false, {}, Person("A2", "赵会计", "会计/管理员")).row.staffid;
    e = Stored(kAdminId);
    // Code a2 is refused as a duplicate of A2, so codes are compared without regard to letter
    // case.
    QCOMPARE(SaveStaff(true, e,
                       [&] {
                         StaffRow x = e;
                         x.tablecode = "a2";
                         return x;
                       }())
                 .message,
             QString("编号重复！"));
    StaffRow demoted = e;
    demoted.type = "会计";
    demoted.loginflag = false;
    // With the second administrator present, the first may drop the role and lose the login flag
    // in the same save.
    QVERIFY(SaveStaff(true, e, demoted).Ok());
    QCOMPARE(Column("type", kAdminId).toString(), QString("会计"));
    QCOMPARE(Column("loginflag", kAdminId).toInt(), 0);
    // The former first administrator is now 会计, so the other person is the last administrator and
    // cannot be deleted, while the demoted one can.
    QCOMPARE(DeleteStaff(other), StaffDelete::LastAdministrator);
    QCOMPARE(DeleteStaff(kAdminId), StaffDelete::Deleted);
    QCOMPARE(StaffCount(), 1);
  }

  void rightsOfOtherOperators() {
    TestAppDir dir;
    MessageRecorder messages;
    // The operator type has no 管理员 role, so every action below must be refused.
    CurrentSession().operatorType = "会计/收款人";
    StaffListWindow form;
    form.show();
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtAdd"), Qt::LeftButton);
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtDelete"), Qt::LeftButton);
    ControlNamed<QAction>(&form, "N8")->trigger();
    // Four refusals, one for each of the three buttons and the action, all with the same text; the
    // count of 1 shows nothing was added or removed.
    QCOMPARE(messages.messages.size(), 4);
    for (const RecordedMessage &m : messages.messages) QCOMPARE(m.text, StaffMsg::NoRights);
    QCOMPARE(
        StaffMsg::NoRights,
        QString("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！"));
    QCOMPARE(StaffCount(), 1);
  }

  void listAndDialogDrivenOffscreen() {
    TestAppDir dir;
    // From here on the operator has administrator rights, so the buttons act instead of refusing.
    dir.loginAsAdmin();
    MessageRecorder messages;
    StaffListWindow form;
    form.show();
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(ControlNamed<QLabel>(&form, "StatusPanel0")->text(), QString("总记录：1"));
    QCOMPARE(ControlNamed<QLabel>(&form, "StatusPanel1")->text(), QString("当前行：1"));

    // The last administrator can't be deleted.
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.messages.size(), 1);
    // The delete refusal suggests adding or changing another person first, which differs from the
    // demote text checked in the dialog below.
    QCOMPARE(messages.last(), QString("操作被阻止！\r\n原因：员工目录中至少要有一个类型为“管理员”的员工！\r\n"
                                      "建议：先新增或修改一个员工的类型为“管理员”！\r\n"
                                      "如果员工有多个类型可以填写为“管理员/主管/会计/收款人”等！"));
    QCOMPARE(StaffCount(), 1);

    // Nor turned into a non-administrator through the dialog.
    OnDialog([&](StaffEditDialog *d) {
      QCOMPARE(d->windowTitle(), QString("员工资料"));
      // The edit dialog opens on the only row, the administrator: code 001, name 管理员, login on.
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString("001"));
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit5")->text(), QString("管理员"));
      QVERIFY(ControlNamed<QCheckBox>(d, "CheckBox1")->isChecked());
      // The type combo is editable; setting its edit text to a non-administrator type makes the
      // save refuse and keeps the dialog open.
      ControlNamed<QComboBox>(d, "ComboBox1")->setEditText("会计");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(d->isVisible());
      QCOMPARE(messages.last(), StaffMsg::LastAdminDemote);
      // The name may change; the row follows.
      ControlNamed<QComboBox>(d, "ComboBox1")->setEditText("管理员");
      ControlNamed<QLineEdit>(d, "Edit5")->setText("王经理");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    // This click opens the dialog that the OnDialog call above acts on, and returns only after the
    // dialog closes.
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QCOMPARE(Column("name", kAdminId).toString(), QString("王经理"));
    QCOMPARE(Column("type", kAdminId).toString(), QString("管理员"));
    // After the save, the list row shows the new name in its second column.
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0)->text(1), QString("王经理"));

    // A new person: starts as 收款人 without the login flag (no rights
    // until given); saved as 会计 without login and without a code, which is
    // drawn.
    const QString code = NextCode(RuleStaff);
    OnDialog([&](StaffEditDialog *d) {
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString());
      QCOMPARE(ControlNamed<QComboBox>(d, "ComboBox1")->currentText(), QString("收款人"));
      QVERIFY(!ControlNamed<QCheckBox>(d, "CheckBox1")->isChecked());
      ControlNamed<QCheckBox>(d, "CheckBox1")->setChecked(true);
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->toolTip(), QString("编号为空，系统默认编号"));
      // BitBtn1 also runs the empty-name check, and the dialog is not asserted closed here.
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
      QCOMPARE(messages.last(), QString("姓名不能为空！"));
      // The name is typed key by key rather than set.
      Type(ControlNamed<QLineEdit>(d, "Edit5"), "张三");
      ControlNamed<QComboBox>(d, "ComboBox1")->setEditText("会计");
      // The flag checked earlier is cleared again, so the person is saved without login.
      ControlNamed<QCheckBox>(d, "CheckBox1")->setChecked(false);
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtAdd"), Qt::LeftButton);
    // The new person is found by name because the drawn code is only known through the earlier
    // NextCode call.
    const qint64 id = QueryValue("select staffid from aa_staff where name='张三'").toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(Column("tablecode", id).toString(), code);
    QCOMPARE(Column("namecode", id).toString(), QString("ZS"));
    QCOMPARE(Column("type", id).toString(), QString("会计"));
    QCOMPARE(Column("loginflag", id).toInt(), 0);
    QTreeWidgetItem *row = SelectedRow(ControlNamed<QTreeWidget>(&form, "ListView1"));
    QVERIFY(row);
    QCOMPARE(row->text(0), code);
    // The list keeps each row's login flag in kRowLoginFlagRole, using the stored 0 or -1 form;
    // the next dialog reads it from there.
    QCOMPARE(row->data(0, kRowLoginFlagRole).toString(), QString("0"));
    QCOMPARE(ControlNamed<QLabel>(&form, "StatusPanel0")->text(), QString("总记录：2"));

    // The login flag comes back from the row; a name change with the code
    // emptied makes a new code, and the record can then be deleted.
    OnDialog([&](StaffEditDialog *d) {
      QVERIFY(!ControlNamed<QCheckBox>(d, "CheckBox1")->isChecked());
      ControlNamed<QCheckBox>(d, "CheckBox1")->setChecked(true);
      ControlNamed<QLineEdit>(d, "Edit5")->setText("张三丰");
      // Clearing this field makes the save compute a new name code (ZSF below), whereas the
      // administrator rename kept GLY because that field was left filled.
      ControlNamed<QLineEdit>(d, "Edit2")->clear();
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    // The new person is still the selected row, so the edit opens their record.
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QCOMPARE(Column("namecode", id).toString(), QString("ZSF"));
    QCOMPARE(Column("loginflag", id).toInt(), -1);
    QCOMPARE(SelectedRow(ControlNamed<QTreeWidget>(&form, "ListView1"))->data(0, kRowLoginFlagRole).toString(),
             QString("-1"));

    // Clearing the recorder makes last() below refer only to the delete.
    messages.clear();
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("是否确定删除数据？"));
    // The confirmation prompt is recorded and the selected person is removed, leaving the
    // administrator alone in the table, the list and the status bar.
    QCOMPARE(StaffCount(), 1);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(ControlNamed<QLabel>(&form, "StatusPanel0")->text(), QString("总记录：1"));

    // Export by an administrator.
    int exportedRows = -1;
    ExportOptions options;
    // Both stubs replace real file work: the writer only records how many rows it was given, and
    // open reports success without opening anything.
    options.writeWorkbook = [&exportedRows](const ExportTable &t, const QString &, QString *) {
      exportedRows = t.rowCount;
      return true;
    };
    options.open = [](const QString &) { return true; };
    const ExportOptions previous = DefaultExportOptions();
    SetDefaultExportOptions(options);
    ControlNamed<QAction>(&form, "N8")->trigger();
    // The earlier defaults are restored right after the trigger so that the stubs do not stay
    // installed.
    SetDefaultExportOptions(previous);
    // One exported row, matching the single person left.
    QCOMPARE(exportedRows, 1);
  }
};

HOTEL_TEST_MAIN(TestStaff)
#include "tst_staff.moc"
