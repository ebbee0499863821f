// Three front desks run their SMS workers on one server database: each
// queued message is sent by exactly one of them, once, and its sent state,
// the receipt's count and the log line are written once.
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <memory>
#include <vector>

#include "core/session.h"
#include "data/database.h"
#include "sms/fakegateway.h"
#include "sms/smsmessage.h"
#include "sms/smsqueue.h"
#include "support/pgcluster.h"

namespace {
const QByteArray kSendPath = "/send/gsend.aspx";
}

class TestSmsSenders : public QObject {
  Q_OBJECT

  TestPgCluster cluster_;

  std::unique_ptr<QProcess> startDesk(const DatabaseTarget &target, const QString &gateway) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(SMS_SENDER),
             {target.host, QString::number(target.port), target.name, target.user, gateway});
    return p;
  }

 private slots:
  void initTestCase() { HOTEL_START_PG_CLUSTER(cluster_); }

  void eachMessageGoesOutOnce() {
    constexpr int kMessages = 300;
    QString error;
    const DatabaseTarget target = cluster_.CreateDatabase(QStringLiteral("sms"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    CurrentSession().operatorName = QStringLiteral("测试员");
    QVERIFY2(TheDatabase().OpenServer(target, &error), qPrintable(error));
    ExecSql("insert into ss_sale(saleid,billdate,billcode,factamt)values(7,'2026-12-01','SJ7',100)");
    {
      Transaction t;
      for (int i = 0; i < kMessages; ++i)
        InsertSmsRow(QStringLiteral("m%1x").arg(i), "13800138000", "", "SJ7", SmsOrigin::ReceiptSaved, 7);
      QVERIFY(t.Commit());
    }

    FakeGateway gw;
    gw.answer(kSendPath, "num=1&success=13800138000");
    // The tenth send stays unanswered for a while: the first desk holds that
    // message taken while the other desks start.
    std::atomic<int> seen{0};
    gw.onRequest = [&seen](const GatewayRequest &) {
      if (++seen == 10) QThread::msleep(1500);
    };
    gw.runOnOwnThread();

    std::vector<std::unique_ptr<QProcess>> desks;
    for (int d = 0; d < 3; ++d) desks.push_back(startDesk(target, gw.base()));
    for (auto &p : desks) {
      QVERIFY2(p->waitForReadyRead(60000), "a desk did not connect");
      QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
    }
    // The first desk is sending when the others start: their start must not
    // put its taken message back into the queue.
    auto go = [](QProcess &desk) {
      desk.write("go\n");
      QVERIFY(desk.waitForBytesWritten(10000));
    };
    go(*desks[0]);
    QTRY_VERIFY_WITH_TIMEOUT(gw.count(kSendPath) >= 10, 30000);
    go(*desks[1]);
    go(*desks[2]);
    for (auto &p : desks) {
      QVERIFY2(p->waitForFinished(180000), "a desk did not finish");
      const QByteArray out = p->readAllStandardOutput();
      QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, out.constData());
    }

    QHash<QByteArray, int> sends;
    for (const GatewayRequest &r : gw.snapshot()) {
      if (!r.path.startsWith(kSendPath)) continue;
      const int at = r.body.indexOf("=m");
      sends[r.body.mid(at + 1, r.body.indexOf('x', at) - at - 1)]++;
    }
    QCOMPARE(sends.size(), kMessages);
    for (auto it = sends.cbegin(); it != sends.cend(); ++it) QVERIFY2(it.value() == 1, it.key().constData());
    QCOMPARE(QueryValue("select count(*) from sm_sms where billstate=1 and sendtimes=1").toInt(), kMessages);
    QCOMPARE(QueryValue("select smsqty from ss_sale where saleid=7").toInt(), kMessages);
    QCOMPARE(QueryValue("select count(distinct logid) from xt_log where opcontent=?", {SmsLogText(1)}).toInt(),
             kMessages);
    TheDatabase().Close();
  }
};

QTEST_GUILESS_MAIN(TestSmsSenders)
#include "tst_smssenders.moc"
