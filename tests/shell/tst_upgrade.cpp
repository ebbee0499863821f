// The upgrade check against a small HTTP server on 127.0.0.1.
#include <QTcpServer>
#include <QTcpSocket>

#include "data/autobackup.h"
#include "shell/ui/mainwindow.h"
#include "shell/upgradecheck.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
// Serves a few fixed information files; anything else is 404.
class FakeHttpServer : public QObject {
 public:
  // Listening on port 0 lets the system choose a free port, which url() reads back through
  // serverPort(). Each connection is answered on its first readyRead, from the path alone.
  FakeHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [s] {
          const QByteArray request = s->readAll();
          // The path is the second space-separated token of the request line. For example, "GET
          // /newer.inf HTTP/1.1" gives "/newer.inf". value(1) yields an empty array when the token
          // is missing, and an empty path falls through to the 404 branch.
          const QByteArray path = request.split(' ').value(1);
          QByteArray body;
          QByteArray status = "200 OK";
          // The newer file uses CRLF line ends and a relative download path, while the
          // same-version file uses LF and an absolute URL. The checker test therefore expects the
          // relative path resolved against the information file's own address.
          if (path == "/newer.inf")
            body = "[Upgrade]\r\nVersion=2\r\nDownload=/down/cltupdate.exe\r\n";
          else if (path == "/same.inf")
            body = "[Upgrade]\nVersion=1\nDownload=http://127.0.0.1/x.exe\n";
          else if (path == "/garbage.inf")
            body = "\x01\x02 this is not an information file";
          else
            status = "404 Not Found", body = "missing";
          // Content-Length together with "Connection: close" tells the client where the body ends.
          // disconnectFromHost() closes the socket only after the written bytes have been sent.
          s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
        // Each accepted socket deletes itself once the peer is gone; server_ stops listening when
        // the FakeHttpServer is destroyed.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QUrl url(const QString &path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }

 private:
  QTcpServer server_;
};

// Runs one check to completion by spinning the event loop until finished fires. The lambda
// captures locals by reference, which holds only because checker dies before this function
// returns. The wait is twice the 5000 passed to start(). The "no answer" text marks a check that
// never reported, which unreachableServerIsANetworkError rules out.
UpgradeInfo check(const QUrl &url) {
  UpgradeChecker checker;
  UpgradeInfo result;
  bool done = false;
  QObject::connect(&checker, &UpgradeChecker::finished, [&](const UpgradeInfo &info) {
    result = info;
    done = true;
  });
  checker.start(url, 5000);
  if (!QTest::qWaitFor([&] { return done; }, 10000)) result.error = QStringLiteral("no answer");
  return result;
}
}  // namespace

class TestUpgrade : public QObject {
  Q_OBJECT
 private slots:
  // Installs a handler that ignores every busy hint, so checks started through MainWindow during
  // the tests show nothing.
  void initTestCase() {
    SetBusyHintHandler([](bool, const QString &) {});
  }

  // Results are stored as int so the column needs no registered enum type; each path maps to one
  // UpgradeResult.
  void checker_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::newRow("newer version") << "/newer.inf" << int(UpgradeResult::UpdateAvailable);
    QTest::newRow("same version") << "/same.inf" << int(UpgradeResult::NoUpdate);
    QTest::newRow("missing file") << "/none.inf" << int(UpgradeResult::InfoMissing);
    QTest::newRow("garbage") << "/garbage.inf" << int(UpgradeResult::InfoInvalid);
  }
  // Each row gets its own server on a fresh port. For an available update, it also checks the
  // version, 2, and the resolved download URL.
  void checker() {
    QFETCH(QString, path);
    QFETCH(int, result);
    FakeHttpServer server;
    const UpgradeInfo info = check(server.url(path));
    QCOMPARE(int(info.result), result);
    if (info.result == UpgradeResult::UpdateAvailable) {
      QCOMPARE(info.version, 2);
      QCOMPARE(info.download, server.url("/down/cltupdate.exe"));
    }
  }

  // The block opens a server only to obtain a free port and closes it on leaving, so nothing
  // listens there and the connection is refused.
  void unreachableServerIsANetworkError() {
    quint16 port;
    {
      QTcpServer s;
      s.listen(QHostAddress::LocalHost, 0);
      port = s.serverPort();
    }
    const UpgradeInfo info = check(QUrl(QStringLiteral("http://127.0.0.1:%1/clt.inf").arg(port)));
    QCOMPARE(int(info.result), int(UpgradeResult::NetworkError));
    // The result must come from the checker itself, not from the fallback in check() after its 10
    // s wait.
    QVERIFY(info.error != QStringLiteral("no answer"));
  }

  // Versions compare as numbers: 10 is newer than 9 even though "10" sorts before "9" as text. A
  // file without the [Upgrade] section is invalid whatever current version is assumed.
  void versionsCompareAsNumbers() {
    QCOMPARE(int(ParseUpgradeInfo("[Upgrade]\nVersion=10\n", 9).result), int(UpgradeResult::UpdateAvailable));
    QCOMPARE(int(ParseUpgradeInfo("[Upgrade]\nVersion=1\n", 10).result), int(UpgradeResult::NoUpdate));
    QCOMPARE(int(ParseUpgradeInfo("[Other]\nVersion=5\n").result), int(UpgradeResult::InfoInvalid));
  }

  void manualCheckReports_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("same version") << "/same.inf" << QStringLiteral("当前已是最新版本，无需升级！");
    QTest::newRow("missing file") << "/none.inf" << QStringLiteral("服务器上没有找到升级信息文件，暂时无法检查升级！");
  }
  // Drives the menu command through MainWindow with upgradeInfoUrl pointed at the fake server. It
  // then waits up to 10 s until exactly the one expected message has been recorded.
  void manualCheckReports() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    TestAppDir dir;
    MessageRecorder rec;
    FakeHttpServer server;
    MainWindow w;
    w.upgradeInfoUrl = [&] { return server.url(path); };
    w.RunCommand(QStringLiteral("在线升级"));
    QTRY_COMPARE_WITH_TIMEOUT(rec.texts(), QStringList{message}, 10000);
    // Once a check was started, closing asks no question.
    rec.clear();
    QVERIFY(w.close());
    QVERIFY(rec.messages.isEmpty());
    // A desk of a server makes no exit backup; the server keeps its own.
    QCOMPARE(QFile::exists(AutoBackupPath(QDate::currentDate())), !TestsOnServer());
  }

  // The message must begin with the 23-character prefix and be longer than 25 characters, so at
  // least three characters of reason follow it. On failure, the actual text is printed.
  void unreachableServerTellsWhy() {
    TestAppDir dir;
    MessageRecorder rec;
    MainWindow w;
    w.upgradeInfoUrl = [] { return QUrl(QStringLiteral("http://127.0.0.1:1/clt.inf")); };
    w.RunCommand(QStringLiteral("在线升级"));
    QTRY_COMPARE_WITH_TIMEOUT(rec.messages.size(), 1, 10000);
    QVERIFY2(rec.last().startsWith(QStringLiteral("无法连接升级服务器，请检查网络后重试！\n原因：")) &&
                 rec.last().size() > 25,
             qPrintable(rec.last()));
    QVERIFY(w.close());
  }

  // openUrl is replaced by a recorder, so nothing is launched. The Yes answer is queued before the
  // command runs, so the yes/no question is answered at once and the resolved download URL is
  // opened.
  void newerVersionOffersTheDownload() {
    TestAppDir dir;
    MessageRecorder rec;
    FakeHttpServer server;
    MainWindow w;
    QList<QUrl> opened;
    w.openUrl = [&](const QUrl &u) {
      opened << u;
      return true;
    };
    w.upgradeInfoUrl = [&] { return server.url("/newer.inf"); };
    rec.answerNext(MsgAnswer::Yes);
    w.RunCommand(QStringLiteral("在线升级"));
    QTRY_COMPARE_WITH_TIMEOUT(rec.texts(), QStringList{QStringLiteral("发现新版本（版本号 2），是否现在下载升级？")},
                              10000);
    QCOMPARE(rec.messages.first().kind, MsgKind::YesNo);
    QCOMPARE(opened, QList<QUrl>{server.url("/down/cltupdate.exe")});
  }

  // config.ini is written and synced before MainWindow is built, so the window reads the
  // auto-update flag and the info address. finished stays -1 until upgradeCheckFinished arrives.
  // No message may appear, neither for the found update nor on close.
  void silentCheckAtShowSaysNothing() {
    TestAppDir dir;
    MessageRecorder rec;
    FakeHttpServer server;
    QSettings ini(dir.file("config.ini"), QSettings::IniFormat);
    ini.setValue("Other/Autoupdate", 1);
    ini.setValue("Other/UpgradeInfoUrl", server.url("/newer.inf").toString());
    ini.sync();
    MainWindow w;
    int finished = -1;
    connect(&w, &MainWindow::upgradeCheckFinished, this, [&](int r) { finished = r; });
    w.show();
    QVERIFY(w.UpgradeStarted());
    QTRY_COMPARE_WITH_TIMEOUT(finished, int(UpgradeResult::UpdateAvailable), 10000);
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(w.close());
    QVERIFY(rec.messages.isEmpty());
  }
};

HOTEL_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
