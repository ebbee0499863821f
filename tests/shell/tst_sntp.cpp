// Time synchronisation against a fake SNTP server on 127.0.0.1, with a fake
// clock setter: the real clock is never touched.
#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include "shell/sntpclient.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
// Seconds from the NTP epoch, 1900-01-01, to the Unix epoch, 1970-01-01.
constexpr qint64 kNtpToUnix = 2208988800LL;
constexpr qint64 kAhead = 3600 * 1000;  // the fake server runs one hour ahead

// Writes a 64-bit NTP timestamp in big-endian order: whole seconds since 1900, then the fraction
// of a second in units of 2^-32. For example, 500 ms gives (500 << 32) / 1000 = 2^31, half a
// second.
void putTime(QByteArray &packet, int at, qint64 ms) {
  auto *p = reinterpret_cast<uchar *>(packet.data()) + at;
  qToBigEndian<quint32>(quint32(ms / 1000 + kNtpToUnix), p);
  qToBigEndian<quint32>(quint32((quint64(ms % 1000) << 32) / 1000), p + 4);
}

// Answers each request in the manner asked for.
class FakeSntpServer : public QObject {
 public:
  // Good answers correctly. Each of the other modes breaks exactly one thing the client must
  // check.
  enum Mode { Good, Silent, Short, ClientMode, WrongOriginate, Unsynchronised };
  explicit FakeSntpServer(Mode mode) : mode_(mode) {
    // Binding to port 0 lets the system pick a free port, which port() then reports.
    socket_.bind(QHostAddress::LocalHost, 0);
    connect(&socket_, &QUdpSocket::readyRead, this, [this] {
      while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram request = socket_.receiveDatagram();
        // Silent reads each request and drops it, so the client must run into its timeout.
        if (mode_ == Silent) continue;
        socket_.writeDatagram(answer(request.data()), request.senderAddress(), request.senderPort());
      }
    });
  }
  quint16 port() const { return socket_.localPort(); }

 private:
  QByteArray answer(const QByteArray &request) const {
    // 17 bytes, shorter than the 48-byte packet the client expects.
    if (mode_ == Short) return QByteArray("not a time answer");
    QByteArray a(48, '\0');
    // First byte: leap indicator 0 in bits 6–7, version 4 in bits 3–5, and mode 4 (server), or 3
    // (client) for ClientMode.
    a[0] = char((0 << 6) | (4 << 3) | (mode_ == ClientMode ? 3 : 4));
    // Byte 1 is the stratum. Unsynchronised sends 0, the others 2.
    a[1] = char(mode_ == Unsynchronised ? 0 : 2);
    // Copies the request's transmit timestamp (bytes 40–47) into the originate field (bytes
    // 24–31). This echo is what ties an answer to its request. WrongOriginate leaves the field
    // zeroed.
    if (mode_ != WrongOriginate && request.size() >= 48) a.replace(24, 8, request.mid(40, 8));
    const qint64 now = QDateTime::currentMSecsSinceEpoch() + kAhead;
    // Reference (16), receive (32) and transmit (40) timestamps all carry the same time, one hour
    // ahead.
    putTime(a, 16, now);
    putTime(a, 32, now);
    putTime(a, 40, now);
    return a;
  }
  Mode mode_;
  QUdpSocket socket_;
};

SntpServer local(const FakeSntpServer &fake) {
  SntpServer s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = fake.port();
  // A 1.5 s timeout keeps the silent and refused cases short.
  s.timeoutMs = 1500;
  return s;
}
}  // namespace

class TestSntp : public QObject {
  Q_OBJECT
 private slots:
  void sync_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("setterAgrees");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("setterCalled");
    QTest::newRow("answer sets the clock") << int(FakeSntpServer::Good) << true << true << true;
    QTest::newRow("setter refuses") << int(FakeSntpServer::Good) << false << false << true;
    QTest::newRow("no answer") << int(FakeSntpServer::Silent) << true << false << false;
    QTest::newRow("garbage") << int(FakeSntpServer::Short) << true << false << false;
    QTest::newRow("not a server answer") << int(FakeSntpServer::ClientMode) << true << false << false;
    QTest::newRow("answer to another request") << int(FakeSntpServer::WrongOriginate) << true << false << false;
    QTest::newRow("unsynchronised server") << int(FakeSntpServer::Unsynchronised) << true << false << false;
  }
  void sync() {
    QFETCH(int, mode);
    QFETCH(bool, setterAgrees);
    QFETCH(bool, synced);
    QFETCH(bool, setterCalled);
    FakeSntpServer fake(static_cast<FakeSntpServer::Mode>(mode));
    qint64 setTo = 0;
    bool called = false;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QString error;
    const bool ok = SyncStandardTime(
        local(fake),
        [&](qint64 ms) {
          called = true;
          setTo = ms;
          return setterAgrees;
        },
        &error);
    QCOMPARE(ok, synced);
    QCOMPARE(called, setterCalled);
    // An error text must appear exactly when the sync fails, and be absent when it succeeds.
    QCOMPARE(error.isEmpty(), synced);
    if (called) {
      // The clock is put one hour ahead of the local time (within a minute).
      QVERIFY(qAbs(setTo - before - kAhead) < 60000);
    }
  }

  void refusedConnectionFails() {
    // Nobody listens on this port once the socket is gone.
    quint16 port;
    {
      QUdpSocket s;
      s.bind(QHostAddress::LocalHost, 0);
      port = s.localPort();
    }
    SntpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.timeoutMs = 1500;
    bool called = false;
    // The assignment both records the call and returns true to the client.
    QVERIFY(!SyncStandardTime(server, [&](qint64) { return called = true; }));
    QVERIFY(!called);
  }

  void serverComesFromConfig() {
    TestAppDir dir;
    // With no config entries, the default server and port 123 are used.
    QCOMPARE(SntpServerFromConfig().host, QStringLiteral("ntp.aliyun.com"));
    QCOMPARE(SntpServerFromConfig().port, quint16(123));
    QSettings ini(dir.file("config.ini"), QSettings::IniFormat);
    ini.setValue("Other/TimeServer", "time.example.org");
    ini.setValue("Other/TimeServerPort", "1123");
    // A non-numeric timeout must fall back to 10000 ms, while the host and port entries are taken
    // as written.
    ini.setValue("Other/TimeServerTimeout", "abc");
    ini.sync();
    const SntpServer s = SntpServerFromConfig();
    QCOMPARE(s.host, QStringLiteral("time.example.org"));
    QCOMPARE(s.port, quint16(1123));
    QCOMPARE(s.timeoutMs, 10000);
  }

  void commandReportsTheOutcome_data() {
    QTest::addColumn<bool>("setterAgrees");
    QTest::addColumn<QString>("message");
    QTest::newRow("set") << true << QStringLiteral("同步成功！");
    QTest::newRow("refused") << false << QStringLiteral("同步失败！\n原因：无法设置系统时间（需要管理员权限）");
  }
  void commandReportsTheOutcome() {
    QFETCH(bool, setterAgrees);
    QFETCH(QString, message);
    TestAppDir dir;
    MessageRecorder rec;
    SetBusyHintHandler([](bool, const QString &) {});
    FakeSntpServer fake(FakeSntpServer::Good);
    MainWindow w;
    // The window's server and clock-setter hooks are replaced, so the command talks only to the
    // fake server and never sets the real clock.
    w.timeServer = [&fake] { return local(fake); };
    w.clockSetter = [setterAgrees](qint64) { return setterAgrees; };
    w.RunCommand(QStringLiteral("同步标准时间"));
    // The window must report exactly one message, the success text or the admin-rights failure
    // text, depending on the setter's answer.
    QCOMPARE(rec.texts(), QStringList{message});
  }
};

HOTEL_TEST_MAIN(TestSntp)
#include "tst_sntp.moc"
