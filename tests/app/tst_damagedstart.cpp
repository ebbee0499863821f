// A data file with a damaged page is found at start: the operator is told
// and chooses between repairing it and quitting.
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "app/ui/startup.h"
#include "core/session.h"
#include "data/sharedm.h"
#include "support/pagedamage.h"
#include "support/testenv.h"

namespace {

// A data file whose middle leaf page of receipts is overwritten.
void makeDamagedDataFile() {
  {
    // All 300 receipts are committed in one transaction.
    Transaction t;
    // Reserves 300 consecutive keys; first is the lowest.
    const qint64 first = NextKeys("ss_sale", 300);
    for (int i = 0; i < 300; ++i)
      RunSql("insert into ss_sale(saleid,billcode,remark)values(?,?,?)",
             {first + i, QString("R-%1").arg(i), QString("SALE%1#").arg(first + i) + QString(900, 'x')});
    QVERIFY(t.Commit());
  }
  // The connection is closed before the file's bytes are edited.
  ShareDM1().Close();
  SqlitePages pages(DataFilePath());
  const auto onPage = pages.markers("SALE");
  // More than ten marked pages make the middle entry a page among receipts, not the first or last
  // one.
  QVERIFY(onPage.size() > 10);
  // std::next walks to the middle entry of the page map, and its key is the page that gets
  // overwritten.
  QVERIFY(OverwritePage(DataFilePath(), pages.pageSize, std::next(onPage.cbegin(), onPage.size() / 2).key()));
}

// Cancels the login window as soon as it shows.
class LoginCanceller {
 public:
  LoginCanceller() {
    // Polls every 20 ms for any modal window, records its title and clicks BitBtn2.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        seen << modal->windowTitle();
        QTest::mouseClick(modal->findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
      }
    });
    timer_.start(20);
  }
  QStringList seen;

 private:
  QTimer timer_;
};

}  // namespace

class TestDamagedStart : public QObject {
  Q_OBJECT
 private slots:
  // Each run starts logged out.
  void init() { CurrentSession().loggedIn = false; }

  void damagedFileOffersRepairOrQuit_data() {
    QTest::addColumn<bool>("repair");
    QTest::newRow("quit") << false;
    QTest::newRow("repair") << true;
  }
  void damagedFileOffersRepairOrQuit() {
    QFETCH(bool, repair);
    TestAppDir dir;
    makeDamagedDataFile();
    MessageRecorder rec;
    // The answer goes to the first Yes/No question, which is the damaged-file prompt.
    rec.answerNext(repair ? MsgAnswer::Yes : MsgAnswer::No);
    LoginCanceller login;
    const int code = RunProgram(*qApp, {dir.path(), dir.path(), false});
    QVERIFY(!rec.messages.isEmpty());
    QCOMPARE(rec.messages.first().kind, MsgKind::YesNo);
    QVERIFY2(rec.messages.first().text.startsWith("数据文件已损坏"), qPrintable(rec.messages.first().text));
    // A backup kept before repairing carries this name suffix, so none may exist when the operator
    // quits.
    const QStringList kept = QDir(dir.file("自动备份数据")).entryList({"*修复前.bak"});
    if (!repair) {
      // Quitting returns 1 after just the one question, with no login shown and the database left
      // closed.
      QCOMPARE(code, 1);
      QCOMPARE(rec.messages.size(), 1);
      QVERIFY(login.seen.isEmpty());
      QVERIFY(kept.isEmpty());
      QVERIFY(!ShareDM1().IsOpen());
      return;
    }
    // Repaired, then on to the login as usual.
    QCOMPARE(code, 0);
    QCOMPARE(rec.messages.size(), 2);
    QVERIFY2(rec.messages.at(1).text.startsWith("修复成功！"), qPrintable(rec.messages.at(1).text));
    QCOMPARE(login.seen, QStringList{"系统登陆"});
    QCOMPARE(kept.size(), 1);
    // After the repair the file passes SQLite's quick_check.
    QCOMPARE(QueryValue("pragma quick_check").toString(), QString("ok"));
    // Closed so the next test starts without this file open.
    ShareDM1().Close();
  }

  void soundFileStartsWithoutQuestion() {
    TestAppDir dir;
    ShareDM1().Close();
    MessageRecorder rec;
    LoginCanceller login;
    QCOMPARE(RunProgram(*qApp, {dir.path(), dir.path(), false}), 0);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(login.seen, QStringList{"系统登陆"});
    ShareDM1().Close();
  }
};

HOTEL_TEST_MAIN(TestDamagedStart)
#include "tst_damagedstart.moc"
