// The SMS worker under faults, against fake gateways on 127.0.0.1: a data
// file locked while a sent message is marked, stops and restarts in the
// middle of a batch, a stop during a gateway call, and a restored data file.
#include <QElapsedTimer>
#include <QSqlQuery>

#include "admin/dbmaintenance.h"
#include "core/session.h"
#include "sms/fakegateway.h"
#include "sms/smsfixture.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smsqueue.h"
#include "sms/smsworker.h"
#include "support/testenv.h"

namespace {
const QByteArray kSend1 = "/WebAPI/SmsAPI.asmx/SendSmsExt";
const QByteArray kSend2 = "/send/gsend.aspx";

QByteArray sendPath(int webType) { return webType == 0 ? kSend1 : kSend2; }
QByteArray sendOk(int webType) {
  return webType == 0 ? QByteArray("<APIResult><Code>1</Code><Result>ok</Result></APIResult>")
                      : QByteArray("num=1&success=13800138000");
}

QList<qint64> queueMessages(int count, qint64 saleId = 7) {
  QList<qint64> ids;
  Transaction t;
  for (int i = 0; i < count; ++i)
    ids << InsertSmsRow(QStringLiteral("m%1x").arg(i), "13800138000", "", "SJ7", SmsOrigin::ReceiptSaved, saleId);
  t.Commit();
  return ids;
}

// How often the gateway received each message text "m<n>x".
QHash<QByteArray, int> sendsPerMessage(const FakeGateway &gw) {
  QHash<QByteArray, int> n;
  for (const GatewayRequest &r : gw.snapshot()) {
    if (!r.path.startsWith(kSend1) && !r.path.startsWith(kSend2)) continue;
    const int at = r.body.indexOf("=m");
    n[r.body.mid(at + 1, r.body.indexOf('x', at) - at - 1)]++;
  }
  return n;
}

int intValue(const QString &sql) { return QueryValue(sql).toInt(); }
}  // namespace

class TestSmsWorker : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    SetSmsClock([] { return QTime(12, 0); });  // inside the first gateway's hours
  }
  void init() {
    UseSmsAccount();
    CurrentSmsSettings().windowOpen = true;
    CurrentSmsSettings().gatewayTimeoutMs = 5000;
    SmsWorkerThread::PollIntervalMs = 10;
    SmsWorkerThread::BalanceIntervalMs = 50;
    SmsWorkerThread::RetryIntervalMs = 50;
  }
  void cleanup() { StopSmsWorker(); }

  // The gateway takes the message while another connection holds the data
  // file locked; the worker is even stopped and restarted meanwhile. The
  // message goes out once and is marked once when the lock goes.
  void lockedFileWhileMarking_data() {
    QTest::addColumn<int>("webType");
    QTest::newRow("gateway 1") << 0;
    QTest::newRow("gateway 2") << 1;
  }
  void lockedFileWhileMarking() {
    HOTEL_DATA_FILE_ONLY();
    QFETCH(int, webType);
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    const qint64 id = queueMessages(1).first();
    FakeGateway gw;
    gw.answer(sendPath(webType), sendOk(webType));
    UseGateway(webType, gw.base());
    QSqlQuery lock(DbConnection());
    gw.onRequest = [&lock](const GatewayRequest &) { QVERIFY(lock.exec("begin exclusive")); };
    CurrentSmsSettings().gatewayState = 1;
    StartSmsWorker();
    QTRY_COMPARE_WITH_TIMEOUT(gw.count(sendPath(webType)), 1, 10000);
    QTest::qWait(600);  // several polls and write retries while locked
    StopSmsWorker();
    QCOMPARE(intValue(QString("select billstate from sm_sms where smsid=%1").arg(id)), kSmsTaken);
    CurrentSmsSettings().gatewayState = 1;
    StartSmsWorker();
    QTest::qWait(400);
    QCOMPARE(gw.count(sendPath(webType)), 1);
    QVERIFY(lock.exec("commit"));
    QTRY_COMPARE_WITH_TIMEOUT(intValue(QString("select billstate from sm_sms where smsid=%1").arg(id)), 1, 10000);
    QTest::qWait(300);
    StopSmsWorker();
    QCOMPARE(gw.count(sendPath(webType)), 1);
    QCOMPARE(intValue(QString("select sendtimes from sm_sms where smsid=%1").arg(id)), 1);
    QCOMPARE(intValue("select smsqty from ss_sale where saleid=7"), 1);
    QCOMPARE(intValue("select count(*) from xt_log where billcode='SJ7'"), 1);
    lock = QSqlQuery();
  }

  // 200 messages, the worker stopped and started again every few sends:
  // each message reaches the gateway once and is marked sent.
  void restartsInTheMiddleOfABatch_data() { lockedFileWhileMarking_data(); }
  void restartsInTheMiddleOfABatch() {
    QFETCH(int, webType);
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    queueMessages(200);
    FakeGateway gw;
    gw.answer(sendPath(webType), sendOk(webType));
    gw.runOnOwnThread();  // it answers while a stop waits for the worker
    UseGateway(webType, gw.base());
    QElapsedTimer clock;
    clock.start();
    int restarts = 0;
    while (intValue("select count(*) from sm_sms where billstate=1") < 200 && clock.elapsed() < 120000) {
      CurrentSmsSettings().gatewayState = 1;
      StartSmsWorker();
      const int before = gw.count(sendPath(webType));
      QTRY_VERIFY_WITH_TIMEOUT(
          gw.count(sendPath(webType)) >= before + 7 || intValue("select count(*) from sm_sms where "
                                                                "billstate=1") == 200,
          10000);
      StopSmsWorker();
      ++restarts;
    }
    QVERIFY(restarts > 5);
    QCOMPARE(intValue("select count(*) from sm_sms where billstate=1 and sendtimes=1"), 200);
    const QHash<QByteArray, int> sends = sendsPerMessage(gw);
    QCOMPARE(sends.size(), 200);
    for (auto it = sends.cbegin(); it != sends.cend(); ++it) QCOMPARE(it.value(), 1);
    QCOMPARE(intValue("select smsqty from ss_sale where saleid=7"), 200);
    QCOMPARE(intValue("select count(*) from xt_log where billcode='SJ7'"), 200);
  }

  // A stop while the gateway keeps silent returns within two seconds; the
  // message's result is unknown, so it stays taken, and the next worker
  // sends it again: the one repeat a lost answer can cause.
  void stopDuringGatewayCall() {
    TestAppDir dir;
    const qint64 id = queueMessages(2).first();
    FakeGateway gw;
    gw.mode = FakeGateway::Mode::Silent;
    gw.answer(kSend2, sendOk(1));
    UseGateway(1, gw.base());
    CurrentSmsSettings().gatewayState = 1;
    StartSmsWorker();
    QTRY_COMPARE_WITH_TIMEOUT(gw.count(kSend2), 1, 10000);
    QElapsedTimer clock;
    clock.start();
    StopSmsWorker();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!SmsWorkerRunning());
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 0);
    QCOMPARE(intValue(QString("select billstate from sm_sms where smsid=%1").arg(id)), kSmsTaken);
    QCOMPARE(intValue("select count(*) from sm_sms where billstate=0"), 1);  // the other one waits

    gw.mode = FakeGateway::Mode::Answer;
    CurrentSmsSettings().gatewayState = 1;
    StartSmsWorker();
    QTRY_COMPARE_WITH_TIMEOUT(intValue("select count(*) from sm_sms where billstate=1"), 2, 10000);
    QTest::qWait(100);
    StopSmsWorker();
    QCOMPARE(sendsPerMessage(gw).value("m0"), 2);
    QCOMPARE(sendsPerMessage(gw).value("m1"), 1);
  }

  // After a restore the worker sends the queue of the restored file; the
  // message queued only in the replaced file never goes out.
  void restoredFileIsFollowed() {
    HOTEL_DATA_FILE_ONLY();
    TestAppDir dir;
    dir.loginAsAdmin();
    FakeGateway gw;
    gw.answer(kSend2, sendOk(1));
    UseGateway(1, gw.base());
    {
      Transaction t;
      InsertSmsRow("m1x", "13800138000", "", "", SmsOrigin::Other, 0);
      t.Commit();
    }
    const QString backup = dir.file("queued.bak");
    QString error;
    QVERIFY2(BackupDataFile(backup, &error), qPrintable(error));
    ExecSql("delete from sm_sms");
    {
      Transaction t;
      InsertSmsRow("m2x", "13800138000", "", "", SmsOrigin::Other, 0);
      t.Commit();
    }
    CurrentSmsSettings().gatewayState = 0;  // the worker holds the old file open, idle
    StartSmsWorker();
    QTest::qWait(100);
    QString message;
    QCOMPARE(RestoreDataFile(backup, &message), RestoreResult::Restored);
    QVERIFY(SmsWorkerRunning());
    CurrentSmsSettings().gatewayState = 1;
    QTRY_COMPARE_WITH_TIMEOUT(intValue("select billstate from sm_sms where content='m1x'"), 1, 10000);
    QTest::qWait(200);
    StopSmsWorker();
    QCOMPARE(sendsPerMessage(gw).value("m1"), 1);
    QCOMPARE(sendsPerMessage(gw).value("m2"), 0);
    QCOMPARE(gw.count(kSend2), 1);
  }

  // A cleared data file: the worker starts again on the emptied queue.
  void clearedFileIsFollowed() {
    TestAppDir dir;
    dir.loginAsAdmin();
    FakeGateway gw;
    gw.answer(kSend2, sendOk(1));
    UseGateway(1, gw.base());
    queueMessages(1);
    CurrentSmsSettings().gatewayState = 0;
    StartSmsWorker();
    QVERIFY(ClearBusinessData());
    QVERIFY(SmsWorkerRunning());
    queueMessages(1);
    CurrentSmsSettings().gatewayState = 1;
    QTRY_COMPARE_WITH_TIMEOUT(intValue("select count(*) from sm_sms where billstate=1"), 1, 10000);
    StopSmsWorker();
    QCOMPARE(gw.count(kSend2), 1);
  }
};

HOTEL_TEST_MAIN(TestSmsWorker)
#include "tst_smsworker.moc"
