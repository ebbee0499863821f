// Maintenance of a server database: a backup is a data file of the
// program holding one snapshot of the server, a restore loads such a file
// back whole or not at all, compaction and clearing run on the server, and
// a desk's data file moves up into an empty server database with equal
// counts and per-day sums.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "admin/dbmaintenance.h"
#include "admin/servermove.h"
#include "app/movecommand.h"
#include "core/session.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "reports/summaryreport.h"
#include "support/pgcluster.h"

namespace {

int count(const QString &table) { return QueryValue("select count(*) from " + table).toInt(); }

// Every row of every program table as sorted text, amounts to six decimals:
// equal dumps on either engine mean equal data.
QStringList dump() {
  QStringList lines;
  for (const QString &table : ProgramTableNames()) {
    QSqlQuery q = ExecSql("select * from " + table);
    while (q.next()) {
      QStringList values;
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) {
        if (r.fieldName(i) == QLatin1String("rowid")) continue;  // the server's own row key
        const QVariant v = q.value(i);
        values << (v.isNull()                        ? QStringLiteral("NULL")
                   : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6)
                                                     : v.toString());
      }
      lines << table + ": " + values.join('|');
    }
  }
  lines.sort();
  return lines;
}

void addReceipt(const QString &billcode, const QString &date, double amount, int lines = 1) {
  Transaction t;
  const qint64 saleid = NextKey("ss_sale");
  ExecSql("insert into ss_sale(saleid,billcode,billdate,companyname,zgname,factamt,totalamt)values(?,?,?,?,?,?,?)",
          {saleid, billcode, date, "客户" + billcode.right(2), "主管", amount * lines, amount * lines});
  for (int l = 0; l < lines; ++l)
    ExecSql(
        "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt,totalamt,"
        "factamt)values(?,?,?,?,?,1,'天',?,?,?,?)",
        {NextKey("ss_saledetail"), saleid, QString::number(801 + l), date + " 14:00", date + " 23:00", amount, amount,
         amount, amount});
  WriteLog(CurrentSession().operatorName, "【新增】单据", billcode, saleid, 1);
  QVERIFY(t.Commit());
}

// A row in every table the clearing empties, plus a second operator.
void fillBusinessData() {
  addReceipt("SJ-1", "2026-12-01", 120.5);
  addReceipt("SJ-2", "2026-12-02", 99.99, 2);
  for (const char *table : {"aa_unit", "aa_chargetype", "aa_remark"}) {
    const QString key = QString(table).mid(3) + "id";
    QVERIFY(InsertWithKey(table, "name,namecode," + key, {"名", "M"}) > 0);
  }
  QVERIFY(InsertWithKey("aa_goodstype", "name,levelcode,goodstypeid", {"标间", "01"}) > 0);
  QVERIFY(InsertWithKey("aa_companytype", "name,levelcode,companytypeid", {"散客", "01"}) > 0);
  QVERIFY(InsertWithKey("aa_goods", "tablecode,name,goodsid", {"101", "101"}) > 0);
  QVERIFY(InsertWithKey("aa_company", "tablecode,name,companyid", {"C1", "张三"}) > 0);
  QVERIFY(InsertWithKey("sm_sms", "content,mobile,smsid", {"您好", "13800000000"}) > 0);
  QVERIFY(InsertWithKey("aa_staff", "tablecode,name,type,loginflag,loginpwd,staffid",
                        {"0002", "前台", "操作员", -1, HashPassword("x")}) > 0);
  QVERIFY(ExecUpdate("g_config", "colcaption='改过',colwidth=1,colno=99", "gridname=?", {"单据查询主表"}));
}

// `receipts` receipts from 2026-11-01 on, 100 a day, with 1-3 lines each.
void fillReceipts(int receipts) {
  Transaction t;
  QSqlQuery head = NewQuery(), line = NewQuery();
  QVERIFY(
      head.prepare("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,zgname,kjname,skrname,"
                   "skfsname,totalamt,factamt)values(?,0,?,?,?,'张三','李四','王五',?,?,?)"));
  QVERIFY(
      line.prepare("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,"
                   "amt,totalamt,factamt)values(?,?,?,?,?,1,'天',?,?,?,?)"));
  qint64 lineId = 0;
  for (int i = 1; i <= receipts; ++i) {
    const QDate day = QDate(2026, 11, 1).addDays(i / 100);
    const QString date = day.toString("yyyy-MM-dd");
    const double price = 88.8 + (i % 37) * 1.25;
    const int lines = 1 + i % 3;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(QString("SJ%1").arg(i, 6, 10, QChar('0')));
    head.addBindValue(QString("客户%1").arg(i % 50));
    head.addBindValue(i % 2 ? "现金" : "微信");
    head.addBindValue(price * lines);
    head.addBindValue(price * lines);
    QVERIFY(head.exec());
    for (int l = 0; l < lines; ++l) {
      line.addBindValue(++lineId);
      line.addBindValue(i);
      line.addBindValue(QString::number(801 + (i + l) % 40));
      line.addBindValue(date + " 14:00");
      line.addBindValue(day.addDays(1).toString("yyyy-MM-dd") + " 12:00");
      for (int n = 0; n < 4; ++n) line.addBindValue(price);
      QVERIFY(line.exec());
    }
  }
  for (const auto &[table, last] : {std::pair<const char *, qint64>{"ss_sale", receipts}, {"ss_saledetail", lineId}})
    ExecSql(
        "insert into xt_tablekey(tablename,maxkey)values(?,?) on conflict(tablename) do update set "
        "maxkey=excluded.maxkey",
        {table, last});
  QVERIFY(t.Commit());
}

// The per-day rows of the summary report, in day order, amounts to the
// cent (a data file sums binary fractions, a server exact decimals).
QStringList summaryByDay() {
  QStringList rows;
  for (const ReportRow &r : RunSummaryReport(kByDate, SqlCondition()).rows) {
    QStringList cells;
    for (const QString &cell : r.cells) {
      bool number = false;
      const double value = cell.toDouble(&number);
      cells << (number ? QString::number(value, 'f', 2) : cell);
    }
    rows << cells.join('|');
  }
  rows.sort();
  return rows;
}

}  // namespace

class TestServerMaintenance : public QObject {
  Q_OBJECT

  TestPgCluster cluster_;
  QTemporaryDir dir_;
  int databases_ = 0;

  DatabaseTarget newDatabase() {
    QString error;
    const DatabaseTarget t = cluster_.CreateDatabase(QStringLiteral("maint%1").arg(++databases_), &error);
    if (!error.isEmpty()) qWarning("%s", qPrintable(error));
    return t;
  }
  bool openServer(const DatabaseTarget &t) {
    QString error;
    if (TheDatabase().OpenServer(t, &error)) return true;
    qWarning("%s", qPrintable(error));
    return false;
  }
  bool openFile(const QString &path) {
    QString error;
    if (TheDatabase().Open(path, &error)) return true;
    qWarning("%s", qPrintable(error));
    return false;
  }

 private slots:
  void initTestCase() {
    HOTEL_START_PG_CLUSTER(cluster_);
    CurrentSession().appPath = dir_.path();
    QDir(dir_.path()).mkpath(QStringLiteral("自动备份数据"));
    CurrentSession().operatorName = QStringLiteral("测试员");
  }
  void cleanup() { TheDatabase().Close(); }

  // The backup holds the snapshot taken when it began: a receipt saved while
  // the tables are copied is in none of them (neither its row, nor its line,
  // nor its counter), and the file opens as a data file of the program.
  void backupIsOneSnapshotAsADataFile() {
    const DatabaseTarget server = newDatabase();
    QVERIFY(openServer(server));
    fillBusinessData();
    const QStringList before = dump();
    const QString file = dir_.filePath("server.bak");
    bool savedDuring = false;
    QString error;
    QVERIFY2(BackupDataFile(file, &error,
                            [&](int) {
                              if (savedDuring) return;
                              savedDuring = true;
                              addReceipt("SJ-DURING", "2026-12-03", 10);
                            }),
             qPrintable(error));
    QVERIFY(savedDuring);
    QCOMPARE(count("ss_sale"), 3);
    QVERIFY(QDir(dir_.path()).entryList({".*.tmp"}, QDir::Hidden | QDir::Files).isEmpty());

    TheDatabase().Close();
    QVERIFY(openFile(file));
    QCOMPARE(dump(), before);
    QVERIFY(!OnServer());
  }

  // A restore replaces the server's rows by the file's; the server's data
  // before it is kept as a backup, and keys drawn afterwards follow on.
  // A file the server can't take changes nothing.
  void restoreLoadsTheFileWholeOrNothing() {
    const DatabaseTarget server = newDatabase();
    QVERIFY(openServer(server));
    fillBusinessData();
    const QString file = dir_.filePath("restore.bak");
    QString error;
    QVERIFY2(BackupDataFile(file, &error), qPrintable(error));
    const QStringList backedUp = dump();
    addReceipt("SJ-AFTER", "2026-12-05", 50);
    ExecSql("delete from aa_company");
    const QStringList changed = dump();

    QString message, safety;
    QCOMPARE(RestoreDataFile(file, &message, &safety), RestoreResult::Restored);
    QCOMPARE(dump(), backedUp);
    // The identity keys go on after the restored rows.
    ExecSql("insert into xt_userinfo(username)values('新')");
    QCOMPARE(QueryValue("select count(distinct userinfoid) from xt_userinfo").toInt(), count("xt_userinfo"));
    ExecSql("delete from xt_userinfo where username='新'");
    TheDatabase().Close();
    QVERIFY(openFile(safety));
    QCOMPARE(dump(), changed);
    TheDatabase().Close();

    // A value the server refuses (text in a number column), deep in the
    // copy: the server keeps what it had.
    QVERIFY(openFile(file));
    ExecSql("update ss_saledetail set qty='两' where saledetailid=(select max(saledetailid) from ss_saledetail)");
    TheDatabase().Close();
    QVERIFY(openServer(server));
    QCOMPARE(RestoreDataFile(file, &message), RestoreResult::Failed);
    QVERIFY(!message.isEmpty());
    QCOMPARE(dump(), backedUp);

    QFile junk(dir_.filePath("junk.bak"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    QCOMPARE(RestoreDataFile(junk.fileName(), &message), RestoreResult::Refused);
    QCOMPARE(dump(), backedUp);
  }

  void compactRepairAndClearOnTheServer() {
    QVERIFY(openServer(newDatabase()));
    fillBusinessData();
    QString error;
    QVERIFY2(CompactDataFile(&error), qPrintable(error));
    QVERIFY(RepairKeptByServer());
    QVERIFY(ServerRepairNote().contains(QStringLiteral("服务器")));

    const int staff = count("aa_staff");
    QVERIFY(ClearBusinessData());
    for (const QString &table : ClearedTables())
      QCOMPARE(count(table), table == "xt_log" ? 1 : 0);  // the line "清空数据"
    QCOMPARE(count("aa_staff"), staff);
    // Every counter but the operators' starts again (the log's with the line above).
    QCOMPARE(QueryValue("select count(*) from xt_tablekey where tablename not in ('aa_staff','xt_log')").toInt(), 0);
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='xt_log'").toInt(), 1);
    QCOMPARE(QueryValue("select count(*) from g_config where colcaption<>defaultcaption").toInt(), 0);
  }

  // A data file of a few thousand receipts moves up: the same counts and the
  // same per-day sums in the summary report; keys go on from the counters.
  // A second move into the now filled database is refused, and so is a
  // file that is not a data file.
  void dataFileMovesUpWithEqualSums() {
    const QString file = dir_.filePath("desk.sqlite");
    QVERIFY(openFile(file));
    fillReceipts(3000);
    fillBusinessData();
    const QStringList perDay = summaryByDay();
    QVERIFY(perDay.size() >= 30);
    const QStringList before = dump();
    const int receipts = count("ss_sale");
    TheDatabase().Close();

    const DatabaseTarget server = newDatabase();
    const MoveReport report = MoveDataFileToServer(file, server);
    QVERIFY2(report.moved, qPrintable(report.message));
    QVERIFY2(report.message.contains(QStringLiteral("单据 %1 张").arg(receipts)), qPrintable(report.message));

    QVERIFY(openServer(server));
    QCOMPARE(count("ss_sale"), receipts);
    QCOMPARE(summaryByDay(), perDay);
    QCOMPARE(dump(), before);
    addReceipt("SJ-NEXT", "2026-12-09", 1);
    QCOMPARE(QueryValue("select saleid from ss_sale where billcode='SJ-NEXT'").toInt(), receipts + 1);
    TheDatabase().Close();

    const MoveReport again = MoveDataFileToServer(file, server);
    QVERIFY(!again.moved);
    QVERIFY2(again.message.contains(QStringLiteral("不是空的")), qPrintable(again.message));
    QFile junk(dir_.filePath("junk.sqlite"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    QVERIFY(!MoveDataFileToServer(junk.fileName(), newDatabase()).moved);
  }

  // The switch for scripts reads the server from config.ini.
  void commandLineMovesUp() {
    const QString file = dir_.filePath("script.sqlite");
    QVERIFY(openFile(file));
    fillBusinessData();
    const QStringList before = dump();
    TheDatabase().Close();
    const DatabaseTarget server = newDatabase();
    const QString ini = dir_.filePath("script.ini");
    QVERIFY(WriteDatabaseTarget(ini, server));

    QCOMPARE(RunMoveToServerCommand({"hotelreceipt", "--move-to-server"}, dir_.path()), 2);
    QCOMPARE(RunMoveToServerCommand({"hotelreceipt", "--move-to-server", file}, dir_.path()), 1);  // no server set
    QCOMPARE(RunMoveToServerCommand({"hotelreceipt", "--move-to-server", file, "--config", ini}, dir_.path()), 0);
    QVERIFY(openServer(server));
    QCOMPARE(dump(), before);
  }
};

QTEST_GUILESS_MAIN(TestServerMaintenance)
#include "tst_servermaintenance.moc"
