// Passwords at rest: Argon2id hashes, the one check for NULL / "" / hash /
// plain text, the upgrade of a data file that still holds plain passwords,
// and a byte search of everything the program wrote for a known password.
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>

#include "admin/loginpassword.h"
#include "app/logintoken.h"
#include "app/userlogin.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "support/testenv.h"

namespace {
// A typed null QString, as a NULL text column reads back, kept apart from the empty string "".
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

int userVersion() { return StoredSchemaVersion(); }

QVariant storedPwd(qint64 staffid) { return QueryValue("select loginpwd from aa_staff where staffid=?", {staffid}); }

// Files under `folder` whose bytes contain `text` (UTF-8 or UTF-16).
QStringList filesContaining(const QString &folder, const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  // This pattern takes the raw QChar array, two bytes per unit in host byte order.
  const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    // Files that cannot be opened are skipped without a report.
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    if (bytes.contains(utf8) || bytes.contains(utf16)) found << f.fileName();
  }
  return found;
}
}  // namespace

class TestPasswords : public QObject {
  Q_OBJECT
 private slots:
  // A stored hash accepts only the exact typed text. Both NULL and "" accept only an empty entry.
  // Plain stored text is refused even when typed exactly, and a hash cut short by 5 characters
  // never matches.
  void hashAndVerify_data() {
    QTest::addColumn<QVariant>("stored");  // what loginpwd holds
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QString hash = HashPassword("abc");
    const QString other = HashPassword("密码'\"; --");
    QTest::newRow("hash, right") << QVariant(hash) << "abc" << true;
    QTest::newRow("hash, wrong") << QVariant(hash) << "abd" << false;
    QTest::newRow("hash, empty") << QVariant(hash) << "" << false;
    QTest::newRow("hash, case") << QVariant(hash) << "ABC" << false;
    // Typing the stored hash fails, because the hash is checked, not compared as text.
    QTest::newRow("hash, the hash itself") << QVariant(hash) << hash << false;
    QTest::newRow("chinese and quotes") << QVariant(other) << "密码'\"; --" << true;
    QTest::newRow("null, empty") << kNull << "" << true;
    QTest::newRow("null, text") << kNull << "anything" << false;
    QTest::newRow("empty, empty") << QVariant("") << "" << true;
    QTest::newRow("empty, text") << QVariant("") << "x" << false;
    QTest::newRow("plain text is never accepted") << QVariant("abc") << "abc" << false;
    QTest::newRow("damaged hash") << QVariant(hash.left(hash.size() - 5)) << "abc" << false;
  }
  void hashAndVerify() {
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(PasswordMatches(stored, typed), accepted);
  }

  void hashesAreSaltedArgon2id() {
    const QString a = HashPassword("same");
    const QString b = HashPassword("same");
    QVERIFY(a.startsWith("$argon2id$"));
    // Two hashes of the same text must differ.
    QVERIFY(a != b);  // a salt of its own each time
    QVERIFY(IsPasswordHash(a));
    QVERIFY(!IsPasswordHash("same"));
    QVERIFY(!IsPasswordHash("$argon2id$nonsense"));
    // An empty password stays empty text, which matches the "empty, empty" row.
    QCOMPARE(HashPassword(""), QString(""));
  }

  void plainPasswordsAreHashedWhenTheFileIsOpened() {
    TestAppDir dir;
    // A file as an earlier version left it: plain passwords, remembered
    // password in plain text, version 1.
    const QList<QPair<QString, QVariant>> staff = {
        {"张三", "Pw-abc123"}, {"O'Brien", "Pw-it's"}, {"空", ""}, {"无", kNull}, {"长", QString(50, 'x')}};
    for (int i = 0; i < staff.size(); ++i)
      ExecSql("insert into aa_staff(staffid,name,type,loginflag,loginpwd)values(?,?,'收款人',-1,?)",
              {10 + i, staff[i].first, staff[i].second});
    ExecSql("update xt_userloginpwd set name='张三',pwd='Pw-abc123'");
    // Version 1 makes the reopen run the upgrade.
    SetStoredSchemaVersion(1);

    QString error;
    QVERIFY2(ReopenTestStore(&error), qPrintable(error));
    QCOMPARE(userVersion(), kSchemaVersion);
    for (int i = 0; i < staff.size(); ++i) {
      const QVariant now = storedPwd(10 + i);
      const QString plain = staff[i].second.toString();
      // Empty and NULL passwords keep their form, so "" stays "" and NULL stays NULL.
      if (plain.isEmpty()) {
        QCOMPARE(now.isNull(), staff[i].second.isNull());  // no password stays no password
        QCOMPARE(now.toString(), QString());
      } else {
        QVERIFY(IsPasswordHash(now.toString()));
        QVERIFY(!now.toString().contains(plain));
      }
      // Everyone still logs in with the old password, and only with it.
      QVERIFY2(CheckLogin(staff[i].first, plain).has_value(), qPrintable(staff[i].first));
      QVERIFY(!CheckLogin(staff[i].first, plain + "x").has_value());
    }
    QCOMPARE(QueryValue("select count(*) from aa_staff where loginpwd in ('Pw-abc123','Pw-it''s')").toInt(), 0);
    QCOMPARE(QueryValue("select name from xt_userloginpwd").toString(), QString("张三"));
    // The remembered password text is cleared while the remembered name stays.
    QCOMPARE(QueryValue("select pwd from xt_userloginpwd").toString(), QString(""));
    // Only the three non-empty passwords are hashed (the two plain ones and the 50 x's), so the
    // log reports 3.
    QVERIFY(QueryValue("select opcontent from xt_log order by logid desc").toString().contains("3 个登陆密码"));

    // Opening again changes nothing: the hashes are recognised.
    const QVariant before = storedPwd(10);
    QVERIFY(ReopenTestStore(&error));
    QCOMPARE(storedPwd(10), before);
    // The store is closed before the scan so the bytes on disk are final.
    TheDatabase().Close();

    // Not a byte of the old passwords is left in the file.
    QCOMPARE(filesContaining(dir.path(), "Pw-abc123"), QStringList());
    QCOMPARE(filesContaining(dir.path(), "Pw-it's"), QStringList());
    QVERIFY(ReopenTestStore(&error));
  }

  void plainPasswordInACurrentFileIsHashedToo() {
    TestAppDir dir;
    // A plain password in a file already at the current version is also hashed on opening, so
    // hashing does not depend on the stored version.
    ExecSql("insert into aa_staff(staffid,name,type,loginflag,loginpwd)values(5,'手改','收款人',-1,'typed')");
    QVERIFY(ReopenTestStore(nullptr));
    QVERIFY(IsPasswordHash(storedPwd(5).toString()));
    QVERIFY(CheckLogin("手改", "typed"));
  }

  void newerFileIsRefused() {
    TestAppDir dir;
    SetStoredSchemaVersion(kSchemaVersion + 1);
    QString error;
    QVERIFY(!ReopenTestStore(&error));
    // A file from a newer version is refused, and the error says why.
    QVERIFY(error.contains("版本高于本程序"));
    TheDatabase().Close();
  }

  void knownPasswordIsFoundNowhereAfterLoginChangeAndRemember() {
    HOTEL_DATA_FILE_ONLY();
    TestAppDir dir;
    const QString first = "Zq7-first-Pw";
    const QString second = "Nw8-second-Pw";
    ExecSql("insert into aa_staff(staffid,name,type,loginflag,loginpwd)values(7,'前台','收款人',-1,'')");
    CurrentSession().operatorName = "前台";
    // The password goes from empty to first and then to second, with the login remembered after
    // each change and backups made at the end. Neither password may appear in any file under the
    // folder.
    QCOMPARE(ChangeLoginPassword("前台", "", first, first), PasswordChange::Changed);
    QVERIFY(CheckLogin("前台", first));
    WriteRememberedLogin(true, "前台");
    QCOMPARE(ChangeLoginPassword("前台", first, second, second), PasswordChange::Changed);
    QVERIFY(CheckLogin("前台", second));
    WriteRememberedLogin(true, "前台");
    QVERIFY(CheckRememberedLogin("前台"));
    QVERIFY(MakeAutoBackup(QDate::currentDate()));
    QVERIFY(BackupDatabaseTo(dir.file("mine.bak")));
    // The login token file must exist, so the scan covers it.
    QVERIFY(QFile::exists(LoginTokenPath(DataFilePath())));
    TheDatabase().Close();
    // The program folder holds the data file, its backups and (in tests) the
    // user's token folder.
    QCOMPARE(filesContaining(dir.path(), first), QStringList());
    QCOMPARE(filesContaining(dir.path(), second), QStringList());
    QVERIFY(TheDatabase().Open(DataFilePath(), nullptr));
  }
};

HOTEL_TEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
