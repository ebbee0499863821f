// Four front desks save receipts at the same moment on one server database:
// every receipt is stored once with a number of its own and all its lines,
// every new customer gets a code of its own, and no save fails.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/session.h"
#include "data/database.h"
#include "support/pgcluster.h"

class TestConcurrentSaves : public QObject {
  Q_OBJECT

  TestPgCluster cluster_;

 private slots:
  void initTestCase() { HOTEL_START_PG_CLUSTER(cluster_); }

  void desksSavingAtOnceNeverShareANumber() {
    constexpr int kDesks = 4;
    constexpr int kReceipts = 500;
    QString error;
    const DatabaseTarget target = cluster_.CreateDatabase(QStringLiteral("desks"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    std::vector<std::unique_ptr<QProcess>> desks;
    for (int d = 1; d <= kDesks; ++d) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QStringLiteral(RECEIPT_SAVER), {target.host, QString::number(target.port), target.name, target.user,
                                               QString::number(d), QString::number(kReceipts)});
      desks.push_back(std::move(p));
    }
    // All desks open the empty database together (one makes the tables),
    // then start saving at one signal.
    for (auto &p : desks) {
      QVERIFY2(p->waitForReadyRead(60000), "a desk did not connect");
      const QByteArray line = p->readLine().trimmed();
      QVERIFY2(line == "ready", line.constData());
    }
    for (auto &p : desks) p->write("go\n");
    int renumbered = 0;
    for (auto &p : desks) {
      QVERIFY2(p->waitForFinished(800000), "a desk did not finish");
      const QString out = QString::fromUtf8(p->readAllStandardOutput());
      QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(out));
      QVERIFY2(out.contains(QStringLiteral("saved %1 ").arg(kReceipts)), qPrintable(out));
      const QRegularExpressionMatch m = QRegularExpression("renumbered (\\d+)").match(out);
      renumbered += m.captured(1).toInt();
    }
    // Screens showed numbers another desk took first; the saves moved on.
    qInfo("numbers given way to the next free one: %d", renumbered);

    CurrentSession().operatorName = QStringLiteral("测试员");
    QVERIFY2(TheDatabase().OpenServer(target, &error), qPrintable(error));
    const int total = kDesks * kReceipts;
    int linesPerDesk = 0;
    for (int i = 0; i < kReceipts; ++i) linesPerDesk += 1 + i % 3;

    QCOMPARE(QueryValue("select count(*) from ss_sale").toInt(), total);
    QCOMPARE(QueryValue("select count(distinct billcode) from ss_sale").toInt(), total);
    // The numbers run 0001 … 2000 without a gap: each save took the next one.
    QCOMPARE(QueryValue("select max(cast(substr(billcode,11) as bigint)) from ss_sale").toInt(), total);
    QCOMPARE(QueryValue("select count(*) from ss_saledetail").toInt(), kDesks * linesPerDesk);
    QCOMPARE(QueryValue("select count(distinct remark) from ss_saledetail").toInt(), kDesks * linesPerDesk);
    // Every receipt has exactly its own lines.
    QCOMPARE(
        QueryValue("select count(*) from ss_sale s where (select count(*) from ss_saledetail d "
                   "where d.saleid=s.saleid) <> 1 + cast(substring(s.companyname from '([0-9]+)$') as integer) % 3")
            .toInt(),
        0);
    QCOMPARE(QueryValue("select count(*) from ss_saledetail d where not exists "
                        "(select 1 from ss_sale s where s.saleid=d.saleid)")
                 .toInt(),
             0);
    QCOMPARE(QueryValue("select count(*) from ss_sale where factamt <> "
                        "(select sum(amt) from ss_saledetail d where d.saleid=ss_sale.saleid)")
                 .toInt(),
             0);
    // One log row per receipt, with the receipt's key and number.
    QCOMPARE(QueryValue("select count(distinct billid) from xt_log where opcontent='【新增】单据'").toInt(), total);
    QCOMPARE(QueryValue("select count(*) from xt_log l join ss_sale s on s.saleid=l.billid and s.billcode=l.billcode "
                        "where l.opcontent='【新增】单据'")
                 .toInt(),
             total);
    // Each new customer once, with a code of its own.
    QCOMPARE(QueryValue("select count(*) from aa_company").toInt(), total);
    QCOMPARE(QueryValue("select count(distinct tablecode) from aa_company").toInt(), total);
    QCOMPARE(QueryValue("select count(distinct companyid) from aa_company").toInt(), total);
    QCOMPARE(QueryValue("select max(cast(substr(tablecode,3) as bigint)) from aa_company").toInt(), total);
    TheDatabase().Close();
  }
};

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
