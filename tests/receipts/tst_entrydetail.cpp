// The detail entry frame driven from the keyboard as the front desk uses it:
// quick searches, room lines, footer, save; then the stored receipt. Also the
// frame's messages, the disabled save button and the label captions.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>

#include "core/session.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "printing/ui/printbill.h"
#include "receipts/amounts.h"
#include "receipts/entrylists.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"
#include "support/testenv.h"

namespace {
// Every typing helper below sends to whatever holds focus, so each step depends on where the
// previous Enter left it.
QWidget *focused() { return QApplication::focusWidget(); }
// Latin text is typed key by key; Chinese text arrives as an input-method
// commit, the way a pinyin input method delivers it.
void type(const QString &t) {
  bool ascii = true;
  // One character of 128 or above sends the whole string as one commit instead of key clicks.
  for (QChar c : t) ascii = ascii && c.unicode() < 128;
  if (ascii) {
    QTest::keyClicks(focused(), t);
    return;
  }
  QInputMethodEvent e;
  e.setCommitString(t);
  QApplication::sendEvent(focused(), &e);
}
void enter() { QTest::keyClick(focused(), Qt::Key_Return); }
// Ctrl+A selects the focused editor's text so the typed text replaces it rather than adding to it.
void replaceText(const QString &t) {
  QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
  type(t);
}
QString focusName() {
  QWidget *w = focused();
  // When focus is in the line edit inside a combo box, the combo's name is reported, so checks can
  // name BoxCompany and the other boxes.
  if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget())) w = w->parentWidget();
  return w ? w->objectName() : QString();
}
// First column of the first result row, read as an int.
int count(const QString &sql) { return QueryValue(sql).toInt(); }

// Two customers (KH0001, KH0002), two rooms (8101 at 120, 8102 at 80), one unit, one payment
// method and three staff of different types. The tests pick these by mnemonic code or table code.
void seedMasters() {
  ExecSql(
      "insert into aa_company(companyid,tablecode,name,namecode,linkman,phone,adr,idcard)"
      "values(1,'KH0001','张三丰','ZSF','张三丰','13900001111','武当山','ID-1')");
  ExecSql("insert into aa_company(companyid,tablecode,name,namecode)values(2,'KH0002','李四','LS')");
  ExecSql(
      "insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price)values(1,'8101','豪华间','HHJ','天',120)");
  ExecSql(
      "insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price)values(2,'8102','标准间','BZJ','天',80)");
  ExecSql("insert into aa_unit(unitid,name,namecode)values(1,'天','T')");
  ExecSql("insert into aa_chargetype(chargetypeid,name,namecode)values(1,'现金','XJ')");
  ExecSql("insert into aa_staff(staffid,tablecode,name,namecode,type)values(2,'YG002','李主管','LZG','主管')");
  ExecSql("insert into aa_staff(staffid,tablecode,name,namecode,type)values(3,'YG003','王会计','WKJ','会计')");
  ExecSql("insert into aa_staff(staffid,tablecode,name,namecode,type)values(4,'YG004','测试员','CSY','收款人')");
  // Records the highest id seeded into each table.
  ExecSql(
      "insert into xt_tablekey(tablename,maxkey)values('aa_company',2),('aa_goods',2),('aa_unit',1),"
      "('aa_chargetype',1)");
}

// The settings are set after they are loaded so the loaded values cannot replace them. With two
// decimals, 120 shows as "120.00". The last two lines keep saving from printing or sending a
// message.
void prepare(TestAppDir &) {
  seedMasters();
  LoadSystemSettings();
  LoadSmsSettings();
  CurrentSettings().amtpoint = 2;
  CurrentSettings().amtunit = "¥";
  CurrentSettings().rowcnt = 5;  // four lines
  CurrentSession().printAfterSave = false;
  CurrentSmsSettings().sendMoment = SmsSendMoment::Never;
}
}  // namespace

class TestEntryDetail : public QObject {
  Q_OBJECT
 private slots:
  void keyboardReceiptIsStoredAsEntered() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    QVERIFY(f->isVisible());
    // The installed receipts rule on an empty ss_sale: SJ, today's date as yyyyMMdd, then 0001.
    const QString number = "SJ" + QDate::currentDate().toString("yyyyMMdd") + "0001";
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), number);
    QCOMPARE(ControlNamed<QLineEdit>(f, "EditOP")->text(), CurrentSession().operatorName);
    QCOMPARE(ControlNamed<NameBox>(f, "BoxZG")->text(), QString("李主管"));               // the only supervisor
    QCOMPARE(ControlNamed<NameBox>(f, "BoxSKR")->text(), CurrentSession().operatorName);  // the operator is a payee
    // The frame opens with the customer box focused, so typing goes straight into the customer
    // search.
    QCOMPARE(focusName(), QString("BoxCompany"));

    // Customer by mnemonic code.
    type("zsf");
    // The mnemonic "zsf" matches one customer, and the pick list opens while focus stays in the
    // box.
    auto *companies = f->findChild<PickList *>("CompanyDB");
    QVERIFY(companies->isVisible());
    QCOMPARE(companies->rowCount(), 1);
    // Enter takes the listed customer, filling name, phone and id card, and moves focus to the
    // supervisor box.
    enter();
    QCOMPARE(ControlNamed<DropBox>(f, "BoxCompany")->text(), QString("张三丰"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit8")->text(), QString("13900001111"));
    QCOMPARE(f->findChild<QLineEdit *>("Edit4")->text(), QString("ID-1"));
    QCOMPARE(focusName(), QString("BoxZG"));
    // Each Enter accepts a prefilled field and moves on; three of them bring focus to the payment
    // method.
    enter();
    enter();
    enter();
    QCOMPARE(focusName(), QString("BoxSKFS"));
    type("微信");  // not a known payment method: the list is empty
    // The typed text stays even though no payment method is listed. Saving stores it and adds it
    // to aa_chargetype.
    enter();
    QCOMPARE(focusName(), QString("Edit9"));
    type("含早");
    enter();
    QCOMPARE(focusName(), QString("BoxGoods"));

    // First room by mnemonic code; check-in and check-out give 3 nights; the
    // price is typed over the listed one.
    type("hhj");
    QVERIFY(ControlNamed<PickList>(f, "GoodsDB")->isVisible());
    enter();
    // Picking the room fills code, listed price and unit, then focus moves to the check-in box.
    QCOMPARE(f->Cell(0, "房号"), QString("8101"));
    QCOMPARE(f->Cell(0, "单价"), QString("120.00"));  // the room's price, as amounts show
    QCOMPARE(f->Cell(0, "单位"), QString("天"));
    QCOMPARE(focusName(), QString("BoxInDate"));
    replaceText("2017-05-24 14:00");
    enter();
    QCOMPARE(focusName(), QString("BoxOutDate"));
    // Quantity is recomputed as the check-out text changes, before Enter: three nights between the
    // two times.
    replaceText("2017-05-27 12:00");
    QCOMPARE(f->Cell(0, "数量"), QString("3"));
    // From check-out, Enter moves to the quantity column, then the unit box, then the price
    // column.
    enter();
    QCOMPARE(f->CurrentColumn(), QString("数量"));
    enter();
    QCOMPARE(focusName(), QString("BoxUnit"));
    enter();
    QCOMPARE(f->CurrentColumn(), QString("单价"));
    // Replacing the price recomputes the charge at once: 3 × 100 = 300.00.
    replaceText("100");
    QCOMPARE(f->Cell(0, "房费"), QString("300.00"));
    enter();
    enter();
    QCOMPARE(focusName(), QString("BoxRemark"));
    // Enter on the remark ends the line and moves to the next line's room box.
    enter();
    QCOMPARE(f->CurrentLine(), 1);
    QCOMPARE(focusName(), QString("BoxGoods"));

    // Second room by code: one night at the listed 80.
    type("8102");
    enter();
    replaceText("2017-05-24 14:00");
    enter();
    replaceText("2017-05-25 12:00");
    enter();
    QCOMPARE(f->Cell(1, "数量"), QString("1"));
    enter();  // quantity
    enter();  // unit
    enter();  // price
    QCOMPARE(f->Cell(1, "房费"), QString("80.00"));
    enter();  // charge
    enter();  // remark
    QCOMPARE(f->CurrentLine(), 2);
    enter();  // an empty room ends the lines
    QCOMPARE(focusName(), QString("Edit6"));

    // Edit6 and the next two fields take 20, 100 and 10, stored as otheramt, yjamt and discamt.
    // The total is 380 + 20 + 100 - 10 = 490.00.
    replaceText("20");
    enter();
    replaceText("100");
    enter();
    replaceText("10");
    enter();
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("490.00"));
    enter();
    QCOMPARE(focusName(), QString("Edit14"));
    // A double-click fills the received amount with the total, and the capitals field follows it.
    QTest::mouseDClick(ControlNamed<QLineEdit>(f, "Edit14"), Qt::LeftButton);
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit14")->text(), QString("490.00"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit5")->text(), QString("肆佰玖拾元整"));
    enter();  // the received amount is the last to type: on to the save button
    QCOMPARE(focusName(), QString("BitBtn1"));
    enter();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));

    // The stored receipt.
    QCOMPARE(f->SaleId(), 1);
    QVERIFY(!ControlNamed<QPushButton>(f, "BitBtn1")->isEnabled());
    QSqlQuery q = ExecSql(
        "select billcode,companyname,linkman,phone,adr,idcard,zgname,kjname,skrname,skfsname,"
        "remark,amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt,y1,s1,b1,q1,w1 from ss_sale");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), number);
    QCOMPARE(q.value(1).toString(), QString("张三丰"));
    QCOMPARE(q.value(5).toString(), QString("ID-1"));
    QCOMPARE(q.value(6).toString(), QString("李主管"));
    QCOMPARE(q.value(7).toString(), QString("王会计"));
    QCOMPARE(q.value(8).toString(), CurrentSession().operatorName);
    QCOMPARE(q.value(9).toString(), QString("微信"));
    QCOMPARE(q.value(10).toString(), QString("含早"));
    QCOMPARE(q.value(11).toDouble(), 380.0);
    QCOMPARE(q.value(12).toDouble(), 20.0);
    QCOMPARE(q.value(13).toDouble(), 100.0);
    QCOMPARE(q.value(14).toDouble(), 10.0);
    QCOMPARE(q.value(15).toDouble(), 490.0);
    QCOMPARE(q.value(16).toDouble(), 490.0);
    QCOMPARE(q.value(17).toString(), QString("肆佰玖拾元整"));
    // Digit columns of the received 490, from units upward: 0, 9, 4, then the currency mark in the
    // next column and nothing above it.
    QCOMPARE(q.value(18).toString() + q.value(19).toString() + q.value(20).toString() + q.value(21).toString() +
                 q.value(22).toString(),
             QString("094¥"));
    QVERIFY(!q.next());
    q.finish();
    QSqlQuery d = ExecSql(
        "select tablecode,indate,outdate,qty,unit_name,price,amt,otheramt,yjamt,discamt,totalamt,"
        "factamt,b1,s1,y1 from ss_saledetail order by saledetailid");
    // Each line keeps its own amt, but with two lines it carries half of the header's otheramt,
    // yjamt and discamt (10, 50, 5) and half its total and received amounts (245). b1, s1 and y1
    // are the line amt's digits, 300 giving 3,0,0 and 80 giving ¥,8,0.
    const QList<QVariantList> expected = {{"8101", "2017-05-24 14:00:00", "2017-05-27 12:00:00", 3.0, "天", 100.0,
                                           300.0, 10.0, 50.0, 5.0, 245.0, 245.0, "3", "0", "0"},
                                          {"8102", "2017-05-24 14:00:00", "2017-05-25 12:00:00", 1.0, "天", 80.0, 80.0,
                                           10.0, 50.0, 5.0, 245.0, 245.0, "¥", "8", "0"}};
    for (const QVariantList &row : expected) {
      QVERIFY(d.next());
      // Both sides are compared as text, so a stored 3 and the expected 3.0 both read "3".
      for (int i = 0; i < row.size(); ++i) QCOMPARE(d.value(i).toString(), row[i].toString());
    }
    QVERIFY(!d.next());
    d.finish();
    // Saving writes one log row, for the new receipt.
    QCOMPARE(count("select count(*) from xt_log where logflag=1 and billid=1 and opcontent='【新增】单据'"), 1);
    QCOMPARE(count("select count(*) from xt_log"), 1);
    // New master rows: the payment method and the remark; customer, rooms
    // and unit were known.
    QCOMPARE(QueryValue("select namecode from aa_chargetype where name='微信'").toString(), QString("WX"));
    QCOMPARE(QueryValue("select namecode from aa_remark where name='含早'").toString(), QString("HZ"));
    QCOMPARE(count("select count(*) from aa_company"), 2);
    QCOMPARE(count("select count(*) from aa_goods"), 2);
    QCOMPARE(count("select count(*) from aa_unit"), 1);

    // Saved: the button stays disabled until a new receipt is started.
    QVERIFY(!f->SaveReceipt());
    QCOMPARE(count("select count(*) from ss_sale"), 1);
    // The new-receipt button enables save, clears the lines and asks the rule for a number again,
    // and 0001 is now taken, so the number is 0002.
    QTest::mouseClick(ControlNamed<QPushButton>(f, "BitBtn4"), Qt::LeftButton);
    QVERIFY(ControlNamed<QPushButton>(f, "BitBtn1")->isEnabled());
    QCOMPARE(f->SaleId(), 0);
    QCOMPARE(f->Cell(0, "房号"), QString());
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), "SJ" + QDate::currentDate().toString("yyyyMMdd") + "0002");
    QVERIFY(messages.messages.isEmpty());
  }

  void unknownMasterRowsAreAdded() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    ControlNamed<DropBox>(f, "BoxCompany")->setText("赵六");
    ControlNamed<QLineEdit>(f, "Edit7")->setText("赵六");
    ControlNamed<NameBox>(f, "Edit9")->setText("续住");
    // The frame is never shown here. Cells are set directly and RecalcLine computes the charge, 2
    // × 50 = 100.00.
    f->SetCell(0, "房号", "9001");
    f->SetCell(0, "单位", "晚");
    f->SetCell(0, "数量", "2");
    f->SetCell(0, "单价", "50");
    f->RecalcLine(0, "数量");
    QCOMPARE(f->Cell(0, "房费"), QString("100.00"));
    QVERIFY(f->SaveReceipt());
    // The new customer gets the customer rule's next code after KH0001 and KH0002, and a generated
    // mnemonic.
    QCOMPARE(QueryValue("select tablecode||namecode from aa_company where name='赵六'").toString(),
             QString("KH0003ZL"));
    // The unknown room is added with the line's price as its price. The unit and remark are added
    // as new master rows too.
    QCOMPARE(QueryValue("select price from aa_goods where tablecode='9001'").toDouble(), 50.0);
    QCOMPARE(count("select count(*) from aa_unit where name='晚'"), 1);
    QCOMPARE(count("select count(*) from aa_remark where name='续住'"), 1);
  }

  // Save checks in order: customer, then at least one room line, then each line's numbers. Each
  // failing check shows a message and focuses the field.
  void saveMessagesFocusTheField() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    QVERIFY(!f->SaveReceipt());
    QCOMPARE(messages.last(), QString("客户名称不能为空！"));
    QCOMPARE(focusName(), QString("BoxCompany"));
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
    QVERIFY(!f->SaveReceipt());
    QCOMPARE(messages.last(), QString("入住房间不能为空！"));
    f->SetCell(1, "房号", "8101");
    f->SetCell(1, "数量", "abc");
    f->SetCell(1, "单价", "100");
    f->RecalcLine(1, "数量");
    QCOMPARE(f->Cell(1, "房费"), QString("0.00"));  // quantity counted as 0
    QVERIFY(!f->SaveReceipt());
    // Lines count from 1 in the message while CurrentLine counts from 0, so the second line is 1.
    QCOMPARE(messages.last(), QString("第2行，数量应为数字！"));
    QCOMPARE(f->CurrentLine(), 1);
    QCOMPARE(f->CurrentColumn(), QString("数量"));
    // A failed check stores no receipt and writes no log row.
    QCOMPARE(count("select count(*) from ss_sale"), 0);
    QCOMPARE(count("select count(*) from xt_log"), 0);
  }

  void columnsFoundByDefaultCaptionAndLabelsCaptioned() {
    TestAppDir dir;
    prepare(dir);
    // Reordered and re-captioned columns, a hidden remark column, a renamed label.
    ExecSql("update g_config set colno=2, colcaption='价格' where gridname='单据录入明细' and defaultcaption='单价'");
    ExecSql(
        "update g_config set colno=6, colcaption='间夜' where gridname='单据录入明细' and defaultcaption='入住时间'");
    // colwidth 0 hides the remark column, and the customer label takes its caption from the 单据查询主表
    // grid, with "：" after it.
    ExecSql("update g_config set colwidth=0 where gridname='单据录入明细' and defaultcaption='备注'");
    ExecSql("update g_config set colcaption='宾客' where gridname='单据查询主表' and defaultcaption='客户名称'");
    MessageRecorder messages;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    auto *grid = static_cast<QTableWidget *>(ControlNamed<QTableWidget>(f, "StringGrid1"));
    QCOMPARE(f->ColumnOf("单价"), 2);
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("价格"));
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "数量", "2");
    f->SetCell(0, "单价", "150");
    f->RecalcLine(0, "单价");
    QCOMPARE(f->Cell(0, "房费"), QString("300.00"));
    QCOMPARE(grid->item(0, f->ColumnOf("房费"))->text(), QString("300.00"));
    QVERIFY(grid->isColumnHidden(f->ColumnOf("备注")));
    QVERIFY(f->findChildren<QLabel *>().size() > 0);
    bool found = false;
    for (QLabel *l : f->findChildren<QLabel *>()) found = found || l->text() == QString("宾客：");
    QVERIFY(found);
    // The grid's pop-up command empties the current line.
    f->SelectCell(0, "数量");
    f->ClearCurrentLine();
    QCOMPARE(f->Cell(0, "房号"), QString());
    QCOMPARE(f->Cell(0, "房费"), QString());
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("0.00"));
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "数量", "2");
    f->SetCell(0, "单价", "150");
    f->RecalcLine(0, "单价");
    // The check message names the column as the grid shows it.
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
    f->SetCell(0, "单价", "");
    QVERIFY(!f->SaveReceipt());
    // The message names the column by the caption the grid shows, not by its default caption.
    QCOMPARE(messages.last(), QString("第1行，价格不能为空！"));
  }

  // Typing in the received amount updates the capitals as it goes, and 12.5 gives 壹拾贰元伍角.
  void receivedAmountTypingAndLeaving() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    ControlNamed<QLineEdit>(f, "Edit14")->setFocus();
    replaceText("12.5");
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit5")->text(), QString("壹拾贰元伍角"));
    type("x");  // not a number while typing: capitals unchanged, no message
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit5")->text(), QString("壹拾贰元伍角"));
    QVERIFY(messages.messages.isEmpty());
    // Leaving the field with text that is not a number sets it to "0" and the capitals to 零元整,
    // without a message.
    ControlNamed<QLineEdit>(f, "Edit11")->setFocus();  // leaving resets it
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit14")->text(), QString("0"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit5")->text(), QString("零元整"));
  }

  void printingFollowsTheReprintRule() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    int previews = 0;
    PrintOutputs outputs;
    // Preview, print and design are replaced by counters and stubs, and the previous outputs are
    // restored at the end.
    outputs.preview = [&](const report::PreparedReport &, QWidget *) { ++previews; };
    outputs.print = [](const report::PreparedReport &, QString *) { return true; };
    outputs.design = [](const QString &, QWidget *) { return true; };
    const PrintOutputs previous = SetPrintOutputs(outputs);
    CurrentSession().printPreview = true;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    QCOMPARE(ControlNamed<QComboBox>(f, "BoxPrintStyle")->count(), 2);
    QCOMPARE(ControlNamed<QComboBox>(f, "BoxPrintStyle")->currentText(), QString("A4收据"));  // the default style first
    // Previewing an unsaved new receipt only shows a message.
    f->PrintPreview();
    QCOMPARE(messages.last(), QString("请先保存新增后再打印预览！"));
    messages.clear();
    // With CheckBox1 checked and preview on, saving previews once and raises printqty to 1.
    ControlNamed<QCheckBox>(f, "CheckBox1")->setChecked(true);
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "数量", "1");
    f->SetCell(0, "单价", "120");
    f->RecalcLine(0, "数量");
    QVERIFY(f->SaveReceipt());
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(previews, 1);  // previewed right after saving
    QCOMPARE(count("select printqty from ss_sale where saleid=1"), 1);
    CurrentSettings().repeatprint = false;
    // With repeatprint off, a receipt already printed is not previewed again. With it on, each
    // preview adds one to printqty.
    f->PrintPreview();  // printed once already: nothing, and no message
    QCOMPARE(previews, 1);
    QVERIFY(messages.messages.isEmpty());
    CurrentSettings().repeatprint = true;
    f->PrintPreview();
    QCOMPARE(previews, 2);
    QCOMPARE(count("select printqty from ss_sale where saleid=1"), 2);
    SetPrintOutputs(previous);
  }

  void modifyModeEditsTheStoredReceipt() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    qint64 id = 0;
    {
      ReceiptEntryWindow w;
      DetailEntryFrame *f = w.DetailFrame();
      ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
      f->SetCell(0, "房号", "8101");
      f->SetCell(0, "入住时间", "2017-05-24 14:00");
      f->SetCell(0, "数量", "1");
      f->SetCell(0, "单价", "120");
      f->RecalcLine(0, "数量");
      f->SetCell(1, "房号", "8102");
      f->SetCell(1, "数量", "1");
      f->SetCell(1, "单价", "80");
      f->RecalcLine(1, "数量");
      QVERIFY(f->SaveReceipt());
      id = f->SaleId();
    }
    // Prepared as the modify window prepares it.
    DetailEntryFrame f;
    // The modify frame is set up in this order: mode and sale id, then lists, then the stored
    // receipt, then ready.
    f.SetMode(true, id);
    f.LoadLists();
    f.ResetReceipt();
    f.SetReady(true);
    QCOMPARE(ControlNamed<QLabel>(&f, "Label25")->text(), QString("修改单据"));
    QCOMPARE(ControlNamed<QPushButton>(&f, "BitBtn1")->text(), QString("保存修改(&S)"));
    // In modify mode BitBtn3 shows, BitBtn2 and BitBtn4 are hidden, and the title and save caption
    // change.
    QVERIFY(!ControlNamed<QPushButton>(&f, "BitBtn3")->isHidden());
    QVERIFY(ControlNamed<QPushButton>(&f, "BitBtn2")->isHidden());
    QVERIFY(ControlNamed<QPushButton>(&f, "BitBtn4")->isHidden());
    QCOMPARE(f.Cell(0, "入住时间"), QString("2017-05-24 14:00"));
    // Stored amounts read as everywhere else: with the configured decimals.
    QCOMPARE(f.Cell(1, "房费"), QString("80.00"));
    // Totals are computed from the stored lines: 120 + 80 = 200.00.
    QCOMPARE(ControlNamed<QLineEdit>(&f, "Edit3")->text(), QString("200.00"));
    QSignalSpy closed(&f, &EntryFrameBase::closeHost);
    ControlNamed<NameBox>(&f, "Edit9")->setText("改过");
    QVERIFY(f.SaveReceipt());
    // Saving a modification emits closeHost once, so the host window closes.
    QCOMPARE(closed.count(), 1);
    QVERIFY(f.Saved());
    QCOMPARE(QueryValue("select remark from ss_sale where saleid=?", {id}).toString(), QString("改过"));
    QCOMPARE(count("select count(*) from ss_saledetail where saleid=1"), 2);
    // The two lines had ids 1 and 2, so a lowest id of 3 shows both were deleted and inserted
    // again rather than updated.
    QCOMPARE(count("select min(saledetailid) from ss_saledetail"), 3);  // lines written again
    QCOMPARE(count("select count(*) from xt_log where opcontent='【修改】单据'"), 1);
    // Modify mode checks the number.
    ControlNamed<QLineEdit>(&f, "Edit1")->setText("");
    // Modify mode refuses to save an empty receipt number.
    QVERIFY(!f.SaveReceipt());
    QCOMPARE(messages.last(), QString("单据编号不能为空！"));
  }

  void linesBeyondTheGridSurviveModifyAndCopy() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    // Six lines, so the receipt is saved with more lines than the grid will have later.
    CurrentSettings().rowcnt = 7;  // six lines
    qint64 id = 0;
    {
      ReceiptEntryWindow w;
      DetailEntryFrame *f = w.DetailFrame();
      ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
      for (int i = 0; i < 6; ++i) {
        f->SetCell(i, "房号", QString::number(8101 + i));
        f->SetCell(i, "数量", "1");
        f->SetCell(i, "单价", "100");
        f->RecalcLine(i, "数量");
      }
      // Received set to the total, so the header's factamt and cnamt hold 600.
      ControlNamed<QLineEdit>(f, "Edit14")->setText(ControlNamed<QLineEdit>(f, "Edit3")->text());
      QVERIFY(f->SaveReceipt());
      id = f->SaleId();
    }
    auto linesOf = [](qint64 saleId) {
      // RowsText joins columns with "/" and rows with a space, so six lines give six
      // space-separated parts.
      return RowsText("select tablecode,qty,price,amt from ss_saledetail where saleid=? order by saledetailid",
                      {saleId});
    };
    auto headerOf = [](qint64 saleId) {
      return RowsText("select amt,totalamt,factamt,cnamt from ss_sale where saleid=?", {saleId});
    };
    const QString lines = linesOf(id);
    QCOMPARE(lines.split(' ').size(), 6);
    QCOMPARE(headerOf(id), QString("600/600/600/陆佰元整"));

    CurrentSettings().rowcnt = 5;  // 单据明细行数 lowered to four
    DetailEntryFrame f;
    f.SetMode(true, id);
    f.LoadLists();
    f.ResetReceipt();
    f.SetReady(true);
    // The modify frame grows to the stored six lines although the setting now gives four, so the
    // stored lines are loaded in full.
    QCOMPARE(f.LineCount(), 6);
    ControlNamed<NameBox>(&f, "Edit9")->setText("改过");  // one unrelated header field
    QVERIFY(f.SaveReceipt());
    // Changing one header field rewrites the same six lines and the same header amounts.
    QCOMPARE(linesOf(id), lines);
    QCOMPARE(headerOf(id), QString("600/600/600/陆佰元整"));

    ReceiptEntryWindow w;
    DetailEntryFrame *copy = w.DetailFrame();
    QCOMPARE(copy->LineCount(), 4);
    // Copying into a four-line frame grows it to the copied receipt's six lines.
    copy->CopyReceipt(id);
    QCOMPARE(copy->LineCount(), 6);
    QVERIFY(copy->SaveReceipt());
    QCOMPARE(linesOf(copy->SaleId()), lines);
    QCOMPARE(headerOf(copy->SaleId()), QString("600/600/600/陆佰元整"));
    // A new receipt returns to the configured four lines.
    copy->NewReceipt();  // a new receipt has the configured lines again
    QCOMPARE(copy->LineCount(), 4);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));
  }

  void checkOutFromThePickerRecomputesChargeAndTotals() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "入住时间", "2017-05-24 14:00");
    f->SetCell(0, "退房时间", "2017-05-25 12:00");
    f->SetCell(0, "数量", "1");
    f->SetCell(0, "单价", "388");
    f->RecalcLine(0, "数量");
    f->SetCell(1, "房号", "8102");
    f->SetCell(1, "数量", "1");
    f->SetCell(1, "单价", "80.5");
    f->RecalcLine(1, "数量");
    ControlNamed<QLineEdit>(f, "Edit6")->setText("12");
    // 388 + 80.5 = 468.5 for the rooms, plus 12 in Edit6, gives 480.50.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("480.50"));

    // The check-out box's drop-down opens the picker; the stay grows to two nights.
    f->SelectCell(0, "退房时间");
    QCOMPARE(focusName(), QString("BoxOutDate"));
    // F4 opens the date picker as a modal dialog, which blocks keyClick. The zero-delay timer runs
    // inside that dialog's event loop, sets the new check-out and clicks "b" to close it.
    QTimer::singleShot(0, [] {
      QWidget *picker = QApplication::activeModalWidget();
      QVERIFY(picker);
      picker->findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2017, 5, 26));
      picker->findChild<QTimeEdit *>("DateTimePicker2")->setTime(QTime(12, 0));
      picker->findChild<QPushButton *>("b")->click();
    });
    QTest::keyClick(focused(), Qt::Key_F4);
    QCOMPARE(f->Cell(0, "退房时间"), QString("2017-05-26 12:00"));
    QCOMPARE(f->Cell(0, "数量"), QString("2"));
    // Two nights at 388 give 776.00, and the rooms total becomes 776 + 80.5 = 856.5.
    QCOMPARE(f->Cell(0, "房费"), QString("776.00"));
    QCOMPARE(f->RoomsTotal(), 856.5);
    // The total adds Edit6's 12 to the rooms: 868.50.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("868.50"));
    ControlNamed<QLineEdit>(f, "Edit14")->setText(ControlNamed<QLineEdit>(f, "Edit3")->text());
    QVERIFY(f->SaveReceipt());
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));

    // Stored: every line's quantity × price is its charge, the header sums
    // the lines, and capitals and digit columns are those of the received amount.
    QSqlQuery d = ExecSql("select qty,price,amt,f1||j1||y1||s1||b1 from ss_saledetail order by saledetailid");
    double sum = 0;
    while (d.next()) {
      const double amt = d.value(2).toDouble();
      // 776 and 80.5 are exact in a double, so the product can be compared without a tolerance.
      QCOMPARE(d.value(0).toDouble() * d.value(1).toDouble(), amt);
      QString digits;
      // A line's f1, j1, y1, s1 and b1 are AmtDigit positions 0 to 4 of that line's own amt.
      for (int p = 0; p < 5; ++p) digits += AmtDigit(p, amt);
      QCOMPARE(d.value(3).toString(), digits);
      sum += amt;
    }
    d.finish();
    QCOMPARE(sum, 856.5);
    QSqlQuery h = ExecSql(
        "select amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt,"
        "f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1,yy1,sy1,by1,qy1 from ss_sale");
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toDouble(), sum);
    // Header total is amt + otheramt + yjamt - discamt.
    QCOMPARE(h.value(4).toDouble(), sum + h.value(1).toDouble() + h.value(2).toDouble() - h.value(3).toDouble());
    QCOMPARE(h.value(5).toDouble(), 868.5);
    QCOMPARE(h.value(6).toString(), AmtToCN(868.5));
    // The header's capitals and its 14 digit columns come from the received 868.5, not from the
    // rooms total.
    for (int p = 0; p < 14; ++p) QCOMPARE(h.value(7 + p).toString(), AmtDigit(p, 868.5));
  }

  void staleChargeIsRecomputedNotStored() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "数量", "1");
    f->SetCell(0, "单价", "388");
    f->RecalcLine(0, "数量");
    // The charge cell still holds 388 from one night, while the quantity now says 2.
    f->SetCell(0, "数量", "2");  // written without recalculating the line
    ControlNamed<QLineEdit>(f, "Edit14")->setText("388");
    QVERIFY(!f->SaveReceipt());
    // Saving finds the charge is not quantity × price. It recomputes the line to 776.00 and the
    // total, focuses the charge cell and stores nothing.
    QCOMPARE(messages.last(), QString("第1行，房费与数量×单价不符，已重新计算，请核对后再保存！"));
    QCOMPARE(count("select count(*) from ss_sale"), 0);
    QCOMPARE(f->CurrentColumn(), QString("房费"));
    QCOMPARE(f->Cell(0, "房费"), QString("776.00"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("776.00"));
    ControlNamed<QLineEdit>(f, "Edit14")->setText(ControlNamed<QLineEdit>(f, "Edit3")->text());
    // With the received amount matching the new total, the second save goes through.
    QVERIFY(f->SaveReceipt());
    QCOMPARE(RowsText("select amt,factamt from ss_saledetail"), QString("776/776"));
  }

  // A long customer list is read a page at a time, in code order, and the
  // rest follows on scrolling or moving past the last row read.
  void longCustomerListIsReadInPages() {
    TestAppDir dir;
    prepare(dir);
    {
      Transaction t;
      // Customers KH1001 to KH1450 in one transaction, plus the two seeded ones, make 452.
      for (int i = 1; i <= 450; ++i)
        ExecSql("insert into aa_company(companyid,tablecode,name,namecode)values(?,?,?,?)",
                {100 + i, QString("KH%1").arg(1000 + i), QString("客户%1").arg(i), "KH"});
      QVERIFY(t.Commit());
    }
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    // The drop-down lists every customer in code order, reading only the first page, so KH0001
    // comes first.
    ControlNamed<DropBox>(f, "BoxCompany")->showPopup();  // the drop-down arrow: every customer
    PickList *list = ControlNamed<PickList>(f, "CompanyDB");
    QVERIFY(list->isVisible());
    QCOMPARE(list->rowCount(), kSearchPageRows);
    QCOMPARE(list->selectedRow().value("tablecode").toString(), QString("KH0001"));
    // Reaching the bottom reads one more page.
    list->scrollToBottom();
    QCOMPARE(list->rowCount(), 2 * kSearchPageRows);
    // Moving past the end reads the remaining rows and stops on the last, KH1450, at row 451.
    list->moveSelection(1000);  // past the end: reads the rest, stops at the last
    QCOMPARE(list->rowCount(), 452);
    QCOMPARE(list->selectedRow().value("tablecode").toString(), QString("KH1450"));
    // Up moves to row 450, KH1449, and Enter puts that customer's name in the box.
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(list->currentRow(), 450);
    enter();
    QCOMPARE(ControlNamed<DropBox>(f, "BoxCompany")->text(), QString("客户449"));
  }

  void mouseElsewhereClosesTheList() {
    TestAppDir dir;
    prepare(dir);
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    // "kh" matches both customers' codes.
    type("kh");  // both customer codes
    QVERIFY(ControlNamed<PickList>(f, "CompanyDB")->isVisible());
    QCOMPARE(ControlNamed<PickList>(f, "CompanyDB")->rowCount(), 2);
    // Down moves the list's current row to 1 while focus stays in the box.
    QTest::keyClick(focused(), Qt::Key_Down);  // Down moves in the list, not the box
    QCOMPARE(ControlNamed<PickList>(f, "CompanyDB")->currentRow(), 1);
    // A click near the top of the list picks its first row, fills the customer and moves focus on.
    QTest::mouseClick(ControlNamed<PickList>(f, "CompanyDB")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ControlNamed<DropBox>(f, "BoxCompany")->text(), QString("张三丰"));  // a click picks the row
    QCOMPARE(focusName(), QString("BoxZG"));
    ControlNamed<DropBox>(f, "BoxCompany")->setFocus();
    type("x");
    QVERIFY(ControlNamed<PickList>(f, "CompanyDB")->isVisible());
    // Clicking another field closes the open list.
    QTest::mouseClick(ControlNamed<QLineEdit>(f, "Edit8"), Qt::LeftButton);
    QVERIFY(!ControlNamed<PickList>(f, "CompanyDB")->isVisible());
  }
};

HOTEL_TEST_MAIN(TestEntryDetail)
#include "tst_entrydetail.moc"
