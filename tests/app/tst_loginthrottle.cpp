// The delay after wrong passwords, on a clock the test moves by hand.
#include "app/loginthrottle.h"
#include "support/testenv.h"

class TestLoginThrottle : public QObject {
  Q_OBJECT
 private slots:
  // Rows trace the delay: none up to four failures, then 2000 ms at five, doubling with each
  // further failure (six gives 4000, seven 8000, nine 32000); at ten doubling would reach 64000,
  // so the 60000 cap applies, and it still holds at forty.
  void delayGrowsAfterFiveFailures_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<qint64>("waitMs");
    QTest::newRow("none") << 0 << qint64(0);
    QTest::newRow("four") << 4 << qint64(0);
    QTest::newRow("five") << 5 << qint64(2000);
    QTest::newRow("six") << 6 << qint64(4000);
    QTest::newRow("seven") << 7 << qint64(8000);
    QTest::newRow("nine") << 9 << qint64(32000);
    QTest::newRow("ten, capped") << 10 << qint64(60000);
    QTest::newRow("forty, capped") << 40 << qint64(60000);
  }
  void delayGrowsAfterFiveFailures() {
    QFETCH(int, failures);
    QFETCH(qint64, waitMs);
    qint64 now = 1000;
    // The lambda captures now by reference, so adding to now moves the throttle's clock without
    // any sleeping.
    LoginThrottle throttle([&now] { return now; });
    for (int i = 0; i < failures; ++i) throttle.RecordFailure("张三");
    QCOMPARE(throttle.WaitMs("张三"), waitMs);
    QCOMPARE(throttle.WaitMs("李四"), qint64(0));  // counted per name
    // Halfway through, half the wait remains: with 4000 ms, now goes from 1000 to 3000 and 2000 is
    // left; rows with no wait stay at 0 throughout.
    now += waitMs / 2;
    QCOMPARE(throttle.WaitMs("张三"), waitMs - waitMs / 2);
    now += waitMs;
    QCOMPARE(throttle.WaitMs("张三"), qint64(0));
  }

  void successClearsTheName() {
    qint64 now = 0;
    LoginThrottle throttle([&now] { return now; });
    for (int i = 0; i < 6; ++i) throttle.RecordFailure("张三");
    QVERIFY(throttle.WaitMs("张三") > 0);
    now += 4000;
    throttle.RecordSuccess("张三");
    // After a success the next mistakes start from the beginning again.
    for (int i = 0; i < 4; ++i) throttle.RecordFailure("张三");
    QCOMPARE(throttle.WaitMs("张三"), qint64(0));
  }

  void theDelayCountsFromTheLastFailure() {
    qint64 now = 0;
    LoginThrottle throttle([&now] { return now; });
    for (int i = 0; i < 5; ++i) throttle.RecordFailure("张三");
    now += 2000;
    // The five-failure wait of 2000 ms is exactly over, and the sixth failure then starts a fresh
    // 4000 ms from the current time, not from the first failure.
    QCOMPARE(throttle.WaitMs("张三"), qint64(0));
    throttle.RecordFailure("张三");  // the sixth, tried after waiting
    QCOMPARE(throttle.WaitMs("张三"), qint64(4000));
  }
};

HOTEL_TEST_MAIN(TestLoginThrottle)
#include "tst_loginthrottle.moc"
