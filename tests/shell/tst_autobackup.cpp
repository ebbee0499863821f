// The automatic backup at exit: one verified copy per day, a rotation of
// older days, nothing torn by a killed run, and a window that keeps working
// while a backup runs.
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>

#include "core/session.h"
#include "data/autobackup.h"
#include "data/backuprotation.h"
#include "data/database.h"
#include "support/testenv.h"
#include "widgets/backupprogress.h"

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

// Makes the open data file big enough that a backup takes a while.
void growDataFile(int megabytes) {
  Transaction t;
  ExecSql(
      "insert into aa_remark(remarkid,name,namecode) "
      "with recursive n(i) as (select 1000 union all select i+1 from n where i<?) "
      "select i, hex(randomblob(512)), 'X' from n",
      {1000 + megabytes * 1024});
  QVERIFY(t.Commit());
}
}  // namespace

class TestAutoBackup : public QObject {
  Q_OBJECT
 private slots:
  void sameDayKeepsOneFileWithTheLaterCopy() {
    TestAppDir dir;
    const QDate day(2017, 5, 24);
    const QString other = AutoBackupPath(QDate(2017, 5, 23));
    {
      QFile f(other);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("older backup");
    }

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

  void rotationKeepsDailyWeeklyMonthly() {
    // Every day for two years, newest 2024-06-30 (a Sunday).
    QList<QDate> days;
    for (QDate d(2022, 7, 1); d <= QDate(2024, 6, 30); d = d.addDays(1)) days << d;
    const QList<QDate> pruned = BackupDaysToPrune(days);
    QSet<QDate> kept(days.begin(), days.end());
    for (const QDate &d : pruned) kept.remove(d);
    // 14 days (06-17 … 06-30), the Sundays of 6 more weeks, and the last day
    // of the 11 months before June.
    for (QDate d(2024, 6, 17); d <= QDate(2024, 6, 30); d = d.addDays(1)) QVERIFY(kept.contains(d));
    for (int w = 2; w <= 7; ++w)
      QVERIFY2(kept.contains(QDate(2024, 6, 16).addDays(-7 * (w - 2))), qPrintable(QString::number(w)));
    for (int m = 1; m <= 11; ++m) {
      const QDate monthEnd = QDate(2024, 6, 1).addMonths(-m + 1).addDays(-1);
      QVERIFY2(kept.contains(monthEnd), qPrintable(monthEnd.toString()));
    }
    QVERIFY(!kept.contains(QDate(2023, 6, 30)));  // a 13th month
    QVERIFY(!kept.contains(QDate(2024, 6, 15)));  // neither recent nor a week's newest
    QVERIFY(kept.size() <= 14 + 8 + 12);
    // Few backups: nothing goes.
    QVERIFY(BackupDaysToPrune({QDate(2020, 1, 1), QDate(2019, 1, 1)}).isEmpty());
  }

  void exitBackupPrunesOnlyAutomaticBackups() {
    TestAppDir dir;
    const QDate today(2024, 6, 30);
    for (int i = 1; i <= 40; ++i) {
      QFile f(AutoBackupPath(today.addDays(-i)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QFile safety(AutoBackupDir() + "/2024-01-01_101010_恢复前.bak");
    QVERIFY(safety.open(QIODevice::WriteOnly));
    safety.close();
    QVERIFY(MakeAutoBackup(today));
    const QStringList left = filesIn(AutoBackupDir());
    QVERIFY(left.contains("2024-06-30_data.bak"));
    QVERIFY(left.contains("2024-06-17_data.bak"));
    QVERIFY(!left.contains("2024-06-15_data.bak"));
    QVERIFY(left.contains("2024-01-01_101010_恢复前.bak"));
  }

  // A backup killed at any moment (child process, kill -9) never damages the
  // previous verified backup; what it leaves is removed by the cleanup.
  void killedBackupKeepsThePreviousOne() {
    TestAppDir dir;
    growDataFile(8);
    const QString target = AutoBackupPath(QDate(2024, 6, 30));
    QVERIFY(MakeAutoBackup(QDate(2024, 6, 30)));
    for (int i = 0; i < 12; ++i) {
      QProcess child;
      QVERIFY(StartChildRole(child, "backup", {DataFilePath(), target}));
      QThread::msleep(QRandomGenerator::global()->bounded(5, 400));
      ::kill(child.processId(), SIGKILL);
      QVERIFY(child.waitForFinished(10000));
      QVERIFY2(CompareWithSource(DataFilePath(), target).isEmpty(), qPrintable(QString::number(i)));
    }
    RemoveLeftoverFiles(AutoBackupDir(), DataFilePath());
    QCOMPARE(filesIn(AutoBackupDir()), QStringList{"2024-06-30_data.bak"});
    QCOMPARE(QDir(AutoBackupDir()).entryList(QDir::Hidden | QDir::Files).size(), 1);
  }

  // The backup runs off the window's thread: timers keep firing and the
  // progress bar moves while a large file is copied.
  void windowKeepsWorkingDuringABackup() {
    TestAppDir dir;
    growDataFile(40);
    QWidget window;
    window.show();
    int ticks = 0;
    QList<int> values;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++ticks;
      window.repaint();
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->objectName() == "BackupProgress")
          values << p->value();
    });
    timer.start(5);
    QString error;
    QVERIFY2(RunWithBackupProgress(
                 &window, "正在备份数据，请稍候......",
                 [&](const BackupProgress &progress) { return MakeAutoBackup(QDate(2024, 6, 30), &error, progress); }),
             qPrintable(error));
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 1000; }));
    QVERIFY(std::is_sorted(values.begin(), values.end()));
  }

  void closedDatabaseIsAFailureNotAnEmptyFile() {
    TestAppDir dir(false);
    QVERIFY(!MakeAutoBackup(QDate(2017, 5, 24)));
    QVERIFY(filesIn(AutoBackupDir()).isEmpty());
  }
};

HOTEL_TEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
