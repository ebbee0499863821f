// A damaged data file found at start: the operator restores the newest sound
// backup, repairs, or quits, before anyone logs in.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "app/ui/damagedfileprompt.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/datafilecheck.h"
#include "support/damagedfile.h"
#include "support/testenv.h"

namespace {

// Clicks the button of the damaged-file box as soon as it shows; records
// the box's text.
void clickInDamagedBox(const QString &button, QString *text) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QLatin1String("damagedDataFileBox")) return;
    timer->stop();
    timer->deleteLater();
    *text = box->text();
    for (QAbstractButton *b : box->buttons())
      if (b->objectName() == button) *text += QLatin1Char('\n') + b->text();
    if (auto *b = box->findChild<QAbstractButton *>(button)) b->click();
  });
  timer->start();
}

qint64 receiptCount() { return QueryValue(QStringLiteral("select count(*) from ss_sale")).toLongLong(); }

}  // namespace

class TestDamagedFile : public QObject {
  Q_OBJECT
 private slots:
  void soundFileStartsWithoutAQuestion() {
    TestAppDir dir;
    FillReceipts(50);
    MessageRecorder rec;
    QVERIFY(CheckDataFileAtStart());
    QVERIFY(rec.messages.isEmpty());
  }

  void damagedFileLeadsToAChoice_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<qint64>("receiptsAfter");  // -1: not checked
    QTest::newRow("restore") << "restoreBackupButton" << true << qint64(2000);
    QTest::newRow("repair") << "repairButton" << true << qint64(-1);
    QTest::newRow("quit") << "quitButton" << false << qint64(-1);
  }
  void damagedFileLeadsToAChoice() {
    QFETCH(QString, button);
    QFETCH(bool, goesOn);
    QFETCH(qint64, receiptsAfter);
    TestAppDir dir;
    FillReceipts(2000);
    QString error;
    QVERIFY2(MakeAutoBackup(QDate::currentDate().addDays(-1), &error), qPrintable(error));
    FillReceipts(20, 5000);  // entered after the backup
    QVERIFY(DamageRootPage(QStringLiteral("ss_sale")));
    QVERIFY(!QuickCheckDataFile(DataFilePath()).isEmpty());

    MessageRecorder rec;
    QString shown;
    clickInDamagedBox(button, &shown);
    QCOMPARE(CheckDataFileAtStart(), goesOn);
    QVERIFY2(shown.contains(QStringLiteral("数据文件已损坏")), qPrintable(shown));
    if (button == QLatin1String("restoreBackupButton"))
      QVERIFY2(shown.contains(QStringLiteral("2000张单据")), qPrintable(shown));
    if (!goesOn) {
      // Nothing was touched: the file is as damaged as before.
      QVERIFY(!QuickCheckDataFile(DataFilePath()).isEmpty());
      return;
    }
    QVERIFY(TheDatabase().IsOpen());
    QCOMPARE(QuickCheckDataFile(DataFilePath()), QString());
    if (receiptsAfter >= 0) QCOMPARE(receiptCount(), receiptsAfter);
    QVERIFY(!rec.messages.isEmpty());  // the operator is told what happened
  }
};

HOTEL_TEST_MAIN(TestDamagedFile)
#include "tst_damagedfile.moc"
