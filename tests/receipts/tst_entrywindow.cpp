// The entry window: the no-detail frame's single-line receipt, switching
// between the frames, copying a stored receipt, unsaved changes, and a save
// that fails in the database.
#include <QApplication>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/session.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/registerreceipts.h"
#include "receipts/ui/singlelineentryframe.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// Each helper acts on whichever widget holds keyboard focus at that moment, so a key goes wherever
// the frame's own focus moves put it.
QWidget *focused() { return QApplication::focusWidget(); }
// ASCII text is sent as key clicks. Any other character, as in "张三丰", makes the whole string go as
// one QInputMethodEvent commit, the way an input method delivers it.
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
void enter() { QTest::keyClick(focused(), Qt::Key_Return); }
// Ctrl+A selects the focused editor's text first, so the typed text replaces it instead of being
// added to it. For example, "x" replaces the quantity below.
void replaceText(const QString &t) {
  QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
  type(t);
}
// When focus sits in the line edit inside an editable combo box, the combo box's name is reported
// instead. That way "BoxGoods" matches whichever of the two holds focus.
QString focusName() {
  QWidget *w = focused();
  if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget())) w = w->parentWidget();
  return w ? w->objectName() : QString();
}
int count(const QString &sql) { return QueryValue(sql).toInt(); }
// The date part of bill numbers: the first receipt of the day is "SJ" + today() + "0001".
QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

// Stores one customer (ZSF) and one room, 8101 at 120. The settings are loaded from the database
// and then overridden in memory: two decimals for amounts (hence "120.00"), no amount unit, and no
// printing or SMS after a save.
void prepare() {
  ExecSql(
      "insert into aa_company(companyid,tablecode,name,namecode,linkman,phone)"
      "values(1,'KH0001','张三丰','ZSF','张三丰','13900001111')");
  ExecSql(
      "insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price)values(1,'8101','豪华间','HHJ','天',120)");
  ExecSql("insert into xt_tablekey(tablename,maxkey)values('aa_company',1),('aa_goods',1)");
  // The overrides below must follow these loads, since a load resets them; the first test reloads
  // and sets amtpoint again for that reason.
  LoadSystemSettings();
  LoadSmsSettings();
  CurrentSettings().amtpoint = 2;
  CurrentSettings().amtunit = "";
  CurrentSettings().rowcnt = 5;
  CurrentSession().printAfterSave = false;
  CurrentSmsSettings().sendMoment = SmsSendMoment::Never;
}

// Two lines: 8101, 3 × 100 = 300, and 8102, 1 × 80 = 80, so the receipt totals 380 and 380 is
// received. RecalcLine with column 数量 works out each line's amounts as if its quantity had been
// edited. Room 8102 is not among the goods prepare() stores.
void fillDetail(DetailEntryFrame *f) {
  ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
  f->SetCell(0, "房号", "8101");
  f->SetCell(0, "入住时间", "2017-05-24 14:00");
  f->SetCell(0, "数量", "3");
  f->SetCell(0, "单价", "100");
  f->RecalcLine(0, "数量");
  f->SetCell(1, "房号", "8102");
  f->SetCell(1, "数量", "1");
  f->SetCell(1, "单价", "80");
  f->RecalcLine(1, "数量");
  ControlNamed<QLineEdit>(f, "Edit14")->setText("380");
}

// The window's own mode button ("SpeedButton1" on its top bar "Panel1"); the
// frames have a button of that name too.
QToolButton *switchModeButton(ReceiptEntryWindow &w) {
  // Only a Panel1 directly under the window is searched, so the bars and buttons of the same name
  // inside the frames are never picked up.
  auto *bar = w.findChild<QWidget *>("Panel1", Qt::FindDirectChildrenOnly);
  return bar ? bar->findChild<QToolButton *>("SpeedButton1") : nullptr;
}
}  // namespace

class TestEntryWindow : public QObject {
  Q_OBJECT
 private slots:
  void noDetailReceiptByKeyboardHasOneLine() {
    TestAppDir dir;
    prepare();
    // Setting cfgvalues to 1 under accountsetid 4 makes the window open on the no-detail frame.
    // The mode switch writes this same value, as the next test checks.
    ExecUpdate("xt_accountset", "cfgvalues=1", "accountsetid=4");
    LoadSystemSettings();
    LoadSmsSettings();
    CurrentSettings().amtpoint = 2;
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.NoDetailShown());
    QCOMPARE(switchModeButton(w)->text(), QString("切换到有明细模式"));
    SingleLineEntryFrame *f = w.NoDetailFrame();
    // The route is goods, customer, quantity, unit, price, then other fees, deposit, discount and
    // received amount. Each Return moves to the next field.
    QCOMPARE(focusName(), QString("BoxGoods"));
    type("hhj");
    enter();
    QCOMPARE(ControlNamed<DropBox>(f, "BoxGoods")->text(), QString("8101"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit6")->text(), QString("120.00"));  // the room's price, as amounts show
    QCOMPARE(focusName(), QString("BoxCompany"));
    type("zsf");
    enter();
    QCOMPARE(focusName(), QString("Edit5"));
    replaceText("x");
    enter();  // leaving with a quantity that is no number makes it 1
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit5")->text(), QString("1"));
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit4")->text(), QString("120.00"));
    ControlNamed<QLineEdit>(f, "Edit5")->setFocus();
    replaceText("2");
    enter();
    QCOMPARE(focusName(), QString("BoxUnit"));
    enter();
    replaceText("150");
    enter();
    QCOMPARE(focusName(), QString("Edit13"));
    replaceText("10");
    enter();
    replaceText("100");
    enter();
    replaceText("20");
    enter();
    // 2 × 150 = 300, plus 10 other fees, plus 100 deposit, minus 20 discount, gives 390.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit4")->text(), QString("390.00"));
    enter();
    QCOMPARE(focusName(), QString("Edit14"));
    // After the double-click, the received field and the capitals field agree: Edit10 reads 390 in
    // capitals, and the stored factamt below is 390.
    QTest::mouseDClick(ControlNamed<QLineEdit>(f, "Edit14"), Qt::LeftButton);
    QCOMPARE(f->findChild<QLineEdit *>("Edit10")->text(), QString("叁佰玖拾元整"));
    for (int i = 0; i < 7; ++i) enter();  // Edit10, BoxZG, BoxKJ, BoxSKR, BoxSKFS, Edit9, save button
    QCOMPARE(focusName(), QString("BitBtn1"));
    // Return on the save button saves the receipt; no message may appear.
    enter();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));

    // RowsText joins columns with "/" and rows with a space. billtype 1 marks a no-detail receipt,
    // which stores exactly one line.
    QCOMPARE(RowsText("select billtype,amt,otheramt,totalamt,factamt from ss_sale"), QString("1/300/10/390/390"));
    QCOMPARE(count("select count(*) from ss_saledetail"), 1);
    QCOMPARE(RowsText("select tablecode,qty,unit_name,price,amt,otheramt,yjamt,discamt,totalamt,remark,b1||s1||y1 "
                      "from ss_saledetail"),
             QString("8101/2/天/150/300/10/100/20/390//300"));
    // One log row is written for the one save.
    QCOMPARE(count("select count(*) from xt_log"), 1);
    QCOMPARE(count("select count(*) from aa_unit where name='天'"), 1);  // a unit new to the unit list
    QVERIFY(!ControlNamed<QPushButton>(f, "BitBtn1")->isEnabled());
  }

  void switchingStoresTheChoiceAndRenumbers() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    ReceiptEntryWindow w;
    QVERIFY(!w.NoDetailShown());
    QCOMPARE(switchModeButton(w)->text(), QString("切换到无明细模式"));
    // Before any save, both frames show the first number of the day.
    const QString number = "SJ" + today() + "0001";
    QCOMPARE(ControlNamed<QLineEdit>(w.NoDetailFrame(), "Edit1")->text(), number);
    // The detail frame stores a receipt under the number both frames show.
    fillDetail(w.DetailFrame());
    QVERIFY(w.DetailFrame()->SaveReceipt());
    // Switching after the save gives the no-detail frame the next number, 0002, without marking it
    // changed. It also stores the choice as cfgvalues 1 and sets receiptsample.
    QTest::mouseClick(switchModeButton(w), Qt::LeftButton);
    QVERIFY(w.NoDetailShown());
    QCOMPARE(switchModeButton(w)->text(), QString("切换到有明细模式"));
    QCOMPARE(ControlNamed<QLineEdit>(w.NoDetailFrame(), "Edit1")->text(), "SJ" + today() + "0002");
    QVERIFY(!w.NoDetailFrame()->IsChanged());  // a new number is no edit of the operator
    QCOMPARE(QueryValue("select cfgvalues from xt_accountset where accountsetid=4").toString(), QString("1"));
    QVERIFY(CurrentSettings().receiptsample);
    // Switching back stores 0.
    QTest::mouseClick(switchModeButton(w), Qt::LeftButton);
    QVERIFY(!w.NoDetailShown());
    QCOMPARE(QueryValue("select cfgvalues from xt_accountset where accountsetid=4").toString(), QString("0"));
    // The saved detail receipt keeps its number; the button stays disabled.
    QCOMPARE(ControlNamed<QLineEdit>(w.DetailFrame(), "Edit1")->text(), number);
  }

  // The copy goes into whichever frame matches the receipt's layout. It keeps customer, lines and
  // amounts, but takes today's date, a fresh number, SaleId 0 and the changed mark. Saving the
  // copy therefore inserts a new receipt.
  void copyCommandFillsTheFrameOfTheReceiptsKind() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    RegisterReceiptsScreens();
    RegisterReceiptsTourShots();
    // FindChild returns a factory, and calling it creates the window.
    QWidget *child = FindChild("单据录入")();
    QVERIFY(child);
    auto *w = qobject_cast<ReceiptEntryWindow *>(child);
    QVERIFY(w);
    // Store a detail receipt dated in the past and a no-detail one.
    fillDetail(w->DetailFrame());
    ControlNamed<QDateEdit>(w->DetailFrame(), "DateTimePicker1")->setDate(QDate(2017, 5, 24));
    QVERIFY(w->DetailFrame()->SaveReceipt());
    const qint64 detailId = w->DetailFrame()->SaleId();
    ExecSql("update ss_sale set billtype=1 where saleid=?", {detailId});  // copy it as a no-detail receipt too
    w->DetailFrame()->NewReceipt();

    // What the main window does for the receipt query: the menu item of "PopupMenu1".
    CurrentSession().receiptToCopy.saleId = detailId;
    CurrentSession().receiptToCopy.layout = ReceiptLayout::Detail;
    auto *menu = w->findChild<QMenu *>("PopupMenu1");
    QVERIFY(menu);
    // The item is found by its text, since the menu is only searched by its object name.
    QAction *copy = nullptr;
    for (QAction *a : menu->actions())
      if (a->text() == "复制单据") copy = a;
    QVERIFY(copy);
    copy->trigger();
    DetailEntryFrame *f = w->DetailFrame();
    QCOMPARE(ControlNamed<DropBox>(f, "BoxCompany")->text(), QString("张三丰"));
    QCOMPARE(f->Cell(0, "房号"), QString("8101"));
    QCOMPARE(f->Cell(0, "入住时间"), QString("2017-05-24 14:00"));
    QCOMPARE(f->Cell(1, "房费"), QString("80.00"));  // copied amounts read as amounts do
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit14")->text(), QString("380.00"));
    QCOMPARE(ControlNamed<QDateEdit>(f, "DateTimePicker1")->date(), QDate::currentDate());
    // The copy gets 0002 because the stored original used 0001. The second copy below gets 0003.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), "SJ" + today() + "0002");
    QCOMPARE(f->SaleId(), 0);
    QVERIFY(f->IsChanged());
    QVERIFY(f->SaveReceipt());
    QCOMPARE(count("select count(*) from ss_sale"), 2);
    // The copy is the second receipt, so its saleid is 2, and both lines went with it.
    QCOMPARE(count("select count(*) from ss_saledetail where saleid=2"), 2);
    QCOMPARE(QueryValue("select billdate from ss_sale where saleid=2").toString(),
             QDate::currentDate().toString("yyyy-MM-dd"));

    // A no-detail receipt while the detail frame shows: the window switches.
    CurrentSession().receiptToCopy.layout = ReceiptLayout::NoDetail;
    copy->trigger();
    QVERIFY(w->NoDetailShown());
    QCOMPARE(QueryValue("select cfgvalues from xt_accountset where accountsetid=4").toString(), QString("1"));
    QCOMPARE(ControlNamed<DropBox>(w->NoDetailFrame(), "BoxGoods")->text(), QString("8101"));
    QCOMPARE(ControlNamed<QLineEdit>(w->NoDetailFrame(), "Edit1")->text(), "SJ" + today() + "0003");
    QCOMPARE(ControlNamed<DropBox>(w->NoDetailFrame(), "BoxInDate")->text(), QString("2017-05-24 14:00"));
    delete w;
  }

  // Each answer is queued before the action that asks the question. A clean frame closes without
  // asking; Cancel keeps the window open; No on 新单 clears without saving; Yes on close saves.
  void unsavedChangesAreOffered() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    QVERIFY(!f->IsChanged());
    QVERIFY(w.close());  // nothing typed: no question
    QVERIFY(messages.messages.isEmpty());
    w.show();
    fillDetail(f);
    messages.answerNext(MsgAnswer::Cancel);
    QVERIFY(!w.close());
    QCOMPARE(messages.last(), QString("当前数据已更改，是否保存？"));
    messages.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlNamed<QPushButton>(f, "BitBtn4"), Qt::LeftButton);  // 新单: discards on No
    QCOMPARE(f->Cell(0, "房号"), QString());
    QCOMPARE(count("select count(*) from ss_sale"), 0);
    fillDetail(f);
    messages.answerNext(MsgAnswer::Yes);
    QVERIFY(w.close());  // saved on Yes
    QCOMPARE(count("select count(*) from ss_sale"), 1);
  }

  void modifyingNoDetailReceiptKeepsOneLine() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    qint64 id = 0;
    {
      ReceiptEntryWindow w;
      if (!w.NoDetailShown()) w.SwitchMode();
      SingleLineEntryFrame *f = w.NoDetailFrame();
      ControlNamed<DropBox>(f, "BoxGoods")->setText("8101");
      ControlNamed<DropBox>(f, "BoxCompany")->setText("张三丰");
      ControlNamed<QLineEdit>(f, "Edit5")->setText("2");
      ControlNamed<QLineEdit>(f, "Edit6")->setText("150");
      QCOMPARE(ControlNamed<QLineEdit>(f, "Edit4")->text(), QString("300.00"));
      QVERIFY(f->SaveReceipt());
      id = f->SaleId();
    }
    SingleLineEntryFrame f;
    // Modify mode for the stored id. Lists are loaded before ResetReceipt reads the receipt into
    // the fields.
    f.SetMode(true, id);
    f.LoadLists();
    f.ResetReceipt();
    QCOMPARE(ControlNamed<QPushButton>(&f, "BitBtn1")->text(), QString("保存修改(&S)"));
    QCOMPARE(ControlNamed<QLineEdit>(&f, "Edit5")->text(), QString("2"));
    QCOMPARE(ControlNamed<QLineEdit>(&f, "Edit6")->text(), QString("150.00"));
    ControlNamed<QLineEdit>(&f, "Edit5")->setText("3");
    // The amount follows the quantity: 3 × 150 = 450.
    QCOMPARE(ControlNamed<QLineEdit>(&f, "Edit4")->text(), QString("450.00"));
    ControlNamed<QLineEdit>(&f, "Edit14")->setText("450");
    QVERIFY(f.SaveReceipt());
    QVERIFY(f.Saved());
    // The save updates the one stored line instead of adding a second.
    QCOMPARE(count("select count(*) from ss_saledetail"), 1);
    QCOMPARE(RowsText("select qty,amt,factamt from ss_saledetail"), QString("3/450/450"));
    QCOMPARE(RowsText("select amt,cnamt from ss_sale"), QString("450/肆佰伍拾元整"));
  }

  void tourShotsShowBothFrames() {
    TestAppDir dir;
    prepare();
    MessageRecorder messages;
    RegisterReceiptsScreens();
    RegisterReceiptsTourShots();
    QStringList names;
    for (const TourShot &shot : TourShots()) {
      // Shots named "23_" show the detail frame and shots named "24_" the no-detail frame, as the
      // comparison below checks.
      if (!shot.name.startsWith("23_") && !shot.name.startsWith("24_")) continue;
      names << shot.name;
      QWidget *w = shot.make();
      auto *form = qobject_cast<ReceiptEntryWindow *>(w);
      QVERIFY(form);
      QCOMPARE(form->NoDetailShown(), shot.name.startsWith("24_"));
      if (shot.name.endsWith("filled"))
        QCOMPARE(ControlNamed<QLineEdit>(form->ShownFrame(), form->NoDetailShown() ? "Edit4" : "Edit3")->text(),
                 QString(shot.name.startsWith("23_") ? "490.00" : "390.00"));
      QVERIFY(!w->grab().isNull());
      delete w;
    }
    names.removeDuplicates();  // registered once per test that registers
    // Two layouts, each with an empty and a filled shot, make four distinct names.
    QCOMPARE(names.size(), 4);
    QVERIFY(messages.messages.isEmpty());
  }

  void failedSaveReportsAndKeepsTheReceipt() {
    TestAppDir dir;
    prepare();
    // Every insert into ss_saledetail is refused, so the save fails after the receipt header and
    // before the lines.
    AddRefusingTrigger("fail_lines", "ss_saledetail", "insert");
    MessageRecorder messages;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    fillDetail(f);
    // This payment method must leave no aa_chargetype row once the save fails.
    ControlNamed<DropBox>(f, "BoxSKFS")->setText("支付宝");
    QVERIFY(!f->SaveReceipt());
    QCOMPARE(messages.last(), QString("保存新增失败！"));
    QCOMPARE(f->SaleId(), 0);
    QVERIFY(ControlNamed<QPushButton>(f, "BitBtn1")->isEnabled());
    QCOMPARE(f->Cell(1, "房号"), QString("8102"));
    // Nothing from the failed save remains: no receipt, line, log or payment method row, and no
    // new key counters in xt_tablekey.
    for (const char *table : {"ss_sale", "ss_saledetail", "xt_log", "aa_chargetype"})
      QCOMPARE(count(QString("select count(*) from %1").arg(table)), 0);
    QCOMPARE(count("select count(*) from xt_tablekey where tablename in ('ss_sale','ss_saledetail','xt_log')"), 0);
    DropRefusingTrigger("fail_lines", "ss_saledetail");
    // With the trigger gone, the same filled frame saves, and the receipt gets saleid 1 because
    // the failed attempt used up no key.
    QVERIFY(f->SaveReceipt());
    QCOMPARE(f->SaleId(), 1);
  }
};

HOTEL_TEST_MAIN(TestEntryWindow)
#include "tst_entrywindow.moc"
