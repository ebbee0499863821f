// The data module's helpers: key counters, transactions, the log writer and
// the text helpers.
#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <atomic>
#include <thread>
#include <vector>

#include "core/session.h"
#include "data/database.h"
#include "data/keyreader.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "support/testenv.h"

// Most slots start with a TestAppDir and then query straight away, so the store it sets up is the
// one every later call works on; TestAppDir(false) is used where the test writes or creates the
// data file itself.
class TestDatabase : public QObject {
  Q_OBJECT
 private slots:
  // The counter row in xt_tablekey holds the last key handed out. Reading maxkey inside the open
  // transaction and again after Commit shows the value 2 is written through and kept.
  void nextKeyCreatesAndCountsOn() {
    TestAppDir dir;
    Transaction t;
    QCOMPARE(NextKey("ss_sale"), 1);
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='ss_sale'").toInt(), 1);
    QCOMPARE(NextKey("ss_sale"), 2);
    QCOMPARE(NextKey("aa_staff"), 2);  // the installed administrator holds 1
    QVERIFY(t.Commit());
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='ss_sale'").toInt(), 2);
  }

  // NextKeys(table, n) returns the first of n keys in a row and leaves maxkey at the last one. A
  // new counter with 3 gives 1..3, NextKey then gives 4, and 2 more give 5..6, so maxkey ends at
  // 6.
  void nextKeysReservesABlock() {
    TestAppDir dir;
    Transaction t;
    QCOMPARE(NextKeys("ss_saledetail", 3), 1);  // new counter
    QCOMPARE(NextKey("ss_saledetail"), 4);
    QCOMPARE(NextKeys("ss_saledetail", 2), 5);  // existing counter
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='ss_saledetail'").toInt(), 6);
    QVERIFY(t.Commit());
  }

  // Statements are kept prepared between calls; they must follow the store
  // when it is closed and another (or the same) one is opened.
  void reusedStatementsFollowTheOpenFile() {
    TestAppDir dir;
    const QString insert = "insert into aa_remark(remarkid,name,namecode)values(?,?,?)";
    const QString count = "select count(*) from aa_remark where name like ?";
    // Both inserts use one statement text, so the second call runs the kept statement with new
    // bound values.
    RunSql(insert, {1, "a", "A"});
    RunSql(insert, {2, "ab", "AB"});
    // The same count text runs with two patterns. "a%" matches both rows and gives 2, while "ab"
    // matches only the second and gives 1.
    QCOMPARE(QueryValue(count, {"a%"}).toInt(), 2);
    QCOMPARE(QueryValue(count, {"ab"}).toInt(), 1);  // fresh values on reuse

    QString error;
    const QString second = dir.file("second.db");
    // After switching files, the kept count and insert must run against second.db. The first
    // file's rows are not seen (0), and key 1 inserts without a clash.
    QVERIFY2(TheDatabase().Open(second, &error), qPrintable(error));
    QCOMPARE(QueryValue(count, {"a%"}).toInt(), 0);
    RunSql(insert, {1, "b", "B"});
    QCOMPARE(QueryValue(count, {"b"}).toInt(), 1);

    // Back on the first file, its two "a" rows count again and the "b" row written to second.db is
    // absent.
    QVERIFY2(ReopenTestStore(&error), qPrintable(error));
    QCOMPARE(QueryValue(count, {"a%"}).toInt(), 2);
    QCOMPARE(QueryValue(count, {"b"}).toInt(), 0);
    // A failing statement leaves its cached copy usable.
    QVERIFY_THROWS_EXCEPTION(DbError, RunSql(insert, {1, "dup", "D"}));
    // After the duplicate key 1 failed, the same kept insert still works with key 3, giving 3 rows
    // in all.
    RunSql(insert, {3, "c", "C"});
    QCOMPARE(QueryValue("select count(*) from aa_remark").toInt(), 3);
  }

  // The data file's statements run straight through SQLite; values must be
  // stored and read back exactly as through the Qt driver.
  void directStatementsMatchTheDriver_data() {
    // The rows cover an invalid QVariant, a null and an empty QString, non-ASCII text with a
    // quote, an integer beyond int range, a double exact in binary, bool, QDate, and bytes holding
    // a zero byte.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("text") << QVariant(QString("客户 it's"));
    QTest::newRow("int") << QVariant(-7);
    QTest::newRow("long long") << QVariant(qlonglong(1234567890123456789));
    QTest::newRow("double") << QVariant(0.125);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5));
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x00z", 3));
  }
  void directStatementsMatchTheDriver() {
    QFETCH(QVariant, value);
    TestAppDir dir;
    if (OnServer()) QSKIP("statements on a server always go through the driver");
    // Column v has no declared type, so SQLite keeps whatever storage class each bind produces,
    // and typeof shows it.
    ExecSql("create table scratch(k integer, v)");
    // Row k=1 is written by the program's own binding and row k=2 by QSqlQuery on the same
    // connection.
    RunSql("insert into scratch(k,v)values(?,?)", {1, value});
    QSqlQuery viaDriver(DbConnection());
    viaDriver.prepare("insert into scratch(k,v)values(?,?)");
    viaDriver.addBindValue(2);
    viaDriver.addBindValue(value);
    QVERIFY(viaDriver.exec());
    // typeof joined with quote captures both the storage class and the exact stored value, so for
    // -7 both rows must give "integer-7".
    QVERIFY(viaDriver.exec("select typeof(v),quote(v) from scratch order by k"));
    QVERIFY(viaDriver.next());
    const QString stored = viaDriver.value(0).toString() + viaDriver.value(1).toString();
    QVERIFY(viaDriver.next());
    QCOMPARE(stored, viaDriver.value(0).toString() + viaDriver.value(1).toString());

    QVERIFY(viaDriver.exec("select v from scratch where k=2"));
    QVERIFY(viaDriver.next());
    // Reading row 2 through QueryValue must match the driver's read of the same row in type id,
    // nullness and value.
    const QVariant read = QueryValue("select v from scratch where k=?", {2});
    QCOMPARE(read.typeId(), viaDriver.value(0).typeId());
    QCOMPARE(read.isNull(), viaDriver.value(0).isNull());
    QCOMPARE(read, viaDriver.value(0));
    // The integer column k comes back as qlonglong. QueryRecords gives one column-name map per
    // row, in query order.
    QCOMPARE(QueryRow("select k,v from scratch where k=?", {2}), QVariantList({qlonglong(2), read}));
    const QList<QVariantMap> records{{{"k", qlonglong(1)}, {"v", read}}, {{"k", qlonglong(2)}, {"v", read}}};
    QCOMPARE(QueryRecords("select k,v from scratch where k>=? order by k", {1}), records);
    // A query with no row gives an invalid QVariant from QueryValue and an empty list from
    // QueryRow, unlike a stored NULL.
    QVERIFY(!QueryValue("select v from scratch where k=?", {3}).isValid());
    QVERIFY(QueryRow("select v from scratch where k=?", {3}).isEmpty());
  }

  void readKeysBindsLikeTheDriver() {
    TestAppDir dir;
    ExecSql(
        "insert into ss_sale(saleid,billcode,billdate,factamt,remark)values"
        "(1,'SJ-1','2024-03-05',10.5,null),(2,'SJ-2','2024-03-06',20,'x'),(3,'它''s','2024-03-07',30,'x')");
    QVector<qint64> keys;
    // With billdate>=2024-03-05, factamt>10 and saleid<3, rows 1 (10.5) and 2 (20) pass. They come
    // back in descending order as {2, 1}.
    QVERIFY(ReadKeys("select saleid from ss_sale where billdate>=? and factamt>? and saleid<? order by saleid desc",
                     {QDate(2024, 3, 5), 10.0, 3}, &keys));
    QCOMPARE(keys, QVector<qint64>({2, 1}));
    // SQLite's "is" treats NULL as equal to NULL, and on a server "is not distinct from" does the
    // same. Either way the null bind matches row 1's null remark.
    const QString isNull = OnServer() ? "is not distinct from" : "is";
    // The text bind matches row 3's billcode, which contains a quote, and the null bind matches
    // row 1, giving {1, 3}.
    QVERIFY(ReadKeys("select saleid from ss_sale where billcode=? or remark " + isNull + " ? order by saleid",
                     {"它's", QVariant()}, &keys));
    QCOMPARE(keys, QVector<qint64>({1, 3}));
    // On a failing statement ReadKeys returns false and empties keys rather than keeping the
    // earlier {1, 3}.
    QVERIFY(!ReadKeys("select saleid from no_such_table", {}, &keys));
    QVERIFY(keys.isEmpty());
    QVERIFY(!ReadKeys("select saleid from ss_sale where saleid=?", {}, &keys));  // a value missing
  }

  // The field list ends with the key column while only two values are given, so InsertWithKey adds
  // the drawn key as the last value and returns it. On failure it returns 0.
  void insertWithKeyRollsBackOnFailure() {
    TestAppDir dir;
    const qint64 key = InsertWithKey("aa_unit", "name,namecode,unitid", {"间", "J"});
    QCOMPARE(key, 1);
    // A column that does not exist makes the insert fail after the key was drawn.
    QCOMPARE(InsertWithKey("aa_unit", "name,nosuchcolumn,unitid", {"天", "T"}), 0);
    // maxkey is still 1 after the failed call, so the key 2 drawn for it was undone and the next
    // good insert gets 2.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_unit'").toInt(), 1);
    QCOMPARE(InsertWithKey("aa_unit", "name,namecode,unitid", {"天", "T"}), 2);
    QCOMPARE(QueryValue("select count(*) from aa_unit").toInt(), 2);
  }

  void transactionRollsBackUnlessCommitted() {
    TestAppDir dir;
    {
      Transaction t;
      ExecSql("insert into aa_remark(remarkid,name,namecode)values(1,'a','A')");
    }
    QCOMPARE(QueryValue("select count(*) from aa_remark").toInt(), 0);
  }

  // The apostrophe and the non-ASCII content must be stored exactly as passed.
  void writeLogStoresRowAndNeverBreaksCaller() {
    TestAppDir dir;
    {
      Transaction t;
      WriteLog("O'Brien", "【新增】单据", "SJ-1", 7, 1);
      QVERIFY(t.Commit());
    }
    QSqlQuery q = ExecSql("select opname,opcontent,billcode,billid,logflag,logid,opdate from xt_log");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("O'Brien"));
    QCOMPARE(q.value(1).toString(), QString("【新增】单据"));
    QCOMPARE(q.value(2).toString(), QString("SJ-1"));
    QCOMPARE(q.value(3).toInt(), 7);
    QCOMPARE(q.value(4).toInt(), 1);
    // The first log row gets logid 1, and opdate is stored as a 19-character text.
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toString().size(), 19);
    // finish ends the open read before xt_log is renamed.
    q.finish();

    // A broken log table loses the log row but the caller's work commits.
    ExecSql("alter table xt_log rename to xt_log_gone");
    {
      Transaction t;
      ExecSql("insert into aa_remark(remarkid,name,namecode)values(1,'a','A')");
      // Writing to the missing log table must not throw or break the transaction, so Commit
      // succeeds and the remark row counts 1.
      WriteLog("a", "x", "", 0, 0);
      QVERIFY(t.Commit());
    }
    QCOMPARE(QueryValue("select count(*) from aa_remark").toInt(), 1);
  }

  void buildersBindValuesLiterally() {
    TestAppDir dir;
    // The text holds quotes, a comment marker and a second statement. Because it is bound as a
    // value, it is stored as typed and aa_staff is left alone.
    const QString nasty = "x' or '1'='1'; drop table aa_staff; --";
    // The where "1=1" matches every row of the table.
    QVERIFY(ExecUpdate("xt_userloginpwd", "name=?,pwd=?", "1=1", {nasty, "O'Brien"}));
    QSqlQuery q;
    QVERIFY(OpenSelect(q, "xt_userloginpwd", "*", "name asc", ""));
    QVERIFY(q.next());
    QCOMPARE(q.value("name").toString(), nasty);
    QCOMPARE(q.value("pwd").toString(), QString("O'Brien"));
    // The extra condition starts with " and", so it is added to a where the builder already
    // writes. The bound text matches no staff name.
    QVERIFY(OpenSelect(q, "aa_staff", "name", "name asc", " and name=?", {nasty}));
    QVERIFY(!q.next());
    // A bad table makes OpenSelect and ExecDelete return false.
    QVERIFY(!OpenSelect(q, "no_such_table", "*", "", ""));
    // An empty condition deletes every row.
    QVERIFY(ExecDelete("xt_userloginpwd", ""));
    QCOMPARE(QueryValue("select count(*) from xt_userloginpwd").toInt(), 0);
    QVERIFY(!ExecDelete("no_such_table", "1=1"));
  }

  // SubText counts from 1. "abcde" from 4 for 10 stops at the end and gives "de", and start 0 is
  // raised to 1 and gives "ab". Start 6 is past the end and gives "", as does count 0. Counting is
  // by QString characters, so the four-character Chinese text from 2 for 2 gives its middle two.
  void textHelpers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tail") << "abcde" << 4 << 10 << "de";
    QTest::newRow("beyond end") << "abcde" << 6 << 1 << "";
    QTest::newRow("start below 1") << "abcde" << 0 << 2 << "ab";
    QTest::newRow("count 0") << "abcde" << 2 << 0 << "";
    QTest::newRow("chinese") << "收据打印" << 2 << 2 << "据打";
  }
  void textHelpers() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(SubText(text, start, count), expected);
  }

  void quotedSqlAndIntText() {
    // QuotedSQL only doubles each single quote and adds no surrounding quotes.
    QCOMPARE(QuotedSQL("O'Brien"), QString("O''Brien"));
    QCOMPARE(QuotedSQL("plain"), QString("plain"));
    QCOMPARE(IntText(-42), QString("-42"));
  }

  void newDataFileHasFirstRows() {
    TestAppDir dir;
    // A new file holds one administrator login, one remembered-login row, 4 numbering rules, 15
    // switches with receiptsample at id 4, and one SMS setting row.
    QCOMPARE(QueryValue("select count(*) from aa_staff where loginflag<>0 and type like '%管理员%'").toInt(), 1);
    QCOMPARE(QueryValue("select count(*) from xt_userloginpwd").toInt(), 1);
    QVERIFY(QueryValue("select username from xt_userinfo order by userinfoid desc").toString().contains("岚禾"));
    QCOMPARE(QueryValue("select count(*) from xt_billconfig").toInt(), 4);
    QCOMPARE(QueryValue("select cfgkey from xt_accountset where accountsetid=4").toString(), QString("receiptsample"));
    QCOMPARE(QueryValue("select count(*) from xt_accountset").toInt(), 15);
    QCOMPARE(QueryValue("select count(*) from sm_smsconfig").toInt(), 1);
    // Default styles are listed first, as the style lists expect.
    QCOMPARE(QueryValue("select defaultstyle from pr_printcfg order by defaultstyle asc,RecID asc").toInt(), -1);
    // A new file records the program's own schema version.
    QCOMPARE(StoredSchemaVersion(), kSchemaVersion);
  }

  // Every connection commits with a rollback journal synced down to the folder.
  void commitsAreDurable() {
    HOTEL_DATA_FILE_ONLY();
    TestAppDir dir;
    QCOMPARE(QueryValue("pragma synchronous").toInt(), 3);  // EXTRA
    QCOMPARE(QueryValue("pragma journal_mode").toString(), QString("delete"));
  }

  // Two copies creating the missing data file at once: both end with the one
  // complete file, and no temporary file stays behind.
  void concurrentCreationMakesOneFile() {
    // The data file is left absent so all threads race to create it.
    TestAppDir dir(false);
    const QString path = DataFilePath();
    std::atomic<int> ok{0};
    QStringList errors(8);
    std::vector<std::thread> threads;
    // Eight threads create the same path, and every call must report success, whether it made the
    // file or found it made.
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] {
        if (CreateDataFile(path, &errors[i])) ++ok;
      });
    for (auto &t : threads) t.join();
    QCOMPARE(ok.load(), 8);
    QString error;
    QVERIFY2(TheDatabase().Open(path, &error), qPrintable(error));
    QCOMPARE(QueryValue("select count(*) from xt_billconfig").toInt(), 4);
    // Hidden files are included, so no "*.creating*" name may remain in any form.
    QCOMPARE(QDir(dir.path()).entryList({"*.creating*"}, QDir::Files | QDir::Hidden), QStringList());
  }

  // Text that is not a SQLite file fills the data file. Open must fail with a message and leave
  // the store closed.
  void damagedDataFileIsRefused() {
    TestAppDir dir(false);
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just some text that fills a page");
    f.close();
    QString error;
    QVERIFY(!TheDatabase().Open(DataFilePath(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!TheDatabase().IsOpen());
  }
};

HOTEL_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
