// A data file that lost first rows (grid setups, switches, numbering rules,
// single setting rows) gets them back when it is opened, and the query,
// entry and report windows open also while a grid setup is missing.
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/gridconfig.h"
#include "data/gridseed.h"
#include "data/settingsstore.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/receiptentrywindow.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/detailreportwindow.h"
#include "reports/ui/receiptquerywindow.h"
#include "reports/ui/summaryreportwindow.h"
#include "support/testenv.h"

namespace {
// An invalid result converts to 0, so a query with no row counts 0.
int count(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds).toInt(); }

// Each g_config row is joined with "|" over nine columns and sorted by grid, default column and
// default caption, so two snapshots compare line by line.
QStringList gridRows() {
  QStringList rows;
  QSqlQuery q = ExecSql(
      "select gridname,colno,colname,colcaption,colwidth,alignment,defaultcaption,defaultwidth,"
      "defaultcolno from g_config order by gridname,defaultcolno,defaultcaption");
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < 9; ++i) cells << q.value(i).toString();
    rows << cells.join('|');
  }
  return rows;
}

// Works like gridRows for any select, taking the column count from the result record.
QStringList tableRows(const QString &sql) {
  QStringList rows;
  QSqlQuery q = ExecSql(sql);
  const int n = q.record().count();
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < n; ++i) cells << q.value(i).toString();
    rows << cells.join('|');
  }
  return rows;
}

// Stops the whole run with qFatal if the store does not reopen, since every later check would read
// a closed store.
void reopen() {
  QString error;
  if (!ReopenTestStore(&error)) qFatal("reopen failed: %s", qPrintable(error));
}

// Saves one receipt with a single line so the query window has exactly one row to list. A failed
// save stops the run.
void storeReceipt() {
  Receipt r = FreshReceipt(0);
  r.companyName = "张三";
  ReceiptLine l;
  l.room = "8101";
  l.qty = "2";
  l.price = "100";
  l.amt = "200.00";
  r.lines = {l};
  r.roomsTotal = 200;
  r.totalAmt = r.factAmt = "200";
  QString message;
  if (!StoreReceipt(r, false, &message)) qFatal("store failed: %s", qPrintable(message));
}

// Opens and shows the query, entry and report windows; the query lists the
// stored receipt.
void openWindows(int expectedLineColumns) {
  ReceiptQueryWindow query;
  query.resize(1000, 600);
  query.show();
  QVERIFY(QTest::qWaitForWindowExposed(&query));
  QCOMPARE(query.ListModel()->rowCount(), 1);
  // With 0 expected columns the line model has no columns and no rows either.
  QCOMPARE(query.LineModel()->columnCount(), expectedLineColumns);
  QCOMPARE(query.LineModel()->rowCount(), expectedLineColumns > 0 ? 1 : 0);

  ReceiptEntryWindow entry;
  entry.show();
  QVERIFY(QTest::qWaitForWindowExposed(&entry));
  // The entry frame shows rowcnt minus one lines, but never fewer than 1.
  QCOMPARE(entry.DetailFrame()->LineCount(), qMax(1, CurrentSettings().rowcnt - 1));

  SummaryReportWindow summary;
  summary.show();
  QVERIFY(QTest::qWaitForWindowExposed(&summary));
  DetailReportWindow detail;
  detail.show();
  QVERIFY(QTest::qWaitForWindowExposed(&detail));
}
}  // namespace

class TestFirstRows : public QObject {
  Q_OBJECT
 private slots:
  void missingFirstRowsComeBackOnOpening() {
    TestAppDir dir;
    // These snapshots are taken before the damage and are the reference for what opening must
    // restore.
    const QStringList grids = gridRows();
    const QStringList rules = tableRows("select * from xt_billconfig order by billconfigid");
    const QStringList switches = tableRows("select * from xt_accountset order by accountsetid");
    QCOMPARE(grids.size(), GridSeedRows().size());

    // A caption the user changed stays; one missing column of another grid
    // comes back beside it.
    ExecSql("update g_config set colcaption='房号码' where gridname='单据明细' and defaultcaption='房号'");
    ExecSql("delete from g_config where gridname='单据明细' and defaultcaption='单价'");
    ExecSql("delete from g_config where gridname in ('单据录入明细','单据查询主表','单据汇总3')");
    // Rules 2 and 4 are removed while rule 1 is edited, to show that repair restores missing rows
    // and keeps edited ones.
    ExecSql("delete from xt_billconfig where billconfigid in (2,4)");
    ExecSql("update xt_billconfig set billmark='FJ' where billconfigid=1");
    ExecSql("delete from xt_accountset where cfgkey in ('rowcnt','amtpoint')");
    ExecSql("update xt_accountset set cfgvalues='1' where cfgkey='editminus'");
    ExecSql("delete from xt_userloginpwd");
    ExecSql("delete from sm_smsconfig");
    reopen();

    // All repairs are reported in one note that names each restored item. It must not name an item
    // whose rows were left intact.
    const QStringList notes = TheDatabase().OpenNotes();
    QCOMPARE(notes.size(), 1);
    for (const char *what : {"单据录入明细", "单据查询主表", "单据汇总3", "单据明细", "收据编号", "客户编号",
                             "单据明细行数", "金额小数位数", "登录记忆", "短信设置"})
      QVERIFY2(notes[0].contains(QString::fromUtf8(what)), qPrintable(notes[0] + " / " + what));
    QVERIFY(!notes[0].contains("公司信息"));

    QStringList expectedGrids = grids;
    // Only the edited caption differs from the snapshot, so every deleted grid row must come back
    // exactly as it was.
    for (QString &row : expectedGrids)
      if (row.startsWith("单据明细|")) row.replace("|tablecode|房号|", "|tablecode|房号码|");
    QVERIFY(expectedGrids != grids);
    QCOMPARE(gridRows(), expectedGrids);

    QStringList expectedRules = rules;
    // Rule 1 keeps the mark the user set (the snapshot had it empty), and rules 2 and 4 return
    // unchanged.
    expectedRules[0].replace("|房间编号||", "|房间编号|FJ|");
    QCOMPARE(tableRows("select * from xt_billconfig order by billconfigid"), expectedRules);
    QStringList expectedSwitches = switches;
    for (QString &row : expectedSwitches)
      if (row.startsWith("3|editminus|0|")) row.replace("3|editminus|0|", "3|editminus|1|");
    QCOMPARE(tableRows("select * from xt_accountset order by accountsetid"), expectedSwitches);
    QCOMPARE(count("select count(*) from xt_userloginpwd"), 1);
    QCOMPARE(count("select count(*) from sm_smsconfig where smsconfigid=1"), 1);
    // NextCode on the receipts rule works once the rules are back.
    QVERIFY(!NextCode(RuleReceipts).isEmpty());

    // An intact file opens without a note and without a change.
    reopen();
    QVERIFY(TheDatabase().OpenNotes().isEmpty());
    QCOMPARE(tableRows("select * from xt_billconfig order by billconfigid"), expectedRules);
  }

  // A file the update fails on still opens, and says so.
  void fileTheUpdateFailsOnStillOpens() {
    TestAppDir dir;
    // Without g_config the repair cannot finish, but the file still opens with one note.
    ExecSql("drop table g_config");
    ExecSql("delete from xt_billconfig where billconfigid=4");
    QString error;
    QVERIFY(ReopenTestStore(&error));
    QCOMPARE(TheDatabase().OpenNotes().size(), 1);
    QVERIFY2(TheDatabase().OpenNotes()[0].contains("未能完成检查和更新"), qPrintable(TheDatabase().OpenNotes()[0]));
    // Rule 4 is not restored, so the rows the repair would add are all undone together.
    QCOMPARE(count("select count(*) from xt_billconfig"), 3);  // nothing half done
  }

  void switchWhoseIdIsTakenGetsANewOne() {
    TestAppDir dir;
    ExecSql("delete from xt_accountset where cfgkey='receiptsample'");
    // The missing row's id 4 is now taken, so the restored receiptsample gets 16, and the 15 rows
    // keep distinct ids.
    ExecSql("update xt_accountset set accountsetid=4 where cfgkey='amtunit'");
    reopen();
    QCOMPARE(count("select count(*) from xt_accountset where cfgkey='receiptsample'"), 1);
    QCOMPARE(count("select accountsetid from xt_accountset where cfgkey='receiptsample'"), 16);
    QCOMPARE(count("select count(distinct accountsetid) from xt_accountset"), 15);
  }

  // The windows open while the grid setups are gone, and show the columns
  // again once the file was opened anew.
  void windowsOpenWithoutGridSetups() {
    TestAppDir dir;
    dir.loginAsAdmin();
    LoadSystemSettings();
    // Printing after save is turned off before the receipt is stored.
    CurrentSession().printAfterSave = false;
    // Any message shown while the windows open lands here, and there must be none.
    MessageRecorder messages;
    storeReceipt();
    ExecSql("delete from g_config");
    // With g_config empty the windows still open, with no line columns.
    openWindows(0);
    QVERIFY(messages.messages.isEmpty());

    reopen();
    LoadSystemSettings();
    // Reopening reseeds every grid row, and the line grid then shows as many columns as
    // AppliedGridColumns gives for kGridEntryLines.
    QCOMPARE(count("select count(*) from g_config"), GridSeedRows().size());
    openWindows(AppliedGridColumns(kGridEntryLines).size());
  }
};

HOTEL_TEST_MAIN(TestFirstRows)
#include "tst_firstrows.moc"
