// One copy per user: the lock file keeps a second copy out and is taken over
// when the copy that left it is gone; a second copy asks the first to come to
// the front through the local socket beside the lock.
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/singleinstance.h"
#include "support/testenv.h"

class TestSingleInstance : public QObject {
  Q_OBJECT
 private slots:
  void lockPathIsNamedAfterTheTitle() {
    QTemporaryDir dir;
    QCOMPARE(SingleInstanceLockPath("岚禾测试", dir.path()), dir.path() + "/岚禾测试.lock");
  }

  void secondCopyIsKeptOut() {
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    SingleInstance first(path);
    QCOMPARE(first.TryAcquire(), InstanceLock::Acquired);
    SingleInstance second(path);
    QCOMPARE(second.TryAcquire(), InstanceLock::HeldByOther);
    QVERIFY(!second.IsHeld());
    // An unrelated lock object on the same file fails as well.
    QLockFile other(path);
    QVERIFY(!other.tryLock(0));
  }

  void staleLockOfADeadCopyIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    QByteArray contents;
    {
      SingleInstance crashed(path);
      QCOMPARE(crashed.TryAcquire(), InstanceLock::Acquired);
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      contents = f.readAll();
    }
    // Put the lock back as a copy that died without cleaning up would leave
    // it: same contents, but the recorded process no longer exists.
    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QList<QByteArray> lines = contents.split('\n');
    lines[0] = QByteArray::number(deadPid);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    f.close();

    SingleInstance next(path);
    QCOMPARE(next.TryAcquire(), InstanceLock::Acquired);
  }

  void secondCopyAsksTheFirstToComeForward() {
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    SingleInstance first(path);
    QCOMPARE(first.TryAcquire(), InstanceLock::Acquired);
    QVERIFY(first.Listen());
    QCOMPARE(first.SocketName(), path + ".sock");
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    // Anything but the request is ignored.
    QLocalSocket stranger;
    stranger.connectToServer(first.SocketName());
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write("hello\n");
    QVERIFY(stranger.waitForBytesWritten(2000));
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(raised.count(), 0);

    SingleInstance second(path);
    QCOMPARE(second.TryAcquire(), InstanceLock::HeldByOther);
    QVERIFY(!second.Listen());  // only the holder listens
    QVERIFY(second.SendRaiseRequest());
    QTRY_COMPARE(raised.count(), 1);
  }

  void socketLeftByACrashedCopyIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    QFile leftover(path + ".sock");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance first(path);
    QCOMPARE(first.TryAcquire(), InstanceLock::Acquired);
    QVERIFY(first.Listen());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QVERIFY(SingleInstance(path).SendRaiseRequest());
    QTRY_COMPARE(raised.count(), 1);
  }

  void missingFolderDoesNotCountAsAnotherCopy() {
    QTemporaryDir dir;
    SingleInstance lock(dir.filePath("no/such/folder/app.lock"));
    QCOMPARE(lock.TryAcquire(), InstanceLock::Unavailable);
  }
};

HOTEL_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
