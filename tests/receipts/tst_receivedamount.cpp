// The received amount as a receipt stores and prints it: capitals, digit
// columns and the stored amount come from one amount rounded to cents, also
// when amounts carry more decimals (amtpoint 3..6 or -1, or typed).
#include <QApplication>
#include <QLineEdit>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "receipts/amounts.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "support/testenv.h"

namespace {
// The digit columns read as a number: 千亿 … 元, point, 角 分.
QString storedDigits(const QString &table) {
  // Fourteen columns, from 千亿 (qy1) down to 分 (f1), read from the first receipt by saleid.
  QSqlQuery q =
      ExecSql("select qy1,by1,sy1,yy1,qw1,bw1,sw1,w1,q1,b1,s1,y1,j1,f1 from " + table + " order by saleid limit 1");
  // With no receipt the result is empty, and it matches none of the expected digit strings.
  if (!q.next()) return {};
  QString digits;
  // The point goes before index 12 (j1). Leading columns that are not used read as empty text, so
  // 101 yields "101.00" and not fourteen digits.
  for (int i = 0; i < 14; ++i) digits += (i == 12 ? "." : "") + q.value(i).toString();
  return digits;
}

// One line of quantity 1 at `price`; the received amount is the receivable
// as the entry screens write it, as double-clicking 实收金额 takes it over.
Receipt receiptAt(const QString &price) {
  // Builds a receipt through the same text helpers the entry screen uses, so amounts appear as the
  // screen would format them at the current amtpoint.
  Receipt r = FreshReceipt(0);
  r.companyName = "张三";
  ReceiptLine l;
  l.room = "8101";
  l.qty = "1";
  l.price = price;
  // Writes the line charge, qty times price, into l.amt as formatted text.
  LineChargeText(l.qty, l.price, &l.amt);
  r.lines = {l};
  r.roomsTotal = SumLineCharges(r.lines);
  r.totalAmt = ReceivableText(r.roomsTotal, r.otherAmt, r.yjAmt, r.discAmt);
  // The received amount takes the receivable text unchanged, for example "100.999" at amtpoint 3.
  // Rounding to cents is left to the store.
  r.factAmt = r.totalAmt;
  // These capitals come from the unrounded text. The test expects different capitals after saving,
  // so StoreReceipt must derive them again.
  r.cnAmt = AmtTextToCN(r.factAmt);  // what the capitals routine alone makes of the text
  return r;
}
}  // namespace

class TestReceivedAmount : public QObject {
  Q_OBJECT
 private slots:
  void capitalsDigitsAndStoredAmountAgree_data() {
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("received");  // as the receivable shows it
    QTest::addColumn<QString>("capitals");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<double>("stored");
    // Two decimals: nothing to round.
    QTest::newRow("2: 1.00") << 2 << "1"
                             << "1.00"
                             << "壹元整"
                             << "1.00" << 1.0;
    QTest::newRow("2: 100.99") << 2 << "100.99"
                               << "100.99"
                               << "壹佰元玖角玖分"
                               << "100.99" << 100.99;
    // At two decimals the receivable is already formatted, so a price of 1.005 shows as 1.01
    // before saving.
    QTest::newRow("2: 1.005 priced") << 2 << "1.005"
                                     << "1.01"
                                     << "壹元零壹分"
                                     << "1.01" << 1.01;
    // Three decimals.
    QTest::newRow("3: 1.005") << 3 << "1.005"
                              << "1.005"
                              << "壹元零壹分"
                              << "1.01" << 1.01;
    // Rounding carries into 元: 100.999 becomes 101.00, read as 壹佰零壹元整.
    QTest::newRow("3: 100.999") << 3 << "100.999"
                                << "100.999"
                                << "壹佰零壹元整"
                                << "101.00" << 101.0;
    QTest::newRow("3: 0.125") << 3 << "0.125"
                              << "0.125"
                              << "壹角叁分"
                              << "0.13" << 0.13;
    // Below half a cent the amount rounds down: 2.994 becomes 2.99.
    QTest::newRow("3: 2.994") << 3 << "2.994"
                              << "2.994"
                              << "贰元玖角玖分"
                              << "2.99" << 2.99;
    // The carry runs through every digit: 9999.995 becomes 10000.00 and fills the 万 column.
    QTest::newRow("3: 9999.995") << 3 << "9999.995"
                                 << "9999.995"
                                 << "壹万元整"
                                 << "10000.00" << 10000.0;
    // The receivable shows four places. 10.0950 rounds to 10.10, and the capitals stop at 角
    // because 分 is zero.
    QTest::newRow("4: 10.0950") << 4 << "10.095"
                                << "10.0950"
                                << "壹拾元壹角"
                                << "10.10" << 10.1;
    // Under half a cent the result is 0.00, written as 零元整.
    QTest::newRow("5: 0.00499") << 5 << "0.00499"
                                << "0.00499"
                                << "零元整"
                                << "0.00" << 0.0;
    // Six decimals.
    QTest::newRow("6: 1.004999") << 6 << "1.004999"
                                 << "1.004999"
                                 << "壹元整"
                                 << "1.00" << 1.0;
    QTest::newRow("6: 99.995001") << 6 << "99.995001"
                                  << "99.995001"
                                  << "壹佰元整"
                                  << "100.00" << 100.0;
    // A price of 20.015 is shown padded to six places and is stored as 20.02.
    QTest::newRow("6: 20.015") << 6 << "20.015"
                               << "20.015000"
                               << "贰拾元零贰分"
                               << "20.02" << 20.02;
    // The general format (amtpoint missing).
    QTest::newRow("-1: 33.3333") << -1 << "33.3333"
                                 << "33.3333"
                                 << "叁拾叁元叁角叁分"
                                 << "33.33" << 33.33;
    QTest::newRow("-1: 0.305") << -1 << "0.305"
                               << "0.305"
                               << "叁角壹分"
                               << "0.31" << 0.31;
  }
  void capitalsDigitsAndStoredAmountAgree() {
    QFETCH(int, amtpoint);
    QFETCH(QString, price);
    QFETCH(QString, received);
    QFETCH(QString, capitals);
    QFETCH(QString, digits);
    QFETCH(double, stored);
    TestAppDir dir;
    LoadSystemSettings();
    // Set after LoadSystemSettings, so these values replace whatever the settings file holds.
    CurrentSettings().amtpoint = amtpoint;
    CurrentSettings().amtunit = "";
    CurrentSettings().editminus = false;
    Receipt r = receiptAt(price);
    QCOMPARE(r.factAmt, received);
    QString message;
    QVERIFY(StoreReceipt(r, false, &message));
    QCOMPARE(QueryValue("select cnamt from ss_sale").toString(), capitals);
    QCOMPARE(storedDigits("ss_sale"), digits);
    QCOMPARE(QueryValue("select factamt from ss_sale").toDouble(), stored);
    // Rounding the number directly and converting it gives the same capitals that the store wrote.
    QCOMPARE(AmtToCN(ReceivedAmount(NumberOr0(received))), capitals);

    // Modify stores the same forms again.
    Receipt loaded;
    QVERIFY(LoadStoredReceipt(r.saleId, &loaded));
    loaded.factAmt = received;
    // Wrong capitals on purpose: saving a modification must derive them again from factAmt and not
    // keep this text.
    loaded.cnAmt = "壹元整";
    QVERIFY(StoreReceipt(loaded, true, &message));
    QCOMPARE(QueryValue("select cnamt from ss_sale").toString(), capitals);
    QCOMPARE(storedDigits("ss_sale"), digits);
    QCOMPARE(QueryValue("select factamt from ss_sale").toDouble(), stored);
  }

  void negativeAmountsRoundAwayFromZero() {
    // Half a cent rounds away from zero on the negative side too: -1.005 becomes -1.01, and -0.004
    // becomes 0.
    QCOMPARE(ReceivedAmount(-1.005), -1.01);
    QCOMPARE(ReceivedAmount(-0.004), 0.0);
    // A negative amount's capitals start with 负, followed by the capitals of the rounded
    // magnitude.
    QCOMPARE(AmtToCN(ReceivedAmount(-100.999)), QString("负壹佰零壹元整"));
    // A value that already has whole cents comes back unchanged.
    QCOMPARE(ReceivedAmount(12.5), 12.5);
  }

  // The entry screen shows the capitals of the amount it will store, and the
  // amount itself once the field is left.
  void entryScreenShowsTheRoundedAmount() {
    TestAppDir dir;
    LoadSystemSettings();
    // Three decimals let 100.999 be typed in full.
    CurrentSettings().amtpoint = 3;
    CurrentSettings().amtunit = "";
    CurrentSession().printAfterSave = false;
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    f->receivedEdit->setFocus();
    // Selecting all first means the typed text replaces the field's prefilled value.
    f->receivedEdit->selectAll();
    QTest::keyClicks(f->receivedEdit, "100.999");
    // The capitals follow the rounded 101 while the field still shows 100.999.
    QCOMPARE(f->capitalsEdit->text(), QString("壹佰零壹元整"));
    // Moving focus away rewrites the field to the stored amount, here 101 without decimals.
    f->customerBox->setFocus();
    QCOMPARE(f->receivedEdit->text(), QString("101"));
    QCOMPARE(f->capitalsEdit->text(), QString("壹佰零壹元整"));
  }
};

HOTEL_TEST_MAIN(TestReceivedAmount)
#include "tst_receivedamount.moc"
