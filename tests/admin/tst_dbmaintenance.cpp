// Database maintenance: clearing, backup and restore, compaction and repair,
// driven through the commands with answered message boxes.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <memory>

#include "admin/datafileswap.h"
#include "admin/dbmaintenance.h"
#include "admin/ui/dbmaintenancecommands.h"
#include "admin/ui/registermaintenance.h"
#include "core/programexit.h"
#include "core/session.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {

// Exercises the maintenance commands for clearing, backup, restore, compaction and repair on a
// fresh data file per test, answering their message boxes through MessageRecorder. init swaps in a
// backup-file chooser that returns chosenFile_ and a program-exit hook that only counts calls, and
// cleanup restores the previous ones, so no file dialog opens and no test ends the process.
// Helpers fill the business tables, dump every table as text for exact before-and-after
// comparison, build small SQLite files, and overwrite one leaf page to make a damaged file. The
// Run commands return true after a clear, a restore or a repair that changed data, and false after
// a backup, a compaction, a cancel, a refusal or a healthy-file check.
const QString kRestoreWarning = QStringLiteral(
    "只能用于同一个版本的数据恢复，不同版本的数据不能恢复\n\n★★特别提醒：该功能不可用于数据升级★★\n\n"
    "数据更新将会覆盖现有所有数据，确定继续吗？");

// The table name is joined into the SQL as is, so it must be a real table.
int count(const QString &table) { return QueryValue("select count(*) from " + table).toInt(); }

// Every row of every table, as text: two equal dumps mean equal data.
QStringList dump() {
  QStringList lines;
  QStringList tables;
  // Tables in name order and rows in rowid order, so two dumps of the same data give the same
  // lines in the same order.
  QSqlQuery t = ExecSql("select name from sqlite_master where type='table' order by name");
  while (t.next()) tables << t.value(0).toString();
  for (const QString &table : tables) {
    QSqlQuery q = ExecSql("select * from " + table + " order by rowid");
    while (q.next()) {
      QStringList values;
      // Each value is converted to text and joined with a bar, so a null and an empty text look
      // alike in the dump.
      for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
      lines << table + ": " + values.join('|');
    }
  }
  return lines;
}

void addReceipt(const QString &billcode, const QString &remark = QString()) {
  // The sale, its detail line and the log entry commit together; all keys come from NextKey inside
  // this transaction.
  Transaction t;
  const qint64 saleid = NextKey("ss_sale");
  ExecSql("insert into ss_sale(saleid,billcode,billdate,companyname,factamt,remark)values(?,?,?,?,?,?)",
          {saleid, billcode, "2026-12-01", "客户" + billcode, 120.5, remark});
  ExecSql("insert into ss_saledetail(saledetailid,saleid,tablecode,qty,price,amt)values(?,?,?,?,?,?)",
          {NextKey("ss_saledetail"), saleid, "101", 1, 120.5, 120.5});
  WriteLog(CurrentSession().operatorName, "【新增】单据", billcode, saleid, 1);
  QVERIFY(t.Commit());
}

// A row in every table the clearing empties, plus a second operator.
void fillBusinessData() {
  addReceipt("SJ-1");
  addReceipt("SJ-2");
  // The key column is derived from the table name: aa_unit gives "unit" + "id", i.e. unitid, and
  // InsertWithKey must return a positive key.
  for (const char *table : {"aa_unit", "aa_chargetype", "aa_remark"}) {
    const QString key = QString(table).mid(3) + "id";
    QVERIFY(InsertWithKey(table, "name,namecode," + key, {"名", "M"}) > 0);
  }
  QVERIFY(InsertWithKey("aa_goodstype", "name,levelcode,goodstypeid", {"标间", "01"}) > 0);
  QVERIFY(InsertWithKey("aa_companytype", "name,levelcode,companytypeid", {"散客", "01"}) > 0);
  QVERIFY(InsertWithKey("aa_goods", "tablecode,name,goodsid", {"101", "101"}) > 0);
  QVERIFY(InsertWithKey("aa_company", "tablecode,name,companyid", {"C1", "张三"}) > 0);
  QVERIFY(InsertWithKey("sm_sms", "content,mobile,smsid", {"您好", "13800000000"}) > 0);
  // A second staff member, an operator with a hashed password, so the clear can be seen to keep
  // staff rows.
  QVERIFY(InsertWithKey("aa_staff", "tablecode,name,type,loginflag,loginpwd,staffid",
                        {"0002", "前台", "操作员", -1, HashPassword("x")}) > 0);
  // One grid gets a changed caption, width and column number, so changedGridRows() is above zero
  // until grid settings are reset.
  QVERIFY(ExecUpdate("g_config", "colcaption='改过',colwidth=1,colno=99", "gridname=?", {"单据查询主表"}));
}

// Counts grid rows whose caption, width or column number differ from the defaults stored beside
// them.
int changedGridRows() {
  return QueryValue(
             "select count(*) from g_config where colcaption<>defaultcaption or colwidth<>defaultwidth "
             "or colno<>defaultcolno")
      .toInt();
}

QString writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  // A file that cannot be opened is left unwritten; the path is returned either way.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

// A small SQLite file built by `statements`, closed again.
QString makeSqliteFile(const QString &path, const QStringList &statements) {
  // A unique connection name keeps this file apart from the program's own open connection.
  const QString conn = QUuid::createUuid().toString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    // Statements also run against an existing file, which is how a real backup is altered after
    // BackupDataFile.
    for (const QString &s : statements) q.exec(s);
    // The query is released and the database closed inside the block, so no handle remains when
    // removeDatabase runs.
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(conn);
  return path;
}

// Overwrites one page of a table's leaf pages in the middle of `path` with
// garbage; the page is found by its leaf type byte and a text it holds.
bool damageLeafPage(const QString &path, const QByteArray &marker) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = f.readAll();
  // Pages are taken as 4096 bytes; the integer division drops any partial page at the end.
  const int pageSize = 4096;
  const int pages = bytes.size() / pageSize;
  // The search starts at the middle page, e.g. pages 20 to 39 of a 40-page file, so pages near the
  // start are left alone.
  for (int p = pages / 2; p < pages; ++p) {
    const QByteArray page = bytes.mid(p * pageSize, pageSize);
    // A page qualifies only if it begins with the leaf type byte and also contains the marker
    // text.
    if (page.at(0) == 0x0D && page.contains(marker)) {
      f.seek(qint64(p) * pageSize);
      // Only the first matching page is overwritten, with one repeated byte across its whole
      // length.
      f.write(QByteArray(pageSize, char(0x5A)));
      return true;
    }
  }
  // No matching page leaves the file as it was and returns false.
  return false;
}

QStringList integrity() {
  QStringList lines;
  QSqlQuery q = NewQuery();
  if (!q.exec("pragma integrity_check")) return {"error"};
  while (q.next()) lines << q.value(0).toString();
  return lines;
}

}  // namespace

class TestDbMaintenance : public QObject {
  Q_OBJECT
 private:
  // The chooser and exit hook that were in place before init, put back by cleanup.
  BackupFileChooser previousChooser_;
  ProgramExitHook previousExit_;
  // Returned by the replacement chooser for both the save and the open dialog.
  QString chosenFile_;
  // Counts how often a command asked the program to exit.
  int exits_ = 0;

 private slots:
  void init() {
    chosenFile_.clear();
    exits_ = 0;
    // The chooser ignores its parent, its save flag and the suggested name, and just returns
    // chosenFile_.
    previousChooser_ = SetBackupFileChooser([this](QWidget *, bool, const QString &) { return chosenFile_; });
    previousExit_ = SetProgramExitHook([this] { ++exits_; });
  }
  void cleanup() {
    SetBackupFileChooser(previousChooser_);
    SetProgramExitHook(previousExit_);
  }

  void clearEmptiesBusinessDataAndKeepsStaffAndSettings() {
    TestAppDir dir;
    dir.loginAsAdmin();
    fillBusinessData();
    // Settings tables whose row counts must survive the clear unchanged.
    const QStringList settingsTables = {"xt_accountset", "xt_billconfig", "pr_printcfg",
                                        "sm_smsconfig",  "xt_userinfo",   "xt_userloginpwd"};
    QMap<QString, int> settingsRows;
    for (const QString &t : settingsTables) settingsRows[t] = count(t);
    // The staff key counter before clearing; the next staff key must continue from it.
    const int staffKey = QueryValue("select maxkey from xt_tablekey where tablename='aa_staff'").toInt();
    QVERIFY(changedGridRows() > 0);

    MessageRecorder rec;
    // Two messages: the OkCancel warning, accepted by default, and the success notice.
    QVERIFY(RunClearDatabase(nullptr));
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(int(rec.messages[0].kind), int(MsgKind::OkCancel));
    QCOMPARE(rec.messages[0].title, QString("提示"));
    QCOMPARE(rec.messages[0].text, QString("清空数据后将不能恢复，请谨慎操作，确定继续吗？"));
    QCOMPARE(rec.last(), QString("清空数据成功！"));

    for (const QString &t : ClearedTables())
      if (t != "xt_log") QCOMPARE(count(t), 0);
    QSqlQuery log = ExecSql("select opcontent,billcode,billid,logflag,logid,opname from xt_log");
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toString(), QString("清空数据"));
    QCOMPARE(log.value(1).toString(), QString());
    // The clear's own log row has no bill code, bill id -1, flag 0 and key 1, because the log
    // counter started again.
    QCOMPARE(log.value(2).toInt(), -1);
    QCOMPARE(log.value(3).toInt(), 0);
    QCOMPARE(log.value(4).toInt(), 1);
    QCOMPARE(log.value(5).toString(), CurrentSession().operatorName);
    QVERIFY(!log.next());
    log.finish();

    QCOMPARE(count("aa_staff"), 2);
    for (const QString &t : settingsTables) QCOMPARE(count(t), settingsRows[t]);
    // Grid settings are back at their stored defaults.
    QCOMPARE(changedGridRows(), 0);
    // Only the staff and log counters remain in xt_tablekey; every other counter has been removed.
    QCOMPARE(QueryValue("select group_concat(tablename) from (select tablename from xt_tablekey order by tablename)")
                 .toString(),
             QString("aa_staff,xt_log"));
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_staff'").toInt(), staffKey);
    Transaction t;
    // With its counter gone, ss_sale keys start again at 1, while staff keys continue at staffKey
    // + 1.
    QCOMPARE(NextKey("ss_sale"), 1);
    QCOMPARE(NextKey("aa_staff"), staffKey + 1);
  }

  void clearChangesNothingWhenCancelledOrFailing() {
    TestAppDir dir;
    fillBusinessData();
    const QStringList before = dump();
    {
      MessageRecorder rec;
      // Cancelling the warning ends the command after that one message, and the dump shows no
      // change.
      rec.answerNext(MsgAnswer::Cancel);
      QVERIFY(!RunClearDatabase(nullptr));
      QCOMPARE(rec.messages.size(), 1);
    }
    QCOMPARE(dump(), before);

    // The last table of the list cannot be emptied: all the others stay too.
    ExecSql("create trigger keep_log before delete on xt_log begin select raise(abort,'locked'); end");
    const QStringList locked = dump();
    MessageRecorder rec;
    // The failed clear returns false with the failure notice.
    QVERIFY(!RunClearDatabase(nullptr));
    QCOMPARE(rec.last(), QString("清空数据失败！"));
    QCOMPARE(dump(), locked);
  }

  void backupAndRestoreGiveBackTheExactData() {
    TestAppDir dir;
    fillBusinessData();
    // The backup goes into a non-ASCII folder path, where an older file of the same name must be
    // overwritten.
    const QString backup = dir.file("外部/备份.bak");
    QVERIFY(QDir().mkpath(dir.file("外部")));
    writeFile(backup, "an older backup of that name");
    chosenFile_ = backup;
    const QStringList saved = dump();
    {
      MessageRecorder rec;
      // The backup returns false even on success; its only message is the success notice.
      QVERIFY(!RunBackupDatabase(nullptr));
      QCOMPARE(rec.texts(), QStringList{"备份成功！"});
    }

    // The data goes on changing after the backup.
    addReceipt("SJ-3");
    ExecSql("delete from aa_company");
    const QStringList changed = dump();
    QVERIFY(changed != saved);

    MessageRecorder rec;
    QString safety;
    // The restore asks with kRestoreWarning, reports success, calls the exit hook once and leaves
    // the database open again at the usual data path.
    QVERIFY(RunRestoreDatabase(nullptr));
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(int(rec.messages[0].kind), int(MsgKind::OkCancel));
    QCOMPARE(rec.messages[0].text, kRestoreWarning);
    QCOMPARE(rec.last(), QString("恢复成功！系统将退出，请重新打开系统！"));
    QCOMPARE(exits_, 1);
    QVERIFY(TheDatabase().IsOpen());
    QCOMPARE(TheDatabase().FilePath(), DataFilePath());
    QCOMPARE(dump(), saved);
    // The chosen backup is still in place and the restore's temporary file is gone.
    QVERIFY(QFile::exists(backup));
    QVERIFY(!QFile::exists(DataFilePath() + ".restore.tmp"));

    // The data replaced by the restore is kept in the automatic-backup folder.
    const QStringList kept = QDir(dir.file("自动备份数据")).entryList({"*恢复前.bak"});
    QCOMPARE(kept.size(), 1);
    // Opening the kept copy switches TheDatabase to it, so the dump shows the data as it stood
    // just before the restore.
    QVERIFY(TheDatabase().Open(dir.file("自动备份数据/" + kept.first()), nullptr));
    QCOMPARE(dump(), changed);
  }

  void restoreRefusesUnusableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text"
                               << "";
    QTest::newRow("empty file") << "empty"
                                << "";
    QTest::newRow("other database") << "foreign"
                                    << "";
    QTest::newRow("newer version") << "newer"
                                   << "版本高于本程序";
    QTest::newRow("damaged backup") << "damaged"
                                    << "";
    // The six tables the open checks look for, and nothing else.
    QTest::newRow("look-alike") << "lookalike"
                                << "缺少数据表";
    QTest::newRow("no version mark") << "noversion"
                                     << "版本标记";
    QTest::newRow("missing column") << "column"
                                    << "数据表 ss_sale 缺少列 smsqty";
    QTest::newRow("no administrator") << "noadmin"
                                      << "没有可以登陆的管理员";
  }
  void restoreRefusesUnusableFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestAppDir dir;
    fillBusinessData();
    const QString file = dir.file("chosen.bak");
    // Only the six tables and a version mark, so the refusal must come from the check for the
    // program's other tables.
    if (kind == "lookalike") {
      makeSqliteFile(
          file, {"create table xt_tablekey(tablename text, maxkey integer)", "create table xt_log(logid integer)",
                 "create table aa_staff(name text, type text)", "create table xt_userloginpwd(name text, pwd text)",
                 "create table xt_userinfo(userinfoid integer, username text)", "create table ss_sale(saleid integer)",
                 "pragma user_version=3"});
    } else if (kind == "noversion" || kind == "column" || kind == "noadmin") {
      // These three start from a real backup and change one thing in it: the version mark removed,
      // the smsqty column of ss_sale dropped, or every administrator retyped so that no
      // administrator can log in.
      QVERIFY(BackupDataFile(file, nullptr));
      if (kind == "noversion") makeSqliteFile(file, {"pragma user_version=0"});
      if (kind == "column") makeSqliteFile(file, {"alter table ss_sale drop column smsqty"});
      if (kind == "noadmin") makeSqliteFile(file, {"update aa_staff set type='前台' where type like '%管理员%'"});
    } else if (kind == "text") {
      // 27 bytes repeated 300 times give 8100 bytes of plain text.
      writeFile(file, QByteArray("not a database, just text. ").repeated(300));
    } else if (kind == "empty") {
      writeFile(file, QByteArray());
    } else if (kind == "foreign") {
      // A valid SQLite file holding none of the program's tables.
      makeSqliteFile(file, {"create table customers(id integer, name text)", "insert into customers values(1,'x')"});
    } else {
      QVERIFY(BackupDataFile(file, nullptr));
      if (kind == "newer") {
        // A version mark higher than this program knows.
        makeSqliteFile(file, {"pragma user_version=99"});
      } else {
        // Big rows so that the receipts fill leaf pages of their own.
        makeSqliteFile(file, {"insert into ss_sale(saleid,remark) select saleid+100, "
                              "'BIGROW'||hex(zeroblob(1000)) from ss_sale",
                              "insert into ss_sale(saleid,remark) select saleid+1000, remark from ss_sale",
                              "insert into ss_sale(saleid,remark) select saleid+10000, remark from ss_sale",
                              "insert into ss_sale(saleid,remark) select saleid+100000, remark from ss_sale"});
        // Each statement doubles the rows: the two receipts become 4, 8, 16 and then 32 rows, 16
        // of them carrying a 2006-character BIGROW remark; the first such leaf page in the file's
        // second half is then overwritten.
        QVERIFY(damageLeafPage(file, "BIGROW"));
      }
    }
    const QStringList before = dump();
    chosenFile_ = file;
    MessageRecorder rec;
    // Each refusal returns false after two messages, the warning and the refusal; nothing exits,
    // the current data stays open and unchanged, and no temporary copy is left.
    QVERIFY(!RunRestoreDatabase(nullptr));
    QCOMPARE(rec.messages.size(), 2);
    QVERIFY2(rec.last().startsWith("所选文件不是本程序的数据文件或已损坏，不能恢复！"), qPrintable(rec.last()));
    QVERIFY2(rec.last().contains(reason), qPrintable(rec.last()));
    QCOMPARE(exits_, 0);
    QVERIFY(TheDatabase().IsOpen());
    QCOMPARE(dump(), before);
    QVERIFY(!QFile::exists(DataFilePath() + ".restore.tmp"));
  }

  void restoreFromTheDataFileItselfOrCancelledDoesNothing() {
    TestAppDir dir;
    fillBusinessData();
    const QStringList before = dump();
    {
      MessageRecorder rec;
      // Cancelling the warning means the chooser's file is never used.
      rec.answerNext(MsgAnswer::Cancel);
      chosenFile_ = dir.file("never-asked.bak");
      QVERIFY(!RunRestoreDatabase(nullptr));
      QCOMPARE(rec.messages.size(), 1);
    }
    {
      MessageRecorder rec;
      // A file that does not exist ends the command after a single message, with no change.
      chosenFile_ = dir.file("does-not-exist.bak");
      QVERIFY(!RunRestoreDatabase(nullptr));
      QCOMPARE(rec.messages.size(), 1);
    }
    // The open data file itself is refused, with a message naming it as the file in use.
    chosenFile_ = DataFilePath();
    MessageRecorder rec;
    QVERIFY(!RunRestoreDatabase(nullptr));
    QVERIFY(rec.last().contains("正在使用的数据文件"));
    // Nor can a backup be written over the open data file.
    QVERIFY(!RunBackupDatabase(nullptr));
    QVERIFY(rec.last().startsWith("备份失败！"));
    QCOMPARE(dump(), before);
    QCOMPARE(exits_, 0);
  }

  void restoreThatCannotOpenTheNewFilePutsTheOldOneBack() {
    TestAppDir dir;
    fillBusinessData();
    const QString backup = dir.file("good.bak");
    QVERIFY(BackupDataFile(backup, nullptr));
    addReceipt("SJ-9");
    const QStringList current = dump();

    int opens = 0;
    // The first open, of the restored file, is made to fail; later opens go through to the real
    // database.
    const DataFileOpener previous = SetDataFileOpener([&](const QString &path, QString *error) {
      if (++opens == 1) {
        if (error) *error = "unable to open database file";
        return false;
      }
      return TheDatabase().Open(path, error);
    });
    chosenFile_ = backup;
    MessageRecorder rec;
    const bool restored = RunRestoreDatabase(nullptr);
    SetDataFileOpener(previous);
    QVERIFY(!restored);
    // Exactly two opens: the failed one and the reopening of the data held before the restore,
    // which still includes the receipt added after the backup.
    QCOMPARE(opens, 2);
    QVERIFY2(rec.last().startsWith("恢复过程中出现异常！请退出系统再试一次。"), qPrintable(rec.last()));
    QCOMPARE(exits_, 0);
    QVERIFY(TheDatabase().IsOpen());
    QCOMPARE(dump(), current);
    // The put-back temporary file is removed as well.
    QVERIFY(!QFile::exists(DataFilePath() + ".putback.tmp"));
  }

  void compactKeepsTheDataAndFreesSpace() {
    TestAppDir dir;
    fillBusinessData();
    // One log row of 3000 hex characters per receipt, keyed 1000 + saleid.
    ExecSql("insert into xt_log(logid,opcontent) select 1000+saleid, hex(zeroblob(1500)) from ss_sale");
    for (int i = 0; i < 5; ++i)
      ExecSql("insert into xt_log(logid,opcontent) select logid+100000*(1+" + QString::number(i) +
              "), opcontent from xt_log where logid>=1000 and logid<100000");
    // Deleting all of them leaves free pages for the compaction to reclaim.
    ExecSql("delete from xt_log where logid>=1000");
    QVERIFY(QueryValue("pragma freelist_count").toInt() > 0);
    const QStringList before = dump();
    // A second compaction of an already compact file must succeed as well; both runs return false
    // and show only the success notice.
    for (int run = 0; run < 2; ++run) {
      MessageRecorder rec;
      QVERIFY(!RunCompactDatabase(nullptr));
      QCOMPARE(rec.texts(), QStringList{"压缩成功！"});
    }
    QCOMPARE(QueryValue("pragma freelist_count").toInt(), 0);
    QCOMPARE(dump(), before);
  }

  void backupDialogsProposeTodaysFileAndFilterBackups() {
    TestAppDir dir;
    // The suggested name is today's date as yyyy-MM-dd followed by _data.bak.
    const QString name = QDate::currentDate().toString("yyyy-MM-dd") + "_data.bak";
    QCOMPARE(SuggestedBackupName(), name);
    std::unique_ptr<QFileDialog> save(NewBackupFileDialog(nullptr, true, AppFile(name)));
    // The widget-based dialog is used so its filters, suffix and preselected file can be read
    // back.
    save->setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->nameFilters(), QStringList{"*.bak (*.bak *.BAK)"});
    QCOMPARE(save->defaultSuffix(), QString("bak"));
    // Only the file name is compared; the folder comes from AppFile.
    QCOMPARE(QFileInfo(save->selectedFiles().value(0)).fileName(), name);
    std::unique_ptr<QFileDialog> open(NewBackupFileDialog(nullptr, false, QString()));
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(open->nameFilters(), QStringList{"*.bak (*.bak *.BAK)"});
  }

  void commandsAndTourShotAreRegistered() {
    TestAppDir dir;
    RegisterMaintenanceScreens();
    RegisterMaintenanceTourShots();
    // Each of the five maintenance commands must be findable by its caption after registration.
    for (const char *command : {"清空数据库", "备份数据库", "恢复数据库", "压缩数据库", "修复数据库"})
      QVERIFY2(FindAction(command), command);
    QWidget *shot = nullptr;
    for (const TourShot &s : TourShots())
      if (s.name == "66_backup_dialog") shot = s.make();
    QVERIFY(qobject_cast<QFileDialog *>(shot));
    QCOMPARE(shot->objectName(), QString("SaveDialog1"));
    delete shot;
  }

  void repairOfAHealthyFileSaysSo() {
    TestAppDir dir;
    fillBusinessData();
    const QStringList before = dump();
    {
      MessageRecorder rec;
      // Cancelling the confirmation ends the command after that one question.
      rec.answerNext(MsgAnswer::Cancel);
      QVERIFY(!RunRepairDatabase(nullptr));
      QCOMPARE(rec.messages.size(), 1);
      QCOMPARE(rec.messages[0].text, QString("确定要修复数据库吗？"));
    }
    MessageRecorder rec;
    // A healthy file returns false with the no-damage message, keeps its data and gets no 修复前
    // backup.
    QVERIFY(!RunRepairDatabase(nullptr));
    QCOMPARE(rec.last(), QString("数据库检查完毕，未发现损坏。"));
    QCOMPARE(dump(), before);
    QVERIFY(QDir(dir.file("自动备份数据")).entryList({"*修复前.bak"}).isEmpty());
  }

  void repairRecoversWhatCanBeReadFromADamagedFile() {
    TestAppDir dir;
    fillBusinessData();
    const int receipts = 200;
    // Two hundred receipts with a 1506-character remark fill many leaf pages, so one overwritten
    // page loses only a few of them.
    for (int i = 0; i < receipts; ++i) addReceipt(QString("R-%1").arg(i), "BIGROW" + QString(1500, 'r'));
    const int total = count("ss_sale");
    const int gridRows = count("g_config");
    // Staff names joined with their password hashes, compared again after the repair.
    const QStringList staff = [] {
      QStringList s;
      QSqlQuery q = ExecSql("select name,loginpwd from aa_staff order by staffid");
      while (q.next()) s << q.value(0).toString() + q.value(1).toString();
      return s;
    }();
    // Lose the counter of the receipts too: new keys must still not collide.
    ExecSql("delete from xt_tablekey where tablename='ss_sale'");
    const QString data = DataFilePath();
    // Closed before its file is damaged and reopened afterwards, so the connection then reads the
    // damaged pages.
    TheDatabase().Close();
    QVERIFY(damageLeafPage(data, "BIGROW"));
    QVERIFY(TheDatabase().Open(data, nullptr));
    // The integrity check now reports problems instead of the single line "ok".
    QVERIFY(integrity() != QStringList{"ok"});

    MessageRecorder rec;
    // The repair returns true and its message names ss_sale as a table that lost rows.
    QVERIFY(RunRepairDatabase(nullptr));
    QVERIFY2(rec.last().startsWith("修复成功！"), qPrintable(rec.last()));
    QVERIFY(rec.last().contains("ss_sale"));
    QCOMPARE(integrity(), QStringList{"ok"});
    const int recovered = count("ss_sale");
    // Some receipts are lost, but at most ten, since one page holds only a couple of rows this
    // size.
    QVERIFY2(recovered < total && recovered >= total - 10, qPrintable(QString::number(recovered)));
    // Rows after the damaged page were read as well.
    QVERIFY(QueryValue("select count(*) from ss_sale where billcode=?", {QString("R-%1").arg(receipts - 1)}).toInt() ==
            1);
    // Lines of the lost receipts are left out and reported; the rest stay.
    QCOMPARE(count("ss_saledetail"), recovered);
    // One detail line per receipt, so the number of orphaned lines reported equals the number of
    // lost receipts.
    QVERIFY(rec.last().contains(QString("%1行明细所属的收据已丢失").arg(total - recovered)));
    QCOMPARE(count("g_config"), gridRows);
    QSqlQuery q = ExecSql("select name,loginpwd from aa_staff order by staffid");
    QStringList staffAfter;
    while (q.next()) staffAfter << q.value(0).toString() + q.value(1).toString();
    q.finish();
    QCOMPARE(staffAfter, staff);
    // No working tables with names starting with tmp are left behind.
    QCOMPARE(QueryValue("select count(*) from sqlite_master where name like 'tmp%'").toInt(), 0);
    {
      Transaction t;
      // The next key must go past the largest surviving saleid even though the ss_sale counter row
      // was deleted before the damage.
      QVERIFY(NextKey("ss_sale") > QueryValue("select max(saleid) from ss_sale").toLongLong());
    }
    // The damaged file itself is kept.
    const QStringList kept = QDir(dir.file("自动备份数据")).entryList({"*修复前.bak"});
    QCOMPARE(kept.size(), 1);
    // The success message names the kept copy, and the repair's temporary file is gone.
    QVERIFY(rec.last().contains(kept.first()));
    QVERIFY(!QFile::exists(data + ".repair.tmp"));
  }

  // Receipt numbers a damaged file holds twice survive the repair, and the
  // repaired file names them.
  void repairKeepsRepeatedReceiptNumbers() {
    TestAppDir dir;
    // The unique index on billcode is replaced with a plain one, so the same receipt number can be
    // stored twice.
    ExecSql(QString("drop index ") + kUniqueBillCodeIndex);
    ExecSql("create index ix_ss_sale_billcode on ss_sale(billcode)");
    for (int i = 0; i < 200; ++i) addReceipt(QString("R-%1").arg(i), "BIGROW" + QString(1500, 'r'));
    addReceipt("R-DUP");
    addReceipt("R-DUP");
    const QString data = DataFilePath();
    TheDatabase().Close();
    QVERIFY(damageLeafPage(data, "BIGROW"));
    QVERIFY(TheDatabase().Open(data, nullptr));

    MessageRecorder rec;
    QVERIFY(RunRepairDatabase(nullptr));
    // The message lists the repeated number with its count of two, and both rows survive the
    // repair.
    QVERIFY2(rec.last().startsWith("修复成功！") && rec.last().contains("R-DUP（2张）"), qPrintable(rec.last()));
    QCOMPARE(QueryValue("select count(*) from ss_sale where billcode='R-DUP'").toInt(), 2);
    QCOMPARE(integrity(), QStringList{"ok"});
  }
};

HOTEL_TEST_MAIN(TestDbMaintenance)
#include "tst_dbmaintenance.moc"
