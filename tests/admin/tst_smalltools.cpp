// The date-time picker, the shared busy hint and progress window, the
// picture lists and the About box's version line.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include "admin/ui/aboutdialog.h"
#include "admin/versioninfo.h"
#include "core/datetimepreset.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "support/testenv.h"
#include "widgets/batchprogresswindow.h"
#include "widgets/busyhint.h"
#include "widgets/busyhintwindow.h"
#include "widgets/datetimepickerdialog.h"
#include "widgets/sharedimagelists.h"

namespace {
// Acts on the modal picker once it is up.
void whenPickerShows(const std::function<void(QWidget *)> &act) {
  // With a zero delay, the call runs once an event loop is turning, which is the picker's own
  // modal loop after PickDateTime has shown it.
  QTimer::singleShot(0, [act] {
    QWidget *modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    act(modal);
  });
}
}  // namespace

class TestSmallTools : public QObject {
  Q_OBJECT
 private slots:
  // Only kind 1 (check-out) with curtimeto12 on moves the time to 12:00. Every other row keeps the
  // given time of 08:41:27, and the date is kept in all cases.
  void presets_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("curtimeto12");
    QTest::addColumn<QTime>("expected");
    const QTime now(8, 41, 27);
    QTest::newRow("check-out, switch on") << 1 << true << QTime(12, 0, 0);
    QTest::newRow("check-out, switch off") << 1 << false << now;
    QTest::newRow("check-in, switch on") << 0 << true << now;
    QTest::newRow("check-in, switch off") << 0 << false << now;
  }
  void presets() {
    QFETCH(int, kind);
    QFETCH(bool, curtimeto12);
    QFETCH(QTime, expected);
    const QDateTime now(QDate(2017, 5, 24), QTime(8, 41, 27));
    // A fixed "now" keeps the result independent of the clock.
    const QDateTime preset = PickerPreset(kind, curtimeto12, now);
    QCOMPARE(preset.date(), now.date());
    QCOMPARE(preset.time(), expected);
  }

  void checkOutPickerStartsAtNoonAndFillsTheBox() {
    // The setting is global, so each picker test sets it for itself.
    CurrentSettings().curtimeto12 = true;
    QLineEdit box;
    box.setText("2017-05-20 14:00");
    whenPickerShows([](QWidget *modal) {
      QCOMPARE(modal->windowTitle(), QString("选择时间"));
      QCOMPARE(modal->findChild<QTimeEdit *>("DateTimePicker2")->time(), QTime(12, 0, 0));
      modal->findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2017, 5, 24));
      // Confirming writes the chosen date with the preset 12:00 into the box as "yyyy-MM-dd
      // HH:mm".
      QTest::mouseClick(modal->findChild<QPushButton *>("b"), Qt::LeftButton);
    });
    QVERIFY(PickDateTime(1, &box));
    QCOMPARE(box.text(), QString("2017-05-24 12:00"));
  }

  void escapeLeavesTheBoxUnchanged() {
    CurrentSettings().curtimeto12 = false;
    QComboBox box;
    box.setEditable(true);
    box.setEditText("2017-05-20 14:00");
    // Escape closes the picker without a choice, so PickDateTime returns false and the text is
    // left as it was.
    whenPickerShows([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QVERIFY(!PickDateTime(0, &box));
    QCOMPARE(box.currentText(), QString("2017-05-20 14:00"));
  }

  void checkInPickerStartsNow() {
    CurrentSettings().curtimeto12 = true;
    // The shown time must fall within one second either side of building the dialog.
    const QTime before = QTime::currentTime().addSecs(-1);
    DateTimePickerDialog dlg(0);
    const QTime after = QTime::currentTime().addSecs(1);
    const QTime shown = dlg.findChild<QTimeEdit *>("DateTimePicker2")->time();
    // If the two bounds straddle midnight, before is later than after and the range check would be
    // meaningless, so it is skipped.
    if (before < after)  // not across midnight
      QVERIFY(shown >= before && shown <= after);
    QCOMPARE(dlg.findChild<QDateEdit *>("DateTimePicker1")->date(), QDate::currentDate());
  }

  void sharedWindowsAreSingleAndUsable() {
    // Every call returns the same window.
    QCOMPARE(TheBusyHintWindow(), TheBusyHintWindow());
    QCOMPARE(TheBusyHintWindow()->findChild<QLabel *>("StaticText1")->text(), QString("正在加载数据，请稍候......"));
    // The window is what ShowBusyHint shows once installed.
    const BusyHintHandler before = SetBusyHintHandler(nullptr);
    InstallBusyHintWindow();
    ShowBusyHint("正在同步时间，请稍候......");
    QVERIFY(TheBusyHintWindow()->isVisible());
    QCOMPARE(TheBusyHintWindow()->findChild<QLabel *>("StaticText1")->text(), QString("正在同步时间，请稍候......"));
    HideBusyHint();
    QVERIFY(!TheBusyHintWindow()->isVisible());
    // Hiding the hint puts the default text back, ready for the next hint.
    QCOMPARE(TheBusyHintWindow()->findChild<QLabel *>("StaticText1")->text(), QString("正在加载数据，请稍候......"));
    // An empty text shows the default one.
    ShowBusyHint();
    QCOMPARE(TheBusyHintWindow()->findChild<QLabel *>("StaticText1")->text(), QString("正在加载数据，请稍候......"));
    HideBusyHint();
    SetBusyHintHandler(before);

    BatchProgressWindow *progress = TheBatchProgressWindow();
    QCOMPARE(progress, TheBatchProgressWindow());
    progress->Start(3);
    // Five steps on a total of 3 leave the bar at 3, not 5.
    for (int i = 0; i < 5; ++i) progress->Step();
    QCOMPARE(progress->findChild<QProgressBar *>("ProgressBar1")->value(), 3);
    progress->Finish();
    QVERIFY(!progress->isVisible());
    // Finish hides the window and resets the bar to 0 for the next batch.
    QCOMPARE(progress->findChild<QProgressBar *>("ProgressBar1")->value(), 0);

    SharedImageLists *share = TheImageLists();
    QVERIFY(share->treeIcons.size() >= 2);
    QVERIFY(share->receiptStateIcons.size() >= 2);
    QVERIFY(!share->listIcons.isEmpty());
    QVERIFY(!share->receiptStateIcons.at(BillPrinted).pixmap(20, 20).isNull());
  }

  void versionText_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four parts") << "24.1.2.17"
                                << "24.1.2.0017(Build2017052401)";
    QTest::newRow("three parts") << "24.0.0"
                                 << "24.0.0.0000(Build2017052401)";
    QTest::newRow("missing") << ""
                             << "24.0.0.0(Build2017052401)";
    QTest::newRow("garbage") << "beta"
                             << "24.0.0.0(Build2017052401)";
  }
  void versionText() {
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(VersionText(version, 2017052401), expected);
  }

  void aboutShowsVersionLine() {
    // The About box's line is expected to match VersionText built from the application version set
    // here and the session's build number.
    QCoreApplication::setApplicationVersion("24.0.0.0");
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QString("关于..."));
    QCOMPARE(about.findChild<QLabel *>("LB_Ver")->text(), "版本：" + VersionText("24.0.0.0", CurrentSession().buildNo));
  }
};

HOTEL_TEST_MAIN(TestSmallTools)
#include "tst_smalltools.moc"
