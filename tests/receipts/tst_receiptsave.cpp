// Checking and storing receipts without the screens: the check order and
// messages, the one-transaction save with its shares, digit columns and
// master rows, modify mode, rollback on a database error, and copying.
#include <QSqlQuery>

#include "core/session.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "data/sqldialect.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptcheck.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "sms/smssettings.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"

namespace {
// Builds the compact date stamp that the expected bill numbers embed after the "SJ" prefix and
// before the four-digit counter.
QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

// Fills every text field of a receipt line at once, so table rows and the worked example can state
// a line in one call; the remark defaults to empty.
ReceiptLine line(const QString &room, const QString &in, const QString &out, const QString &qty, const QString &unit,
                 const QString &price, const QString &amt, const QString &remark = {}) {
  ReceiptLine l;
  l.room = room;
  l.inDate = in;
  l.outDate = out;
  l.qty = qty;
  l.unit = unit;
  l.price = price;
  l.amt = amt;
  l.remark = remark;
  return l;
}

// Two lines of 3 nights at 100 and 1 night at 80, other fees 20, deposit
// 100, discount 10, received = receivable.
Receipt workedExample() {
  // The fresh receipt already carries a shown number; the new-receipt test expects it to end in
  // 0001 on an empty database.
  Receipt r = FreshReceipt(0);
  r.companyName = "新客户";
  r.linkman = "王五";
  r.phone = "13900000000";
  r.skfsName = "微信";
  r.remark = "含早";
  r.lines = {line("8101", "2017-05-24 14:00", "2017-05-27 12:00", "3", "晚", "100", "300.00", "加床"),
             line("8102", "2017-05-24 14:00", "2017-05-25 12:00", "1", "晚", "80", "80.00"), ReceiptLine()};
  // 300.00 + 80.00 gives a rooms total of 380, which is stored as amt.
  r.roomsTotal = SumLineCharges(r.lines);
  r.otherAmt = "20";
  r.yjAmt = "100";
  r.discAmt = "10";
  // 380 rooms + 20 other + 100 deposit − 10 discount gives 490, the receivable that is also taken
  // as the amount received.
  r.totalAmt = ReceivableText(r.roomsTotal, r.otherAmt, r.yjAmt, r.discAmt);
  r.factAmt = r.totalAmt;
  r.cnAmt = "肆佰玖拾元整";
  return r;
}

// Reads the first column of a single-row query as an integer, for the row counts below.
int count(const QString &sql) { return QueryValue(sql).toInt(); }
}  // namespace

class TestReceiptSave : public QObject {
  Q_OBJECT
 private:
  // Pins the amount format to two decimals and the "¥" unit, counts nights rather than hours,
  // refuses negatives and makes the phone optional, so results don't depend on stored settings.
  // Each test calls this after creating its TestAppDir.
  void settings() {
    LoadSystemSettings();
    LoadSmsSettings();
    CurrentSettings().amtpoint = 2;
    CurrentSettings().amtunit = "¥";
    CurrentSettings().calchours = false;
    CurrentSettings().editminus = false;
    CurrentSettings().selectphone = false;
  }

 private slots:
  // Each row gives one receipt state and the first message expected. An empty message means the
  // check passes with no field or column. A row that breaks several rules shows which check comes
  // first.
  void checks_data() {
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("billcode");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("selectphone");
    QTest::addColumn<bool>("editminus");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    const QString ok;
    QTest::newRow("complete") << false << ""
                              << "张三"
                              << "" << false << false << "8101"
                              << "2"
                              << "100"
                              << "200" << ok << ""
                              << "";
    // With every field empty, the empty bill number outranks the empty customer, but only in
    // modify mode.
    QTest::newRow("number only checked when modifying") << true << ""
                                                        << ""
                                                        << "" << false << false << ""
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "单据编号不能为空！"
                                                        << "Edit1"
                                                        << "";
    // The customer check comes before the phone check: the phone is required here and empty too,
    // yet the customer message wins.
    QTest::newRow("customer") << false << ""
                              << ""
                              << "" << true << false << ""
                              << ""
                              << ""
                              << ""
                              << "客户名称不能为空！"
                              << "BoxCompany"
                              << "";
    // The line here is valid, so only the required but empty phone can refuse it.
    QTest::newRow("telephone when required") << false << ""
                                             << "张三"
                                             << "" << true << false << "8101"
                                             << "1"
                                             << "1"
                                             << "1"
                                             << "联系电话不能为空！"
                                             << "Edit8"
                                             << "";
    QTest::newRow("telephone not required") << false << ""
                                            << "张三"
                                            << "" << false << false << "8101"
                                            << "1"
                                            << "1"
                                            << "1" << ok << ""
                                            << "";
    QTest::newRow("quantity empty") << false << ""
                                    << "张三"
                                    << "" << false << false << "8101"
                                    << ""
                                    << "1"
                                    << "1"
                                    << "第1行，间夜不能为空！"
                                    << "StringGrid1"
                                    << "数量";
    // Quantity "abc" is not a number, yet the empty price is reported. All emptiness checks on a
    // line come before any number check.
    QTest::newRow("price empty before quantity not a number") << false << ""
                                                              << "张三"
                                                              << "" << false << false << "8101"
                                                              << "abc"
                                                              << ""
                                                              << "0"
                                                              << "第1行，单价不能为空！"
                                                              << "StringGrid1"
                                                              << "单价";
    QTest::newRow("charge empty") << false << ""
                                  << "张三"
                                  << "" << false << false << "8101"
                                  << "1"
                                  << "1"
                                  << ""
                                  << "第1行，房费不能为空！"
                                  << "StringGrid1"
                                  << "房费";
    // A quantity that is no number is refused by the check even though LineChargeText would count
    // it as 0.
    QTest::newRow("quantity abc") << false << ""
                                  << "张三"
                                  << "" << false << false << "8101"
                                  << "abc"
                                  << "100"
                                  << "0.00"
                                  << "第1行，间夜应为数字！"
                                  << "StringGrid1"
                                  << "数量";
    QTest::newRow("price not a number") << false << ""
                                        << "张三"
                                        << "" << false << false << "8101"
                                        << "1"
                                        << "1x"
                                        << "0"
                                        << "第1行，单价应为数字！"
                                        << "StringGrid1"
                                        << "单价";
    // Negative quantity and negative charge each have their own message when negatives are not
    // allowed.
    QTest::newRow("negative quantity") << false << ""
                                       << "张三"
                                       << "" << false << false << "8101"
                                       << "-1"
                                       << "100"
                                       << "-100"
                                       << "第1行，间夜不能为负！"
                                       << "StringGrid1"
                                       << "数量";
    QTest::newRow("negative charge") << false << ""
                                     << "张三"
                                     << "" << false << false << "8101"
                                     << "1"
                                     << "100"
                                     << "-100"
                                     << "第1行，房费不能为负！"
                                     << "StringGrid1"
                                     << "房费";
    // With editminus on, −1 × 100 = −100 passes every check.
    QTest::newRow("negative allowed") << false << ""
                                      << "张三"
                                      << "" << false << true << "8101"
                                      << "-1"
                                      << "100"
                                      << "-100" << ok << ""
                                      << "";
    // An empty room is reported first, before the empty quantity, price and charge on the same
    // line.
    QTest::newRow("no room") << false << ""
                             << "张三"
                             << "" << false << false << ""
                             << ""
                             << ""
                             << ""
                             << "入住房间不能为空！"
                             << "StringGrid1"
                             << "房号";
    // The charge must be what the amount formula gives; a stale one (two
    // nights still charged as one) is refused, not stored.
    QTest::newRow("stale charge") << false << ""
                                  << "张三"
                                  << "" << false << false << "8101"
                                  << "2"
                                  << "388"
                                  << "388.00"
                                  << "第1行，房费与间夜×单价不符，已重新计算，请核对后再保存！"
                                  << "StringGrid1"
                                  << "房费";
    // 2 × 388 = 776, so the charge matches even though it is written without decimals.
    QTest::newRow("charge as stored, without decimals") << false << ""
                                                        << "张三"
                                                        << "" << false << false << "8101"
                                                        << "2"
                                                        << "388"
                                                        << "776" << ok << ""
                                                        << "";
    // 0.5 × 0.3 = 0.15 matches exactly, so fractional quantities and prices pass the comparison.
    QTest::newRow("charge of fractions") << false << ""
                                         << "张三"
                                         << "" << false << false << "8101"
                                         << "0.5"
                                         << "0.3"
                                         << "0.15" << ok << ""
                                         << "";
  }

  // Runs CheckDetailReceipt on one table row and compares the message, the field to focus, the
  // grid column and the recalculate flag. The expected message is adjusted for the line's
  // position.
  void checks() {
    QFETCH(bool, modify);
    QFETCH(QString, billcode);
    QFETCH(QString, company);
    QFETCH(QString, phone);
    QFETCH(bool, selectphone);
    QFETCH(bool, editminus);
    QFETCH(QString, room);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, amt);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, column);
    Receipt r;
    r.billCode = billcode;
    r.companyName = company;
    r.phone = phone;
    // An empty first line is skipped; the checked line is the second.
    r.lines = {ReceiptLine(), line(room, "", "", qty, "", price, amt)};
    // Starts at −1 so the comparison below shows the call really wrote the line index.
    int n = -1;
    // The grid shows the quantity column under a configured caption.
    const ReceiptCheck c =
        CheckDetailReceipt(r, modify, {selectphone, editminus}, {{"数量", "间夜"}, {"单价", "单价"}}, &n);
    // Messages number lines from 1, and the checked line sits at index 1, so "第1行" in the table
    // becomes "第2行".
    QString expected = message;
    expected.replace("第1行", "第2行");
    QCOMPARE(c.message, expected);
    QCOMPARE(c.field, field);
    QCOMPARE(c.column, column);
    // Only the stale-charge row asks for a recalculation; its message is the only one containing
    // "重新计算".
    QCOMPARE(c.recalculate, message.contains("重新计算"));
    // On success the out value is 1, the index of the one non-empty line.
    if (c.ok()) QCOMPARE(n, 1);
  }

  // The no-detail check has its own order: bill number (only when modifying), then room, then
  // customer, then the phone if required. Room comes before customer here, unlike the detail
  // check.
  void noDetailChecks() {
    Receipt r;
    r.lines = {ReceiptLine()};
    // The same empty receipt fails on the number only because modify is true.
    QCOMPARE(CheckNoDetailReceipt(r, true, {}).message, QString("单据编号不能为空！"));
    QCOMPARE(CheckNoDetailReceipt(r, false, {}).message, QString("房号不能为空！"));
    r.lines[0].room = "8101";
    QCOMPARE(CheckNoDetailReceipt(r, false, {}).message, QString("客户名称不能为空！"));
    r.companyName = "张三";
    // The options pair enables the required phone; the default options leave it optional, so the
    // next call passes.
    QCOMPARE(CheckNoDetailReceipt(r, false, {true, false}).message, QString("联系电话不能为空！"));
    QVERIFY(CheckNoDetailReceipt(r, false, {}).ok());
  }

  // Rows give check-in, check-out, the hours setting and the expected quantity text. An empty
  // expectation means StayQuantity must return false.
  void stayQuantity_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("hours");
    QTest::addColumn<QString>("qty");
    // 24th to 26th counts 2 nights; the clock times 14:00 and 12:00 don't lower it.
    QTest::newRow("two nights") << "2017-05-24 14:00"
                                << "2017-05-26 12:00" << false << "2";
    // 08:00 to 13:30 is five and a half hours, reported as 5 when counting hours.
    QTest::newRow("same day in hours") << "2017-05-24 08:00"
                                       << "2017-05-24 13:30" << true << "5";
    QTest::newRow("same day counts 1") << "2017-05-24 08:00"
                                       << "2017-05-24 13:30" << false << "1";
    // Check-out two days before check-in gives −2, not a refusal.
    QTest::newRow("out before in") << "2017-05-26 12:00"
                                   << "2017-05-24 14:00" << false << "-2";
    // An unparseable or empty time makes the call fail and leaves the result empty.
    QTest::newRow("not a time") << "2017-05-24 14:00"
                                << "tomorrow" << false << "";
    QTest::newRow("empty") << ""
                           << "2017-05-24 14:00" << false << "";
  }

  // The return value must be true exactly when a quantity is expected.
  void stayQuantity() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(bool, hours);
    QFETCH(QString, qty);
    QString result;
    QCOMPARE(StayQuantity(in, out, hours, &result), !qty.isEmpty());
    QCOMPARE(result, qty);
  }

  // Checks the line charge and receivable formulas on their own, formatted with the two decimals
  // set in settings().
  void lineChargeAndTotals() {
    TestAppDir dir;
    settings();
    QString charge;
    QVERIFY(LineChargeText("3", "100", &charge));
    QCOMPARE(charge, QString("300.00"));
    QVERIFY(LineChargeText("abc", "100", &charge));  // a quantity that is no number counts 0
    QCOMPARE(charge, QString("0.00"));
    // Reading the fees stops at the first text that is not a number.
    QCOMPARE(ReceivableText(380, "20", "x", "10"), QString("400.00"));
    QCOMPARE(ReceivableText(380, "20", "100", "10"), QString("490.00"));
    // 2 × 150 = 300, plus 10 and 100, less 20, gives 390.
    QCOMPARE(NoDetailReceivableText("2", "150", "10", "100", "20"), QString("390.00"));
  }

  // Saves the worked example as a new receipt. Checks the header row, the two detail rows with
  // their shares of the fees, the digit columns, one log row and one row in each master list. A
  // second save then reuses the master rows.
  void newReceiptStoresHeaderLinesSharesAndMasterRows() {
    TestAppDir dir;
    settings();
    Receipt r = workedExample();
    const QString shownNumber = r.billCode;
    QCOMPARE(shownNumber, "SJ" + today() + "0001");
    QString message;
    // On success the receipt gets its new key back in saleId.
    QVERIFY(StoreReceipt(r, false, &message));
    QCOMPARE(r.saleId, 1);

    QSqlQuery q = ExecSql(
        "select billtype,billdate,billcode,opname,companyname,linkman,phone,adr,skfsname,remark,"
        "amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt,f1,j1,y1,s1,b1,q1,w1,sw1,printqty "
        "from ss_sale");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(q.value(2).toString(), shownNumber);
    QCOMPARE(q.value(3).toString(), CurrentSession().operatorName);
    QCOMPARE(q.value(4).toString(), QString("新客户"));
    // The address was never set, so its column stays null rather than holding an empty string.
    QVERIFY(q.value(7).isNull());  // empty fields stay out of the insert
    QCOMPARE(q.value(10).toDouble(), 380.0);
    QCOMPARE(q.value(11).toDouble(), 20.0);
    QCOMPARE(q.value(12).toDouble(), 100.0);
    QCOMPARE(q.value(13).toDouble(), 10.0);
    QCOMPARE(q.value(14).toDouble(), 490.0);
    QCOMPARE(q.value(15).toDouble(), 490.0);
    QCOMPARE(q.value(16).toString(), QString("肆佰玖拾元整"));
    // 490.00 is laid out from the last decimal upward (0, 0, 0, 9, 4), then the unit sign, and the
    // two higher columns stay empty.
    const QStringList digits = {"0", "0", "0", "9", "4", "¥", "", ""};
    for (int i = 0; i < digits.size(); ++i) QCOMPARE(q.value(17 + i).toString(), digits[i]);
    QVERIFY(!q.next());
    q.finish();

    QSqlQuery d = ExecSql(
        "select saleid,tablecode,indate,outdate,qty,unit_name,price,amt,otheramt,yjamt,discamt,"
        "totalamt,factamt,remark,y1,s1,b1,q1 from ss_saledetail order by saledetailid");
    QVERIFY(d.next());
    QCOMPARE(d.value(1).toString(), QString("8101"));
    QCOMPARE(d.value(2).toString(), QString("2017-05-24 14:00:00"));
    QCOMPARE(d.value(3).toString(), QString("2017-05-27 12:00:00"));
    QCOMPARE(d.value(4).toDouble(), 3.0);
    QCOMPARE(d.value(6).toDouble(), 100.0);
    QCOMPARE(d.value(7).toDouble(), 300.0);
    // The header fees are split evenly over the two lines: 20 → 10, 100 → 50, 10 → 5, and 490 →
    // 245 per line.
    QCOMPARE(d.value(8).toDouble(), 10.0);
    QCOMPARE(d.value(9).toDouble(), 50.0);
    QCOMPARE(d.value(10).toDouble(), 5.0);
    QCOMPARE(d.value(11).toDouble(), 245.0);
    QCOMPARE(d.value(12).toDouble(), 245.0);
    QCOMPARE(d.value(13).toString(), QString("加床"));
    // The line's 300 puts 0, 0, 3 in these columns and the unit sign in the next one.
    QCOMPARE(d.value(14).toString() + d.value(15).toString() + d.value(16).toString() + d.value(17).toString(),
             QString("003¥"));
    QVERIFY(d.next());
    QCOMPARE(d.value(1).toString(), QString("8102"));
    QCOMPARE(d.value(7).toDouble(), 80.0);
    // The second line also gets 245 even though its charge is only 80, so the split does not
    // follow the charges.
    QCOMPARE(d.value(12).toDouble(), 245.0);
    QVERIFY(!d.next());
    d.finish();

    QCOMPARE(
        count("select count(*) from xt_log where logflag=1 and billid=1 and opcontent='【新增】单据' and billcode='" +
              shownNumber + "'"),
        1);
    // Only the one new-receipt entry is logged; adding master rows writes no log rows.
    QCOMPARE(count("select count(*) from xt_log"), 1);
    // One row in each master list, with its mnemonic code.
    QCOMPARE(QueryValue("select tablecode||'/'||namecode||'/'||linkman||'/'||phone from aa_company").toString(),
             QString("KH0001/XKH/王五/13900000000"));
    QCOMPARE(QueryValue("select name||'/'||namecode from aa_chargetype").toString(), QString("微信/WX"));
    // The header remark and the first line's remark each add a row; the second line has no remark.
    QCOMPARE(count("select count(*) from aa_remark"), 2);  // header remark and line remark
    QSqlQuery rooms = ExecSql("select tablecode,price from aa_goods order by goodsid");
    QStringList roomPrices;
    while (rooms.next()) roomPrices << rooms.value(0).toString() + ":" + QString::number(rooms.value(1).toDouble());
    QCOMPARE(roomPrices, QStringList({"8101:100", "8102:80"}));
    QCOMPARE(QueryValue("select name||'/'||namecode from aa_unit").toString(), QString("晚/W"));

    // A second receipt with the same master data adds nothing and takes the
    // next number.
    Receipt second = workedExample();
    // Showing a number does not reserve it: the first receipt took 0001, so a fresh one shows
    // 0002.
    QCOMPARE(second.billCode, "SJ" + today() + "0002");
    second.billCode.clear();  // an empty number is drawn at save time
    QVERIFY(StoreReceipt(second, false, &message));
    // The number drawn at save time is written back into the receipt.
    QCOMPARE(second.billCode, "SJ" + today() + "0002");
    QCOMPARE(count("select count(*) from aa_company"), 1);
    QCOMPARE(count("select count(*) from aa_goods"), 2);
  }

  // Text from the receipt is stored as typed and never runs as SQL. The company name arrives
  // verbatim, and the other fee is read as a number.
  void amountsAreBoundNotSpliced() {
    TestAppDir dir;
    settings();
    Receipt r = workedExample();
    r.companyName = "O'Brien'); drop table ss_sale; --";
    r.otherAmt = "20);delete from aa_staff;--";  // not a number: counts 0
    QString message;
    QVERIFY(StoreReceipt(r, false, &message));
    QCOMPARE(QueryValue("select companyname from ss_sale").toString(), r.companyName);
    QCOMPARE(QueryValue("select otheramt from ss_sale").toDouble(), 0.0);
    // The staff table keeps its single row, so the text in the fee field ran no statement.
    QCOMPARE(count("select count(*) from aa_staff"), 1);
  }

  // A trigger refuses the second detail row partway through the save. Everything written before it
  // is undone, and the key counters go back too.
  void databaseErrorLeavesNothing() {
    TestAppDir dir;
    settings();
    AddRefusingTrigger("fail_lines", "ss_saledetail", "insert", "new.tablecode='8102'");
    // Snapshot of every table's key counter, compared after the failed save to show no key was
    // used up.
    const QString keysBefore = QueryValue("select group_concat(tablename||maxkey) from xt_tablekey").toString();
    Receipt r = workedExample();
    const QString shown = r.billCode;
    QString message;
    QVERIFY(!StoreReceipt(r, false, &message));
    QCOMPARE(message, QString("保存新增失败！"));
    // The failed save leaves the receipt's key at 0 and keeps its shown number, so the same
    // receipt can be saved again.
    QCOMPARE(r.saleId, 0);
    QCOMPARE(r.billCode, shown);
    for (const char *table :
         {"ss_sale", "ss_saledetail", "xt_log", "aa_company", "aa_chargetype", "aa_remark", "aa_goods", "aa_unit"})
      QCOMPARE(count(QString("select count(*) from %1").arg(table)), 0);
    QCOMPARE(QueryValue("select group_concat(tablename||maxkey) from xt_tablekey").toString(), keysBefore);

    // Once the fault is gone the same receipt saves with the keys unused before.
    DropRefusingTrigger("fail_lines", "ss_saledetail");
    // The retry reuses the receipt unchanged, and it gets key 1 for both the header and the first
    // line.
    QVERIFY(StoreReceipt(r, false, &message));
    QCOMPARE(r.saleId, 1);
    QCOMPARE(QueryValue("select min(saledetailid) from ss_saledetail").toInt(), 1);
  }

  // Loads a stored receipt and changes its remark, lines and amounts, then saves it in modify
  // mode. The lines are deleted and written again with new keys. Modifying a receipt that is gone
  // fails.
  void modifyUpdatesChangedFieldsAndRewritesLines() {
    TestAppDir dir;
    settings();
    Receipt r = workedExample();
    QString message;
    QVERIFY(StoreReceipt(r, false, &message));
    Receipt stored;
    QVERIFY(LoadStoredReceipt(r.saleId, &stored));
    QCOMPARE(stored.lines.size(), 2);
    // Loaded times have no seconds and amounts have no trailing decimals, unlike the stored
    // columns.
    QCOMPARE(stored.lines[0].inDate, QString("2017-05-24 14:00"));
    QCOMPARE(stored.totalAmt, QString("490"));

    stored.remark = "新备注";
    // Only the 300 line is left, so amt becomes 300 and the hundreds place in the digit columns
    // becomes 3.
    stored.lines.removeLast();  // one line left: 300
    stored.factAmt = "300";
    stored.cnAmt = "叁佰元整";
    QVERIFY(StoreReceipt(stored, true, &message));
    QCOMPARE(QueryValue("select remark from ss_sale").toString(), QString("新备注"));
    QCOMPARE(QueryValue("select amt from ss_sale").toDouble(), 300.0);
    QCOMPARE(QueryValue("select b1 from ss_sale").toString(), QString("3"));
    QCOMPARE(count("select count(*) from ss_saledetail"), 1);
    // Keys 1 and 2 went to the first save's lines, so the rewritten line gets 3.
    QCOMPARE(QueryValue("select saledetailid from ss_saledetail").toInt(), 3);  // new key
    QCOMPARE(QueryValue("select factamt from ss_saledetail").toDouble(), 300.0);
    QCOMPARE(count("select count(*) from xt_log where opcontent='【修改】单据'"), 1);
    QCOMPARE(count("select count(*) from aa_remark where name='新备注'"), 1);

    // A receipt deleted meanwhile can't be modified.
    ExecSql("delete from ss_sale");
    // The header row is gone, so the modify fails. The one detail row already there is still in
    // place.
    QVERIFY(!StoreReceipt(stored, true, &message));
    QCOMPARE(message, QString("保存失败！"));
    QCOMPARE(count("select count(*) from ss_saledetail"), 1);
  }

  // Copies a stored receipt into a fresh one. Lines, customer and amounts come across, but the key
  // is reset, the date becomes today and a new number is drawn.
  void copyKeepsLinesAndAmountsWithNewNumberAndDate() {
    TestAppDir dir;
    settings();
    Receipt r = workedExample();
    r.billDate = QDate(2017, 5, 24);
    QString message;
    QVERIFY(StoreReceipt(r, false, &message));
    Receipt fresh = FreshReceipt(0);
    QVERIFY(CopyStoredReceipt(r.saleId, &fresh));
    QCOMPARE(fresh.saleId, 0);
    // The copy takes today's date even though the original was dated in the past.
    QCOMPARE(fresh.billDate, QDate::currentDate());
    QCOMPARE(fresh.billCode, "SJ" + today() + "0002");
    QCOMPARE(fresh.companyName, QString("新客户"));
    QCOMPARE(fresh.lines.size(), 2);
    // Copied amounts come across as loaded text, without decimals.
    QCOMPARE(fresh.lines[1].amt, QString("80"));
    QCOMPARE(fresh.factAmt, QString("490"));
    // An id with no stored receipt makes the copy fail.
    QVERIFY(!CopyStoredReceipt(99, &fresh));
  }
};

HOTEL_TEST_MAIN(TestReceiptSave)
#include "tst_receiptsave.moc"
