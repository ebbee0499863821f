// The automatic backup at exit: one consistent copy per day.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/sharedm.h"
#include "data/autobackup.h"
#include "support/testenv.h"

namespace {
// Opens a backup file on its own connection and counts the remarks in it.
int remarksIn(const QString &file) {
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backupcheck"));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("pragma integrity_check")) && q.next() && q.value(0).toString() == "ok" &&
          q.exec(QStringLiteral("select count(*) from aa_remark")) && q.next())
        count = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("backupcheck"));
  return count;
}

void addRemark(const QString &name) {
  ExecSql("insert into aa_remark(remarkid,name,namecode)values((select count(*)+1 from aa_remark),?,?)", {name, "X"});
}

QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
}  // namespace

class TestAutoBackup : public QObject {
  Q_OBJECT
 private slots:
  void sameDayKeepsOneFileWithTheLaterCopy() {
    TestAppDir dir;
    const QDate day(2017, 5, 24);
    const QString other = AutoBackupPath(QDate(2017, 5, 23));
    { QFile f(other); QVERIFY(f.open(QIODevice::WriteOnly)); f.write("older backup"); }

    addRemark("a");
    QString error;
    QVERIFY2(MakeAutoBackup(day, &error), qPrintable(error));
    QCOMPARE(remarksIn(AutoBackupPath(day)), 1);
    addRemark("b");
    QVERIFY2(MakeAutoBackup(day, &error), qPrintable(error));
    QCOMPARE(remarksIn(AutoBackupPath(day)), 2);

    QCOMPARE(filesIn(AutoBackupDir()), (QStringList{"2017-05-23_data.bak", "2017-05-24_data.bak"}));
    QFile f(other);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("older backup"));
    QCOMPARE(AutoBackupPath(day), dir.file("自动备份数据/2017-05-24_data.bak"));
  }

  void missingFolderIsCreated() {
    TestAppDir dir;
    QVERIFY(QDir(AutoBackupDir()).removeRecursively());
    QVERIFY(MakeAutoBackup(QDate(2020, 1, 1)));
    QCOMPARE(remarksIn(AutoBackupPath(QDate(2020, 1, 1))), 0);
  }

  void failedBackupKeepsThePreviousFileAndLeavesNoTemporary() {
    TestAppDir dir;
    const QDate day(2017, 5, 24);
    QVERIFY(MakeAutoBackup(day));
    // A folder standing where the file must go makes the rename fail.
    const QString blocked = AutoBackupPath(QDate(2017, 5, 25));
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    QString error;
    QVERIFY(!MakeAutoBackup(QDate(2017, 5, 25), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(filesIn(AutoBackupDir()), QStringList{"2017-05-24_data.bak"});
    QCOMPARE(remarksIn(AutoBackupPath(day)), 0);
  }

  void closedDatabaseIsAFailureNotAnEmptyFile() {
    TestAppDir dir(false);
    QVERIFY(!MakeAutoBackup(QDate(2017, 5, 24)));
    QVERIFY(filesIn(AutoBackupDir()).isEmpty());
  }
};

HOTEL_TEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
