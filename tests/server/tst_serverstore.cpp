// The program on a PostgreSQL server: the database made on first opening
// matches a new data file, keys and numbers come out as in a data file, and
// the SQL both engines share behaves alike.
#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/session.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/dbtarget.h"
#include "data/schema.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "receipts/receipt.h"
#include "receipts/receiptsave.h"
#include "support/pgcluster.h"

namespace {
using Columns = QMap<QString, QSet<QString>>;

Columns sqliteColumns(QSqlDatabase db) {
  Columns c;
  QSqlQuery q(db);
  // The escape makes `_` literal; unescaped it is a LIKE wildcard and would also drop any table
  // named like `sqliteX...`.
  q.exec("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'");
  QStringList tables;
  while (q.next()) tables << q.value(0).toString();
  for (const QString &t : tables) {
    QSqlQuery p(db);
    p.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(t));
    while (p.next()) c[t.toLower()].insert(p.value(0).toString().toLower());
  }
  return c;
}

// Reads table and column names of the current schema from information_schema on the program's open
// connection. They are not lowercased here, because PostgreSQL already folds unquoted identifiers
// to lowercase.
Columns serverColumns() {
  Columns c;
  QSqlQuery q = ExecSql(
      "select table_name,column_name from information_schema.columns "
      "where table_schema=current_schema()");
  while (q.next()) c[q.value(0).toString()].insert(q.value(1).toString());
  return c;
}

// Row counts of every table of a new data file.
QMap<QString, qint64> rowCounts(QSqlDatabase db, const QStringList &tables) {
  // A table whose count query fails is left out of the map instead of being recorded as zero, so a
  // missing table shows up as a difference between two maps.
  QMap<QString, qint64> counts;
  for (const QString &t : tables) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select count(*) from ") + t) && q.next()) counts[t] = q.value(0).toLongLong();
  }
  return counts;
}
}  // namespace

// Each test that calls openFresh gets its own database, named store1, store2 and so on. cleanup
// closes the program's connection after every test.
class TestServerStore : public QObject {
  Q_OBJECT

  TestPgCluster cluster_;
  DatabaseTarget target_;
  int databases_ = 0;

  // A new empty database, opened as the program's connection.
  bool openFresh() {
    QString error;
    // An error from CreateDatabase is only logged; OpenServer then fails on the bad target and
    // openFresh returns false.
    target_ = cluster_.CreateDatabase(QStringLiteral("store%1").arg(++databases_), &error);
    if (!error.isEmpty()) qWarning("%s", qPrintable(error));
    if (!TheDatabase().OpenServer(target_, &error)) {
      qWarning("%s", qPrintable(error));
      return false;
    }
    return true;
  }

 private slots:
  void initTestCase() {
    HOTEL_START_PG_CLUSTER(cluster_);
    // The session's operator name is set once, before any test opens a database.
    CurrentSession().operatorName = QStringLiteral("测试员");
  }
  void cleanup() { TheDatabase().Close(); }

  void readsTheStoreFromConfig_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("complaint");
    // "no section" and "sqlite" both give a non-server target without an error. "typo" also gives
    // a non-server target, but with an error message.
    QTest::newRow("no section") << "[Other]\nAutoupdate=0\n" << false << false;
    QTest::newRow("sqlite") << "[Database]\nDriver=sqlite\n" << false << false;
    QTest::newRow("postgresql") << "[Database]\nDriver=PostgreSQL\nHost=db.local\nPort=6543\nName=hotel\n"
                                   "User=desk\nSslMode=require\n"
                                << true << false;
    QTest::newRow("typo") << "[Database]\nDriver=postgre\n" << false << true;
  }
  void readsTheStoreFromConfig() {
    QFETCH(QString, ini);
    QFETCH(bool, server);
    QFETCH(bool, complaint);
    QTemporaryDir dir;
    QFile f(dir.filePath("config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini.toUtf8());
    f.close();
    QString error;
    const DatabaseTarget t = ReadDatabaseTarget(f.fileName(), &error);
    QCOMPARE(t.isServer(), server);
    // `complaint` means that some error text was produced.
    QCOMPARE(!error.isEmpty(), complaint);
    if (server) {
      QCOMPARE(t.host, QStringLiteral("db.local"));
      QCOMPARE(t.port, 6543);
      QCOMPARE(t.name, QStringLiteral("hotel"));
      QVERIFY(t.connectOptions().contains("sslmode=require"));
      // Written back and read again, nothing changes; other sections stay.
      QVERIFY(WriteDatabaseTarget(f.fileName(), t));
      const DatabaseTarget again = ReadDatabaseTarget(f.fileName());
      QCOMPARE(again.describe(), t.describe());
      QCOMPARE(again.sslMode, t.sslMode);
    }
  }

  // Trying the settings reaches the server, or says why not.
  void probeAnswersWithTheServerVersion() {
    QString error;
    // The error from creating "probe" is not checked; the probe that follows reports any failure.
    DatabaseTarget t = cluster_.CreateDatabase(QStringLiteral("probe"), &error);
    QString answer;
    QVERIFY2(ProbeDatabaseTarget(t, &answer), qPrintable(answer));
    QVERIFY2(answer.startsWith("PostgreSQL"), qPrintable(answer));
    // A database that does not exist makes both the probe and OpenServer fail; the probe's answer
    // must name the database.
    t.name = QStringLiteral("no_such_database");
    QVERIFY(!ProbeDatabaseTarget(t, &answer));
    QVERIFY2(answer.contains("no_such_database"), qPrintable(answer));
    QString openError;
    QVERIFY(!TheDatabase().OpenServer(t, &openError));
    QVERIFY2(openError.startsWith(QStringLiteral("无法连接PostgreSQL 服务器")), qPrintable(openError));
    // A failed OpenServer must leave no connection open.
    QVERIFY(!TheDatabase().IsOpen());
  }

  // A new server database has the tables, columns and first rows of a new
  // data file, its version, and opening it again changes nothing.
  void firstOpeningCreatesWhatADataFileHas() {
    QVERIFY(openFresh());
    QVERIFY(CurrentEngine() == SqlEngine::Postgres);

    Columns expected;
    QMap<QString, qint64> expectedRows;
    {
      // A scratch in-memory SQLite database built with the same CreateSchema serves as the
      // reference. The inner block destroys `ref` before removeDatabase, because Qt warns about
      // and invalidates a connection that is still in use when it is removed.
      QSqlDatabase ref = QSqlDatabase::addDatabase("QSQLITE", "reference");
      ref.setDatabaseName(":memory:");
      QVERIFY(ref.open());
      QString error;
      QVERIFY2(CreateSchema(ref, &error), qPrintable(error));
      expected = sqliteColumns(ref);
      expectedRows = rowCounts(ref, expected.keys());
      ref.close();
    }
    QSqlDatabase::removeDatabase("reference");
    // Guards against an empty reference, which would let the column loop below pass without
    // checking anything.
    QVERIFY(expected.size() > 15);

    const Columns actual = serverColumns();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      QVERIFY2(actual.contains(it.key()), qPrintable(it.key()));
      // Set difference: the server may have extra columns, and only columns missing from it fail
      // the test.
      const QSet<QString> missing = it.value() - actual.value(it.key());
      QVERIFY2(missing.isEmpty(), qPrintable(it.key() + ": " + QStringList(missing.values()).join(',')));
    }
    QCOMPARE(rowCounts(DbConnection(), expected.keys()), expectedRows);

    int version = 0;
    QString error;
    QVERIFY(ReadSchemaVersion(DbConnection(), &version, &error));
    QCOMPARE(version, kSchemaVersion);
    bool unique = false;
    QVERIFY(IndexExists(DbConnection(), kUniqueBillCodeIndex, &unique, &error));
    QVERIFY(unique);

    bool column = false;
    QVERIFY(ColumnExists(DbConnection(), "sm_sms", "senderror", &column, &error));
    QVERIFY(column);
    QVERIFY(ColumnExists(DbConnection(), "sm_sms", "nosuchcolumn", &column, &error));
    QVERIFY(!column);
    // The change followed by a second OpenServer shows that reopening neither reseeds nor
    // overwrites rows: the username survives and xt_billconfig still has 4 rows.
    RunSql("update xt_userinfo set username=? where 1=1", {"本店"});
    QVERIFY2(TheDatabase().OpenServer(target_, &error), qPrintable(error));
    QCOMPARE(QueryValue("select username from xt_userinfo").toString(), QStringLiteral("本店"));
    QCOMPARE(QueryValue("select count(*) from xt_billconfig").toInt(), 4);
    QVERIFY(TheDatabase().OpenNotes().isEmpty());
  }

  void keysCountOnAndRollBack() {
    QVERIFY(openFresh());
    {
      Transaction t;
      // NextKey hands out a per-table counter. NextKeys(table, n) reserves n keys and returns the
      // first, so after 1..3 the next call for 2 keys starts at 4.
      QCOMPARE(NextKey("ss_sale"), 1);
      QCOMPARE(NextKey("ss_sale"), 2);
      QCOMPARE(NextKeys("ss_saledetail", 3), 1);
      QCOMPARE(NextKeys("ss_saledetail", 2), 4);
      QCOMPARE(NextKey("aa_staff"), 2);  // the installed administrator holds 1
      QVERIFY(t.Commit());
    }
    {
      Transaction t;
      QCOMPARE(NextKey("ss_sale"), 3);
    }  // rolled back
    // The second transaction was destroyed without Commit, so its key 3 was rolled back and maxkey
    // stays at 2.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='ss_sale'").toInt(), 2);
    // A failing insert leaves the counter as it was.
    QCOMPARE(InsertWithKey("aa_unit", "name,namecode,no_such_column,unitid", {"天", "T", 1}), 0);
    QCOMPARE(InsertWithKey("aa_unit", "name,namecode,unitid", {"天", "T"}), 1);
  }

  // The numbering rules of a data file, on the server.
  void nextCodeFollowsTheStoredCodes_data() {
    QTest::addColumn<QString>("codetype");
    QTest::addColumn<bool>("notype");
    QTest::addColumn<QString>("startno");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    // With notype true, numbering restarts each day; with false it keeps running across days. In
    // "overflow" the counter 99 grows past the two-digit start width to 100. In "typed codes
    // ignored" only SK-0041 has the form mark, separator and digits, so the next code is SK-0042.
    QTest::newRow("empty table") << "年月日" << true << "0001" << QStringList() << "SK-2017-05-24-0001";
    QTest::newRow("same day") << "年月日" << true << "0001" << QStringList{"SK-2017-05-24-0007"}
                              << "SK-2017-05-24-0008";
    QTest::newRow("new day, per day") << "年月日" << true << "0001" << QStringList{"SK-2017-05-23-0007"}
                                      << "SK-2017-05-24-0001";
    QTest::newRow("new day, running on") << "年月日" << false << "0001" << QStringList{"SK-2017-05-23-0007"}
                                         << "SK-2017-05-24-0008";
    QTest::newRow("overflow") << "自定义" << false << "01" << QStringList{"SK-99"} << "SK-100";
    QTest::newRow("typed codes ignored") << "自定义" << false << "0001"
                                         << QStringList{"SK-0041", "SK-0099X", "SK-A-9999", "XSK-5000"} << "SK-0042";
    QTest::newRow("regex characters in mark")
        << "自定义" << false << "0001" << QStringList{"SK-0003", "SX-0009"} << "SK-0004";
  }
  void nextCodeFollowsTheStoredCodes() {
    QFETCH(QString, codetype);
    QFETCH(bool, notype);
    QFETCH(QString, startno);
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    QVERIFY(openFresh());
    // For this row the mark becomes "S.", so the stored codes are S.-0003 and SX-0009. If the mark
    // were matched as a pattern, SX-0009 would count and give S.-0010 instead of S.-0004.
    const QString mark = QString(QTest::currentDataTag()) == QLatin1String("regex characters in mark") ? "S." : "SK";
    // The codes are read through RuleReceipts, so the test configures the rule row with
    // billconfigid 4.
    RunSql(
        "update xt_billconfig set billmark=?,codetype=?,separator='-',startno=?,dateseparator=-1,notype=? "
        "where billconfigid=4",
        {mark, codetype, startno, notype ? -1 : 0});
    int id = 0;
    for (QString code : stored) {
      if (mark != "SK") code.replace("SK", mark);
      RunSql("insert into ss_sale(saleid,billcode)values(?,?)", {++id, code});
    }
    QString expected = next;
    if (mark != "SK") expected.replace("SK", mark);
    // The fixed date matches the dates inside the stored codes.
    QCOMPARE(NextCode(RuleReceipts, QDate(2017, 5, 24)), expected);
  }

  // What the dialect leaves to SQL both engines share.
  void sharedSqlBehavesAlike() {
    QVERIFY(openFresh());
    RunSql("insert into aa_remark(remarkid,name,namecode)values(?,?,?)", {1, "Abc_房间%", "ABCFJ"});
    // With the escape, `\_` and `\%` match the literal underscore and percent in "Abc_房间%".
    QCOMPARE(QueryValue("select count(*) from aa_remark where name like ? escape '\\'", {"%\\_房间\\%"}).toInt(), 1);
    QCOMPARE(QueryValue("select count(*) from aa_remark where name like ?", {"%房间%"}).toInt(), 1);
    // Latin letters: the server compares them case-sensitively, the data
    // file does not; lower() on both sides agrees on both.
    QCOMPARE(QueryValue("select count(*) from aa_remark where lower(name) like lower(?)", {"abc%"}).toInt(), 1);
    QCOMPARE(QueryValue("select coalesce(max(remarkid),0)+1 from aa_remark").toInt(), 2);
    // substr and instr count characters, not bytes, from 1: in "Abc_房间%" positions 4–5 are "_房",
    // and 房 is at position 5.
    QCOMPARE(QueryValue("select substr(name,4,2) from aa_remark").toString(), QStringLiteral("_房"));
    QCOMPARE(QueryValue("select instr(name,'房') from aa_remark").toInt(), 5);
    // Amounts stay exact in cents when summed.
    for (int i = 1; i <= 10; ++i)
      RunSql("insert into ss_sale(saleid,billcode,factamt)values(?,?,?)", {i, QString::number(i), 0.1});
    // Ten amounts of 0.1 must sum to 1.0, both when cast to text and when read as a number.
    QCOMPARE(QueryValue("select cast(sum(factamt) as text) from ss_sale").toString().toDouble(), 1.0);
    QCOMPARE(QueryValue("select sum(factamt) from ss_sale").toDouble(), 1.0);
  }

  // The number shown on the screen was stored by another desk meanwhile: the
  // save takes the next free one and says so; a customer new to both gets
  // the next free code.
  void takenNumberGivesWayToTheNextFree() {
    QVERIFY(openFresh());
    // The code the screen shows is taken before the second desk stores anything.
    const QString shown = NextCode(RuleReceipts);
    QSqlDatabase other = QSqlDatabase::addDatabase("QPSQL", "seconddesk");
    ApplyDatabaseTarget(other, target_);
    QVERIFY2(other.open(), qPrintable(other.lastError().text()));
    {
      QSqlQuery o(other);
      // The second desk stores the shown code and takes company code KH0001.
      QVERIFY(o.exec("insert into ss_sale(saleid,billcode,companyname)values(100,'" + shown + "','别的客户')"));
      QVERIFY(o.exec("insert into aa_company(companyid,tablecode,name)values(100,'KH0001','别的客户')"));
    }
    other.close();
    Receipt r;
    r.billDate = QDate::currentDate();
    r.billCode = shown;
    r.companyName = QStringLiteral("新客户");
    r.lines = {ReceiptLine{"8101", "", "", "1", "天", "99.5", "99.5", ""}};
    r.totalAmt = r.factAmt = QStringLiteral("99.5");
    QString message;
    QVERIFY2(StoreReceipt(r, false, &message), qPrintable(message));
    // On a new database the shown code ends in 0001, so the next free one replaces the last four
    // digits, e.g. …0001 → …0002.
    const QString next = shown.left(shown.size() - 4) + "0002";
    QCOMPARE(r.billCode, next);
    QCOMPARE(message, QStringLiteral("单据编号%1已被使用，本单已保存为%2。").arg(shown, next));
    // KH0001 is already used by the other desk's customer, so the new customer gets KH0002.
    QCOMPARE(QueryValue("select tablecode from aa_company where name=?", {"新客户"}).toString(), QString("KH0002"));
    QCOMPARE(QueryValue("select factamt from ss_sale where billcode=?", {next}).toDouble(), 99.5);
    QCOMPARE(QueryValue("select count(*) from ss_saledetail where saleid=?", {r.saleId}).toInt(), 1);
  }

  // A second desk's transaction waiting on the numbering lock sees the number
  // the first desk stored.
  void numberingLockMakesTheSecondDeskWait() {
    QVERIFY(openFresh());
    // The second connection is set up field by field from the target, with no password or connect
    // options.
    QSqlDatabase other = QSqlDatabase::addDatabase("QPSQL", "otherdesk");
    other.setHostName(target_.host);
    other.setPort(target_.port);
    other.setDatabaseName(target_.name);
    other.setUserName(target_.user);
    QVERIFY2(other.open(), qPrintable(other.lastError().text()));
    QSqlQuery o(other);
    QVERIFY(o.exec("begin"));
    // The other desk holds a row lock on rule row 4 and an uncommitted receipt SJ<date>0001 inside
    // its open transaction.
    QVERIFY(o.exec("select 1 from xt_billconfig where billconfigid=4 for update"));
    QVERIFY(o.exec("insert into ss_sale(saleid,billcode)values(1,'SJ" + QDate::currentDate().toString("yyyyMMdd") +
                   "0001')"));
    {
      Transaction t;
      // `set local` limits the lock wait to this transaction, so LockNumberingRule fails quickly
      // with 55P03 instead of blocking the test.
      QVERIFY(NewQuery().exec("set local lock_timeout='200ms'"));
      bool waited = false;
      try {
        LockNumberingRule(RuleReceipts);
      } catch (const DbError &e) {
        waited = e.sqlState == "55P03";  // lock_not_available
      }
      // Leaving the block without Commit rolls this transaction back.
      QVERIFY(waited);
    }
    // The commit releases the lock and makes code 0001 visible.
    QVERIFY(o.exec("commit"));
    Transaction t;
    LockNumberingRule(RuleReceipts);
    // Once the lock is held, NextCode sees the committed 0001 and returns 0002.
    QCOMPARE(NextCode(RuleReceipts), "SJ" + QDate::currentDate().toString("yyyyMMdd") + "0002");
    // finish releases the query's results before the connection is closed.
    o.finish();
    other.close();
  }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_serverstore.moc"
