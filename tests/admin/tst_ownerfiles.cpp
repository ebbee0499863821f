// Files with guests' data are the owner's only: the data file and its
// journal, the automatic and chosen backups, the safety copies of restore and
// repair, and the exports; a data file other users could read is tightened
// when it is opened, and that is logged.
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "admin/dbmaintenance.h"
#include "admin/dbrepair.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/listexport.h"
#include "data/ownerfiles.h"
#include "support/testenv.h"

namespace {
const QString kOwnerFile = QStringLiteral("600");
const QString kOwnerFolder = QStringLiteral("700");

ExportTable smallTable() {
  return ExportTable::FromRows({"姓名", "身份证号"}, {80, 120}, {false, false}, {{"张三", "110101199001011234"}});
}
}  // namespace

class TestOwnerFiles : public QObject {
  Q_OBJECT
 private slots:
  void newDataFileAndItsJournalAreTheOwners() {
    TestAppDir dir;
    QCOMPARE(ModeText(DataFilePath()), kOwnerFile);
    // The journal exists while a write is under way.
    Transaction t;
    ExecSql("insert into aa_unit(unitid,name)values(1,'间')");
    const QString journal = DataFilePath() + "-journal";
    QVERIFY(QFile::exists(journal));
    QCOMPARE(ModeText(journal), kOwnerFile);
  }

  void widerDataFileIsTightenedOnOpenAndLogged() {
    TestAppDir dir;
    const QString data = DataFilePath();
    TheDatabase().Close();
    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(ModeText(data), QString("644"));
    QVERIFY(TheDatabase().Open(data, nullptr));
    QCOMPARE(ModeText(data), kOwnerFile);
    QVERIFY(QueryValue("select opcontent from xt_log order by logid desc").toString().contains("原为 644"));
    // An owner-only file is not logged again.
    TheDatabase().Close();
    QVERIFY(TheDatabase().Open(data, nullptr));
    QCOMPARE(QueryValue("select count(*) from xt_log where opcontent like '%权限%'").toInt(), 1);
  }

  void backupsAreTheOwners() {
    TestAppDir dir;
    // The folder as an installation left it, readable by everybody.
    QVERIFY(QFile::setPermissions(AutoBackupDir(), QFile::Permissions::fromInt(0x7755)));
    QVERIFY(MakeAutoBackup(QDate(2024, 5, 1)));
    QCOMPARE(ModeText(AutoBackupPath(QDate(2024, 5, 1))), kOwnerFile);
    QCOMPARE(ModeText(AutoBackupDir()), kOwnerFolder);
    QVERIFY(MakeAutoBackup(QDate(2024, 5, 1)));  // replacing keeps the mode
    QCOMPARE(ModeText(AutoBackupPath(QDate(2024, 5, 1))), kOwnerFile);

    // A backup into a folder the user chose: the file is the owner's, the
    // folder is left as it was.
    QVERIFY(QDir().mkpath(dir.file("usb")));
    QVERIFY(QFile::setPermissions(dir.file("usb"), QFile::Permissions::fromInt(0x7755)));
    QString error;
    QVERIFY2(BackupDataFile(dir.file("usb/mine.bak"), &error), qPrintable(error));
    QCOMPARE(ModeText(dir.file("usb/mine.bak")), kOwnerFile);
    QCOMPARE(ModeText(dir.file("usb")), QString("755"));
  }

  void restoreAndRepairKeepEverythingTheOwners() {
    TestAppDir dir;
    QVERIFY(BackupDataFile(dir.file("source.bak"), nullptr));
    // A backup brought from elsewhere with wide permissions.
    QVERIFY(QFile::setPermissions(dir.file("source.bak"), QFile::Permissions::fromInt(0x6644)));
    QString message, safety;
    QCOMPARE(RestoreDataFile(dir.file("source.bak"), &message, &safety), RestoreResult::Restored);
    QCOMPARE(ModeText(DataFilePath()), kOwnerFile);
    QCOMPARE(ModeText(safety), kOwnerFile);

    const RepairReport report = RepairDataFile();
    QCOMPARE(report.outcome, RepairReport::Healthy);
    QCOMPARE(ModeText(DataFilePath()), kOwnerFile);
    for (const QString &name : QDir(AutoBackupDir()).entryList(QDir::Files))
      QCOMPARE(ModeText(AutoBackupDir() + "/" + name), kOwnerFile);
  }

  void exportsAreTheOwners() {
    TestAppDir dir;
    QString error;
    QVERIFY2(WriteXlsx(smallTable(), dir.file("导出数据.xlsx"), &error), qPrintable(error));
    QCOMPARE(ModeText(dir.file("导出数据.xlsx")), kOwnerFile);
    QVERIFY2(WriteCsv(smallTable(), dir.file("导出数据.csv"), &error), qPrintable(error));
    QCOMPARE(ModeText(dir.file("导出数据.csv")), kOwnerFile);
  }
};

HOTEL_TEST_MAIN(TestOwnerFiles)
#include "tst_ownerfiles.moc"
