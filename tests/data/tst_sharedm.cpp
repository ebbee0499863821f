// The data module's helpers: key counters, transactions, the log writer and
// the text helpers.
#include <QSqlQuery>

#include "core/session.h"
#include "data/schema.h"
#include "data/sharedm.h"
#include "support/testenv.h"

class TestShareDM : public QObject {
  Q_OBJECT
 private slots:
  // The first key for a table without a counter row is 1. Checking maxkey before and after Commit
  // shows the count 2 is kept.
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

  void insertWithKeyRollsBackOnFailure() {
    TestAppDir dir;
    // The key goes in as the last named column, unitid, after the two values given.
    const qint64 key = InsertWithKey("aa_unit", "name,namecode,unitid", {"间", "J"});
    QCOMPARE(key, 1);
    // A column that does not exist makes the insert fail after the key was drawn.
    QCOMPARE(InsertWithKey("aa_unit", "name,nosuchcolumn,unitid", {"天", "T"}), 0);
    // maxkey stays 1 after the failed insert, so the drawn key 2 was undone and the next good
    // insert gets it.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_unit'").toInt(), 1);
    QCOMPARE(InsertWithKey("aa_unit", "name,namecode,unitid", {"天", "T"}), 2);
    QCOMPARE(QueryValue("select count(*) from aa_unit").toInt(), 2);
  }

  // Leaving the scope without Commit undoes the insert.
  void transactionRollsBackUnlessCommitted() {
    TestAppDir dir;
    {
      Transaction t;
      ExecSql("insert into aa_remark(remarkid,name,namecode)values(1,'a','A')");
    }
    QCOMPARE(QueryValue("select count(*) from aa_remark").toInt(), 0);
  }

  void writeLogStoresRowAndNeverBreaksCaller() {
    TestAppDir dir;
    // This WriteLog takes the operator name from the session, so the apostrophe name set here is
    // what must be stored.
    CurrentSession().operatorName = "O'Brien";
    {
      Transaction t;
      WriteLog("【新增】单据", "SJ-1", 7, 1);
      QVERIFY(t.Commit());
    }
    QSqlQuery q = ExecSql("select opname,opcontent,billcode,billid,logflag,logid,opdate from xt_log");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("O'Brien"));
    QCOMPARE(q.value(1).toString(), QString("【新增】单据"));
    QCOMPARE(q.value(2).toString(), QString("SJ-1"));
    QCOMPARE(q.value(3).toInt(), 7);
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(q.value(5).toInt(), 1);
    // logid starts at 1 and opdate is a 19-character text.
    QCOMPARE(q.value(6).toString().size(), 19);
    // The read is ended before xt_log is renamed.
    q.finish();

    // A broken log table loses the log row but the caller's work commits.
    ExecSql("alter table xt_log rename to xt_log_gone");
    {
      Transaction t;
      ExecSql("insert into aa_remark(remarkid,name,namecode)values(1,'a','A')");
      // A missing log table must not throw or break the transaction, so the remark row still
      // commits.
      WriteLog("x", "", 0, 0);
      QVERIFY(t.Commit());
    }
    QCOMPARE(QueryValue("select count(*) from aa_remark").toInt(), 1);
  }

  void buildersBindValuesLiterally() {
    TestAppDir dir;
    const QString nasty = "x' or '1'='1'; drop table aa_staff; --";
    // The quote-laden text is bound, not spliced into the SQL, so it is stored as typed.
    QVERIFY(ExecUpdate("xt_userloginpwd", "name=?,pwd=?", "1=1", {nasty, "O'Brien"}));
    QSqlQuery q;
    QVERIFY(OpenSelect(q, "xt_userloginpwd", "*", "name asc", ""));
    QVERIFY(q.next());
    QCOMPARE(q.value("name").toString(), nasty);
    QCOMPARE(q.value("pwd").toString(), QString("O'Brien"));
    // The condition starts with " and" because the builder already writes a where.
    QVERIFY(OpenSelect(q, "aa_staff", "name", "name asc", " and name=?", {nasty}));
    QVERIFY(!q.next());
    QVERIFY(!OpenSelect(q, "no_such_table", "*", "", ""));
    // An empty condition removes every row, and a bad table returns false.
    QVERIFY(ExecDelete("xt_userloginpwd", ""));
    QCOMPARE(QueryValue("select count(*) from xt_userloginpwd").toInt(), 0);
    QVERIFY(!ExecDelete("no_such_table", "1=1"));
  }

  void textHelpers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The start is 1-based and is raised to 1 when below it. The count is cut at the end of the
    // text, and counting is by characters, not bytes.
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
    // Only quotes are doubled and no surrounding quotes are added.
    QCOMPARE(QuotedSQL("O'Brien"), QString("O''Brien"));
    QCOMPARE(QuotedSQL("plain"), QString("plain"));
    QCOMPARE(IntText(-42), QString("-42"));
  }

  void newDataFileHasFirstRows() {
    TestAppDir dir;
    // The seeded counts are one administrator, one remembered login, 4 rules, 15 switches and one
    // SMS row.
    QCOMPARE(QueryValue("select count(*) from aa_staff where loginflag<>0 and type like '%管理员%'").toInt(), 1);
    QCOMPARE(QueryValue("select count(*) from xt_userloginpwd").toInt(), 1);
    QVERIFY(QueryValue("select username from xt_userinfo order by userinfoid desc").toString().contains("岚禾"));
    QCOMPARE(QueryValue("select count(*) from xt_billconfig").toInt(), 4);
    QCOMPARE(QueryValue("select cfgkey from xt_accountset where accountsetid=4").toString(), QString("receiptsample"));
    QCOMPARE(QueryValue("select count(*) from xt_accountset").toInt(), 15);
    QCOMPARE(QueryValue("select count(*) from sm_smsconfig").toInt(), 1);
    // Default styles are listed first, as the style lists expect.
    QCOMPARE(QueryValue("select defaultstyle from pr_printcfg order by defaultstyle asc,RecID asc").toInt(), -1);
    // The schema version is read directly as SQLite's user_version.
    QCOMPARE(QueryValue("pragma user_version").toInt(), kSchemaVersion);
  }

  void damagedDataFileIsRefused() {
    TestAppDir dir(false);
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just some text that fills a page");
    f.close();
    QString error;
    // A text file is refused with a message, and the store stays closed.
    QVERIFY(!ShareDM1().Open(DataFilePath(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!ShareDM1().IsOpen());
  }
};

HOTEL_TEST_MAIN(TestShareDM)
#include "tst_sharedm.moc"
