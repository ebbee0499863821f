// Receipt entry without the mouse, inside the main window as the front desk
// uses it: the route through header, lines and footer, leaving the line grid
// with Tab, Shift+Tab and Ctrl+Enter, saving with Ctrl+S and with one Alt+S
// while the 系统 menu keeps its own key, and the stored number in the status bar.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "app/ui/registerscreens.h"
#include "core/session.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "receipts/amounts.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/receiptmodifydialog.h"
#include "shell/ui/mainwindow.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
QWidget *focused() { return QApplication::focusWidget(); }
void type(const QString &t) {
  bool ascii = true;
  for (QChar c : t) ascii = ascii && c.unicode() < 128;
  if (ascii) {
    QTest::keyClicks(focused(), t);
    return;
  }
  QInputMethodEvent e;
  e.setCommitString(t);
  QApplication::sendEvent(focused(), &e);
}
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), k, m); }
void enter() { key(Qt::Key_Return); }
void replaceText(const QString &t) {
  key(Qt::Key_A, Qt::ControlModifier);
  type(t);
}
QString focusName() {
  QWidget *w = focused();
  if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget())) w = w->parentWidget();
  return w ? w->objectName() : QString();
}
int count(const QString &sql) { return QueryValue(sql).toInt(); }
QString number(int serial) {
  return "SJ" + QDate::currentDate().toString("yyyyMMdd") + QString::number(serial).rightJustified(4, '0');
}

void prepare() {
  ExecSql(
      "insert into aa_company(companyid,tablecode,name,namecode,linkman,phone)"
      "values(1,'KH0001','张三丰','ZSF','张三丰','13900001111')");
  ExecSql(
      "insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price)values(1,'8101','豪华间','HHJ','天',120)");
  ExecSql(
      "insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price)values(2,'8102','标准间','BZJ','天',80)");
  ExecSql("insert into xt_tablekey(tablename,maxkey)values('aa_company',1),('aa_goods',2)");
  LoadSystemSettings();
  LoadSmsSettings();
  CurrentSettings().amtpoint = 2;
  CurrentSettings().amtunit = "";
  CurrentSettings().rowcnt = 5;  // four lines
  CurrentSession().printAfterSave = false;
  CurrentSmsSettings().sendMoment = SmsSendMoment::Never;
}
}  // namespace

class TestEntryKeyboard : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    SetBusyHintHandler([](bool, const QString &) {});
    RegisterAllScreens();
  }

  void twoLineReceiptByKeysSavedWithCtrlSAndWithOneAltS() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    auto *main = new MainWindow;
    main->resize(1280, 800);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QMdiSubWindow *child = main->FindChildWindow("单据录入");
    QVERIFY(child);
    auto *sale = qobject_cast<ReceiptEntryWindow *>(child->widget());
    QVERIFY(sale && !sale->NoDetailShown());
    DetailEntryFrame *f = sale->DetailFrame();
    QTRY_COMPARE(focusName(), QString("BoxCompany"));

    // Customer, two lines, other fees, deposit, discount and the received
    // amount, in the order a clerk types them.
    auto enterReceipt = [&] {
      type("zsf");
      enter();
      QCOMPARE(focusName(), QString("BoxZG"));
      for (int i = 0; i < 5; ++i) enter();  // BoxKJ, BoxSKR, BoxSKFS, Edit9, the first room cell
      QCOMPARE(focusName(), QString("BoxGoods"));
      type("hhj");
      enter();
      replaceText("2017-05-24 14:00");
      enter();
      replaceText("2017-05-26 12:00");
      QCOMPARE(f->Cell(0, "房费"), QString("240.00"));  // two nights at 120
      for (int i = 0; i < 6; ++i) enter();              // quantity, unit, price, charge, remark, next line
      QCOMPARE(f->CurrentLine(), 1);
      QCOMPARE(focusName(), QString("BoxGoods"));
      type("8102");
      enter();
      key(Qt::Key_Return, Qt::ControlModifier);  // out of the grid from any cell
      QCOMPARE(focusName(), QString("Edit6"));
      type("30");  // typed over the "0" it came with
      enter();
      type("100");
      enter();
      type("10");
      enter();
      QCOMPARE(ControlNamed<QLineEdit>(f, "Edit3")->text(), QString("440.00"));
      enter();
      QCOMPARE(focusName(), QString("Edit14"));
      type("440");
      QCOMPARE(ControlNamed<QLineEdit>(f, "Edit6")->text(), QString("30"));
      QCOMPARE(ControlNamed<QLineEdit>(f, "Edit11")->text(), QString("100"));
      QCOMPARE(ControlNamed<QLineEdit>(f, "Edit14")->text(), QString("440"));
    };
    auto checkStored = [&](const QString &billCode) {
      QCOMPARE(RowsText("select companyname,amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt from ss_sale "
                        "where billcode=?",
                        {billCode}),
               QString("张三丰/320/30/100/10/440/440/肆佰肆拾元整"));
      QCOMPARE(RowsText("select d.tablecode,d.qty,d.price,d.amt from ss_saledetail d join ss_sale s on "
                        "s.saleid=d.saleid where s.billcode=? order by d.saledetailid",
                        {billCode}),
               QString("8101/2/120/240 8102/1/80/80"));
    };

    enterReceipt();
    key(Qt::Key_S, Qt::ControlModifier);  // Ctrl+S from the field being typed
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(count("select count(*) from ss_sale"), 1);
    checkStored(number(1));
    QVERIFY(!ControlNamed<QPushButton>(f, "BitBtn1")->isEnabled());
    QCOMPARE(main->StatusText(0), "已保存单据：" + number(1));

    key(Qt::Key_N, Qt::AltModifier);  // 新单(&N)
    QTRY_COMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), number(2));
    QCOMPARE(focusName(), QString("BoxCompany"));
    enterReceipt();
    enter();  // the received amount is the last to type: on to the save button
    QCOMPARE(focusName(), QString("BitBtn1"));
    key(Qt::Key_S, Qt::AltModifier);  // one press saves
    QTRY_COMPARE(count("select count(*) from ss_sale"), 2);
    QVERIFY(!QApplication::activePopupWidget());
    checkStored(number(2));
    QCOMPARE(main->StatusText(0), "已保存单据：" + number(2));
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));

    // The 系统 menu keeps a key of its own.
    key(Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(qobject_cast<QMenu *>(QApplication::activePopupWidget())->title(), QString("系统(&X)"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // A modified receipt is reported too.
    {
      const qint64 id = QueryValue("select saleid from ss_sale where billcode=?", {number(1)}).toLongLong();
      ReceiptModifyDialog modify(id, ReceiptLayout::Detail);
      ControlNamed<NameBox>(modify.Frame(), "Edit9")->setText("改过");
      QVERIFY(modify.Frame()->SaveReceipt());
      QCOMPARE(main->StatusText(0), "已修改单据：" + number(1));
    }
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));
    delete main;  // without the exit question or a backup
  }

  void tabAndShiftTabLeaveTheGridAtItsEnds() {
    TestAppDir dir;
    prepare();
    CurrentSettings().rowcnt = 3;  // two lines
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    const int cells = 2 * 8;  // two lines of eight columns after the line number

    ControlNamed<NameBox>(f, "Edit9")->setFocus();
    key(Qt::Key_Tab);
    QCOMPARE(focusName(), QString("BoxGoods"));
    key(Qt::Key_Tab, Qt::ShiftModifier);  // before the first cell: back to the header
    QCOMPARE(focusName(), QString("Edit9"));
    key(Qt::Key_Tab);
    for (int i = 1; i < cells; ++i) key(Qt::Key_Tab);
    QCOMPARE(f->CurrentLine(), 1);
    QCOMPARE(f->CurrentColumn(), QString("备注"));
    key(Qt::Key_Tab);  // after the last cell: on to the footer, its text selected
    QCOMPARE(focusName(), QString("Edit6"));
    type("30");
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit6")->text(), QString("30"));
    key(Qt::Key_Tab);
    QCOMPARE(focusName(), QString("Edit11"));
    type("5");
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit11")->text(), QString("5"));

    ControlNamed<QLineEdit>(f, "Edit6")->setFocus();
    key(Qt::Key_Tab, Qt::ShiftModifier);  // back into the grid at its last cell
    QCOMPARE(focusName(), QString("BoxRemark"));
    QCOMPARE(f->CurrentLine(), 1);
    for (int i = 1; i < cells; ++i) key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(f->CurrentLine(), 0);
    QCOMPARE(f->CurrentColumn(), QString("房号"));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QString("Edit9"));

    // Ctrl+Enter leaves from a cell of the grid's own editor too.
    f->SelectCell(0, "单价");
    QVERIFY(ControlNamed<QTableWidget>(f, "StringGrid1")->isAncestorOf(focused()) ||
            focused() == ControlNamed<QTableWidget>(f, "StringGrid1"));
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(focusName(), QString("Edit6"));
    QVERIFY(messages.messages.isEmpty());
  }
};

HOTEL_TEST_MAIN(TestEntryKeyboard)
#include "tst_entrykeyboard.moc"
