// "数据库连接": the [Database] section of config.ini shown and saved whole,
// "测试连接" against a throw-away server with a right and a wrong password,
// settings of an unreachable server saved only when the operator insists.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "admin/ui/databaseconnectiondialog.h"
#include "data/dbtarget.h"
#include "data/ownerfiles.h"
#include "support/controlnamed.h"
#include "support/pgcluster.h"
#include "support/testenv.h"

namespace {
// Checks the database connection dialog against a config.ini it reads and writes, and against a
// PostgreSQL cluster started once for the suite with one password role. fillServer types the
// cluster's address and that role into the dialog; each test then presses the test or save button
// and reads back both the recorded messages and the file. Testing a connection leaves the file
// untouched, and saving keeps the sections the dialog does not show. An unreachable server is
// saved only after a Yes to the question that follows the failed connection.
const char *const kRole = "desk";
const char *const kPassword = "Secret17";

// Truncates so the file holds exactly the given text; a failed open records a failure and ends
// this helper before writing.
void writeIni(const QString &path, const QByteArray &text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// A missing file reads as empty bytes, so comparing before and after also proves no file was
// created where none existed.
QByteArray readIni(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setText(QWidget *dialog, const char *edit, const QString &text) {
  ControlNamed<QLineEdit>(dialog, edit)->setText(text);
}

void click(QWidget *dialog, const char *button) {
  QTest::mouseClick(ControlNamed<QPushButton>(dialog, button), Qt::LeftButton);
}
}  // namespace

class TestDatabaseConnection : public QObject {
  Q_OBJECT
  TestPgCluster cluster_;

  // Fills the dialog with the cluster's address and the password role.
  void fillServer(QWidget *dialog, const QString &password) {
    // Index 1 is the server driver, the same index the first test reads for Driver=postgresql.
    ControlNamed<QComboBox>(dialog, "driverBox")->setCurrentIndex(1);
    setText(dialog, "hostEdit", "127.0.0.1");
    ControlNamed<QSpinBox>(dialog, "portBox")->setValue(cluster_.port());
    setText(dialog, "nameEdit", "postgres");
    setText(dialog, "userEdit", kRole);
    setText(dialog, "passwordEdit", password);
    auto *ssl = ControlNamed<QComboBox>(dialog, "sslModeBox");
    // Chosen by its text rather than by index, so the order of the SSL modes in the box does not
    // matter.
    ssl->setCurrentIndex(ssl->findText("disable"));
  }

 private slots:
  void initTestCase() {
    // The dialog brings its own server; one pass of the suite is enough.
    if (TestsOnServer()) QSKIP("runs in the data-file pass with a cluster of its own");
    // The cluster must be running before any test reads its port; the role gets the password the
    // right-password row supplies.
    HOTEL_START_PG_CLUSTER(cluster_);
    QString error;
    QVERIFY2(cluster_.AddPasswordRole(kRole, kPassword, &error), qPrintable(error));
  }

  void showsTheSectionAndSavesItWithTheRestOfTheFile() {
    TestAppDir dir(false);
    const QString ini = dir.file("config.ini");
    // An [Other] section comes before [Database], so a save must keep a section the dialog never
    // shows.
    writeIni(ini,
             "[Other]\nHomePage=http://example.com/\n\n[Database]\nDriver=postgresql\nHost=db.local\nPort=6543\n"
             "Name=hotel\nUser=frontdesk\nSslMode=require\n");
    MessageRecorder rec;
    DatabaseConnectionDialog dlg(ini);
    dlg.show();
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "driverBox")->currentIndex(), 1);
    QCOMPARE(ControlNamed<QLineEdit>(&dlg, "hostEdit")->text(), QString("db.local"));
    QCOMPARE(ControlNamed<QSpinBox>(&dlg, "portBox")->value(), 6543);
    QCOMPARE(ControlNamed<QLineEdit>(&dlg, "nameEdit")->text(), QString("hotel"));
    QCOMPARE(ControlNamed<QLineEdit>(&dlg, "userEdit")->text(), QString("frontdesk"));
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "sslModeBox")->currentText(), QString("require"));
    QVERIFY(ControlNamed<QLineEdit>(&dlg, "hostEdit")->isEnabled());

    // Back to the data file: the server fields rest, the file says sqlite.
    ControlNamed<QComboBox>(&dlg, "driverBox")->setCurrentIndex(0);
    // With the data-file driver the server fields and the test button are disabled.
    QVERIFY(!ControlNamed<QLineEdit>(&dlg, "hostEdit")->isEnabled());
    QVERIFY(!ControlNamed<QPushButton>(&dlg, "testButton")->isEnabled());
    click(&dlg, "saveButton");
    QCOMPARE(rec.texts(), QStringList{"数据库连接已保存，重新启动程序后生效。"});
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QString error;
    // The saved file now names a data-file target, and reading it reports no error.
    QVERIFY(!ReadDatabaseTarget(ini, &error).isServer());
    QVERIFY(error.isEmpty());
    // The unrelated key survives the save unchanged.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("Other/HomePage").toString(), QString("http://example.com/"));
    // Hidden files are listed too, and only config.ini remains, so saving leaves no temporary or
    // backup copy beside it.
    QCOMPARE(QDir(dir.path()).entryList({"config.ini*"}, QDir::Files | QDir::Hidden), QStringList{"config.ini"});
  }

  void testConnectionReportsTheServersAnswer_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QString>("says");
    // The right password must connect and the reply must mention PostgreSQL; a wrong one must fail
    // with the server's password-authentication text.
    QTest::newRow("right password") << kPassword << true << "PostgreSQL";
    QTest::newRow("wrong password") << "Secret18" << false << "password authentication failed";
  }
  void testConnectionReportsTheServersAnswer() {
    QFETCH(QString, password);
    QFETCH(bool, connects);
    QFETCH(QString, says);
    TestAppDir dir(false);
    const QString ini = dir.file("config.ini");
    const QByteArray before = readIni(ini);
    MessageRecorder rec;
    DatabaseConnectionDialog dlg(ini);
    dlg.show();
    fillServer(&dlg, password);
    click(&dlg, "testButton");
    // Exactly one message: Info on success, Error on failure, each starting with its fixed prefix.
    QCOMPARE(rec.messages.size(), 1);
    const RecordedMessage answer = rec.messages.first();
    QCOMPARE(answer.kind, connects ? MsgKind::Info : MsgKind::Error);
    QVERIFY2(answer.text.startsWith(connects ? "连接成功！" : "连接失败！"), qPrintable(answer.text));
    QVERIFY2(answer.text.contains(says), qPrintable(answer.text));
    // Trying changes nothing on disk, and the dialog stays.
    QCOMPARE(readIni(ini), before);
    QVERIFY(dlg.isVisible());
  }

  void unreachableServerIsSavedOnlyWhenConfirmed() {
    TestAppDir dir(false);
    const QString ini = dir.file("config.ini");
    const QByteArray before = readIni(ini);
    MessageRecorder rec;
    DatabaseConnectionDialog dlg(ini);
    dlg.show();
    fillServer(&dlg, kPassword);
    ControlNamed<QSpinBox>(&dlg, "portBox")->setValue(1);  // nobody listens there
    // The first question is answered No, which must leave the file byte for byte as it was and the
    // dialog open.
    rec.answerNext(MsgAnswer::No);
    click(&dlg, "saveButton");
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.messages[0].kind, MsgKind::YesNo);
    QVERIFY2(rec.messages[0].text.startsWith("无法连接服务器："), qPrintable(rec.messages[0].text));
    QVERIFY(rec.messages[0].text.endsWith("仍要保存吗？"));
    QCOMPARE(readIni(ini), before);
    QVERIFY(dlg.isVisible());

    rec.clear();
    // With no answer queued this time, the same question is accepted and the last message is the
    // saved notice.
    click(&dlg, "saveButton");  // answered Yes
    QCOMPARE(rec.texts().last(), QString("数据库连接已保存，重新启动程序后生效。"));
    // Every field typed into the dialog, password included, comes back from the file.
    const DatabaseTarget saved = ReadDatabaseTarget(ini);
    QVERIFY(saved.isServer());
    QCOMPARE(saved.host, QString("127.0.0.1"));
    QCOMPARE(saved.port, 1);
    QCOMPARE(saved.name, QString("postgres"));
    QCOMPARE(saved.user, QString(kRole));
    QCOMPARE(saved.password, QString(kPassword));
    QCOMPARE(saved.sslMode, QString("disable"));
    // A password in the file is for this desk's user alone.
    QCOMPARE(ModeText(ini), QString("600"));
  }

  void incompleteSettingsAreRefused() {
    TestAppDir dir(false);
    const QString ini = dir.file("config.ini");
    const QByteArray before = readIni(ini);
    MessageRecorder rec;
    DatabaseConnectionDialog dlg(ini);
    dlg.show();
    fillServer(&dlg, kPassword);
    // Only the database name is empty; both the test and the save button must refuse with the same
    // request and write nothing.
    setText(&dlg, "nameEdit", "");
    click(&dlg, "testButton");
    click(&dlg, "saveButton");
    QCOMPARE(rec.texts(), QStringList({"请填写数据库名（或服务名）！", "请填写数据库名（或服务名）！"}));
    QCOMPARE(readIni(ini), before);
    QVERIFY(dlg.isVisible());
  }
};

HOTEL_TEST_MAIN(TestDatabaseConnection)
#include "tst_databaseconnection.moc"
