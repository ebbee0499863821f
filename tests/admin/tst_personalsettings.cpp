// "我的设置": idle minutes are cleaned up, the settings reach the operator's
// row and the run-time values, and a failed save changes nothing.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "admin/ui/personalsettingsdialog.h"
#include "core/session.h"
#include "data/database.h"
#include "support/testenv.h"

namespace {
// Clicks the box itself: the widget may be wider than its box and text.
void clickBox(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
}  // namespace

class TestPersonalSettings : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function. These values are what the dialog shows at first: 7 in the
  // minutes box, CheckBox1 (preview) ticked and CheckBox2 (print after save) clear.
  void init() {
    CurrentSession().idleMinutes = 7;
    CurrentSession().printPreview = true;
    CurrentSession().printAfterSave = false;
  }

  // Anything that is not a non-negative number becomes 0 when focus leaves the box. For example,
  // "-3" is shown as "0", while "25" stays as typed.
  void idleMinutesAreCleanedWhenLeavingTheBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("negative") << "-3"
                              << "0";
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("number") << "25"
                            << "25";
  }
  void idleMinutesAreCleanedWhenLeavingTheBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestAppDir dir;
    PersonalSettingsDialog dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto *edit = dlg.findChild<QLineEdit *>("Edit1");
    QCOMPARE(edit->text(), QString("7"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Typing an empty string changes nothing, so Delete removes the selected "7" and leaves the
    // box empty.
    if (typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    // Moving focus away from the box is what triggers the clean-up.
    dlg.findChild<QCheckBox *>("CheckBox1")->setFocus();
    QCOMPARE(edit->text(), shown);
  }

  void saveWritesRowAndRunTimeValues() {
    TestAppDir dir;
    CurrentSession().operatorName = "管理员";
    PersonalSettingsDialog dlg;
    dlg.show();
    QVERIFY(dlg.findChild<QCheckBox *>("CheckBox1")->isChecked());
    QVERIFY(!dlg.findChild<QCheckBox *>("CheckBox2")->isChecked());
    auto *edit = dlg.findChild<QLineEdit *>("Edit1");
    edit->selectAll();
    QTest::keyClicks(edit, "-3");
    // Both boxes flip: preview goes off and print after save goes on.
    clickBox(dlg.findChild<QCheckBox *>("CheckBox1"));
    clickBox(dlg.findChild<QCheckBox *>("CheckBox2"));
    QTest::keyClick(edit, Qt::Key_Return);  // Enter saves
    QVERIFY(!dlg.isVisible());
    QCOMPARE(CurrentSession().idleMinutes, 0);
    QCOMPARE(CurrentSession().printPreview, false);
    QCOMPARE(CurrentSession().printAfterSave, true);
    QSqlQuery q = ExecSql("select idlemin,printpreview,defaultprint from aa_staff where name='管理员'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toInt(), 0);
    // The row stores a ticked box as -1 and a cleared one as 0, while the minutes are stored after
    // clean-up: "-3" is saved as 0.
    QCOMPARE(q.value(2).toInt(), -1);
  }

  void failedSaveKeepsOldValues() {
    TestAppDir dir;
    CurrentSession().operatorName = "管理员";
    // With the table renamed, the save cannot find the operator's row, so it fails.
    ExecSql("alter table aa_staff rename to aa_staff_gone");
    MessageRecorder rec;
    PersonalSettingsDialog dlg;
    dlg.show();
    auto *edit = dlg.findChild<QLineEdit *>("Edit1");
    edit->selectAll();
    QTest::keyClicks(edit, "30");
    QTest::mouseClick(dlg.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"保存失败！"});
    // After the failure the dialog stays open and the session keeps the values set in init.
    QVERIFY(dlg.isVisible());
    QCOMPARE(CurrentSession().idleMinutes, 7);
    QCOMPARE(CurrentSession().printPreview, true);
  }
};

HOTEL_TEST_MAIN(TestPersonalSettings)
#include "tst_personalsettings.moc"
