// The help menu: the read-me in the program's own window, and pages and the
// upgrade check that say so when config.ini does not name their address.
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>

#include "core/helpaddresses.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/readmewindow.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
void setConfig(const TestAppDir &dir, const QString &key, const QString &value) {
  QSettings ini(dir.file(QStringLiteral("config.ini")), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Other/") + key, value);
  ini.sync();
}
}  // namespace

class TestHelpMenu : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    SetBusyHintHandler([](bool, const QString &) {});
  }

  void readMeOpensInTheProgramsOwnWindow() {
    TestAppDir dir;
    MessageRecorder rec;
    MainWindow w;
    QList<QUrl> opened;
    w.openUrl = [&](const QUrl &u) {
      opened << u;
      return false;  // as on a desktop without a text viewer
    };
    QFile file(dir.file(QStringLiteral("自述文件.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY(expected.contains(QStringLiteral("自述文件")));

    w.RunCommand(QStringLiteral("自述文件"));
    auto *window = w.findChild<ReadMeWindow *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("自述文件"));
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("ReadMeText"));
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), expected);
    QVERIFY(opened.isEmpty());
    QVERIFY(rec.messages.isEmpty());

    // A second call reuses the window and reads the file again.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArrayLiteral("\xef\xbb\xbf") + QStringLiteral("新的说明\n").toUtf8());
    file.close();
    w.RunCommand(QStringLiteral("自述文件"));
    QCOMPARE(w.findChildren<ReadMeWindow *>().size(), 1);
    QCOMPARE(text->toPlainText(), QStringLiteral("新的说明\n"));

    // GBK text written by an old editor reads the same.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("\xd7\xd4\xca\xf6"));  // 自述 in GBK
    file.close();
    w.RunCommand(QStringLiteral("自述文件"));
    QCOMPARE(text->toPlainText(), QStringLiteral("自述"));
  }

  void missingReadMeIsReported() {
    TestAppDir dir;
    MessageRecorder rec;
    MainWindow w;
    QVERIFY(QFile::remove(dir.file(QStringLiteral("自述文件.txt"))));
    w.RunCommand(QStringLiteral("自述文件"));
    QVERIFY(!w.findChild<ReadMeWindow *>());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().contains(QStringLiteral("找不到文件")));
  }

  void helpPagesComeFromConfig_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::newRow("常见问题") << "常见问题"
                              << "HomePage";
    QTest::newRow("最新功能") << "最新功能"
                              << "HomePage";
    QTest::newRow("官方网站") << "官方网站"
                              << "HomePage";
    QTest::newRow("在线反馈") << "在线反馈"
                              << "FeedbackPage";
  }
  void helpPagesComeFromConfig() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    TestAppDir dir;
    MessageRecorder rec;
    MainWindow w;
    QList<QUrl> opened;
    w.openUrl = [&](const QUrl &u) {
      opened << u;
      return true;
    };
    // As installed: nothing set, nothing opened, and the message names the key.
    w.RunCommand(command);
    QVERIFY(opened.isEmpty());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().contains(key) && rec.last().contains(QStringLiteral("尚未设置")), qPrintable(rec.last()));

    // Not a web address: still not set up.
    setConfig(dir, key, QStringLiteral("www.hotel-help.test"));
    rec.clear();
    w.RunCommand(command);
    QVERIFY(opened.isEmpty());
    QCOMPARE(rec.messages.size(), 1);

    setConfig(dir, key, QStringLiteral("https://help.hotel.test/faq"));
    rec.clear();
    w.RunCommand(command);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://help.hotel.test/faq"))});
  }

  void upgradeWithoutAddressSaysSoAndStartsNothing() {
    TestAppDir dir;
    MessageRecorder rec;
    MainWindow w;
    w.RunCommand(QStringLiteral("在线升级"));
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().contains(QStringLiteral("UpgradeInfoUrl")));
    QVERIFY(!w.UpgradeStarted());

    // The silent check at start with Autoupdate on stays silent too.
    setConfig(dir, QStringLiteral("Autoupdate"), QStringLiteral("1"));
    rec.clear();
    MainWindow silent;
    silent.show();
    QVERIFY(!silent.UpgradeStarted());
    QVERIFY(rec.messages.isEmpty());
    silent.hide();
  }
};

HOTEL_TEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
