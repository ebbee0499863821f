// The receipt query window driven like the operator does: ranges, searches,
// the line list, deleting, printing, modifying and the receipt's log.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include "core/queryhooks.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/listexport.h"
#include "reports/receiptactions.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/operatorlogdialog.h"
#include "reports/ui/receiptquerywindow.h"
#include "reports/ui/registerreports.h"
#include "support/controlnamed.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"
#include "widgets/failurelistdialog.h"

namespace {

// Stored dates are text in ISO form, so a QDate of the 24th of May 2017 becomes "2017-05-24"; text
// in this form sorts and compares in the same order as the dates themselves.
QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// One ss_saledetail row: room is written to tablecode, and the two dates go in as plain text
// exactly as given. Tests build these as brace lists like {room, {}, {}, {}}, which leaves the
// dates empty.
struct Line {
  QString room;
  QString inDate;
  QString outDate;
  QString remark = QString();  // initialised, so a line may leave it out
};

// Inserts one header of billtype 0 and then one detail row per line, all inside a single
// Transaction, and returns the new saleid. printQty lets a test start a receipt as already
// printed. fact is stored as factamt, which the sorting and export tests read.
qint64 addReceipt(const QDate &date, const QString &code, const QString &company, const QString &phone = QString(),
                  const QList<Line> &lines = {}, int printQty = 0, double fact = 100) {
  // Opened before the first insert, so the header and its lines are committed together by the
  // Commit below.
  Transaction t;
  const qint64 id = NextKey(QStringLiteral("ss_sale"));
  ExecSql(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,phone,factamt,printqty)"
                         "values(?,0,?,?,?,?,?,?)"),
          {id, dateText(date), code, company, phone, fact, printQty});
  // Each line gets its own key from the ss_saledetail sequence and points back at the header
  // through its saleid.
  for (const Line &l : lines)
    ExecSql(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,remark)"
                           "values(?,?,?,?,?,?)"),
            {NextKey(QStringLiteral("ss_saledetail")), id, l.room, l.inDate, l.outDate, l.remark});
  // Committed only after every line is in, so the window never reads a header without its lines.
  t.Commit();
  return id;
}

// Returns the first column of the first row as an int, for example 2 from "select count(*) ...".
// Binds fill the ? placeholders in order.
int count(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds).toInt(); }

// Collects the bill codes in the model's row order, so a comparison checks which receipts are
// listed and also their order. In these tests the newest receipt comes first.
QStringList listedCodes(ReceiptQueryWindow &form) {
  QStringList codes;
  for (int r = 0; r < form.ListModel()->rowCount(); ++r) codes << form.ListModel()->BillCode(r);
  return codes;
}

// Collects the text of column 0 of the line model. That column holds the room of each line of the
// receipt currently selected in the list.
QStringList lineRooms(ReceiptQueryWindow &form) {
  QStringList rooms;
  for (int r = 0; r < form.LineModel()->rowCount(); ++r) rooms << form.LineModel()->item(r, 0)->text();
  return rooms;
}

// Runs `act` on the next modal dialog as soon as it is open.
void onModal(std::function<void(QWidget *)> act) {
  // The timer has no parent, so it lives on after this function returns and keeps polling every 10
  // ms. Call onModal before the call that opens the dialog: exec() blocks, and the timer fires
  // inside the dialog's own event loop.
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Acts only once some modal widget is active; until then each tick does nothing and the timer
    // keeps polling.
    if (QWidget *w = QApplication::activeModalWidget()) {
      // Stopped before act runs, so act runs once even if it processes events itself.
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

// setCurrentIndex alone does not emit activated, because Qt emits that signal only for user
// choices. The test emits it here so the window reloads the way it would for the operator. The
// first test shows index 0 gives today, 1 gives the month and 2 gives every date.
void chooseRange(ReceiptQueryWindow &form, int index) {
  ControlNamed<QComboBox>(&form, "ComboBox2")->setCurrentIndex(index);
  emit ControlNamed<QComboBox>(&form, "ComboBox2")->activated(index);
}

// Picks the field, clears the box, enters the text and clicks the search button. The tests use
// field 0 for the number, 3 for the customer, 5 for the phone, 13 for the room and 14 for the line
// remark.
void search(ReceiptQueryWindow &form, int field, const QString &text) {
  ControlNamed<QComboBox>(&form, "ComboBox1")->setCurrentIndex(field);
  ControlNamed<QLineEdit>(&form, "Edit1")->clear();
  // keyClicks types ASCII only; other texts are pasted in.
  bool ascii = true;
  // For example, "O'Brien" is typed key by key while "张" is inserted. Empty text counts as ASCII
  // and types nothing.
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(ControlNamed<QLineEdit>(&form, "Edit1"), text);
  else
    ControlNamed<QLineEdit>(&form, "Edit1")->insert(text);
  // Clicking the button runs the search with the field and text chosen above.
  QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
}

}  // namespace

class TestQuery : public QObject {
  Q_OBJECT
 private slots:
  // Every test function gets a new application directory and an admin login. Settings and hooks
  // are reset because earlier tests replace them with lambdas that capture their own locals by
  // reference; left in place, those lambdas would point at locals that no longer exist.
  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
    CurrentSettings() = SystemSettings();
    QueryHooks() = ReceiptQueryHooks();
  }
  // Dropping the directory here leaves the next test nothing from this one.
  void cleanup() { dir_.reset(); }

  void rangesListTodayMonthAndAll() {
    const QDate today = QDate::currentDate();
    // On the 1st, the previous day would fall in last month, so the day after is used. For
    // example, the 1st gives the 2nd, and the 15th gives the 14th.
    const QDate sameMonth = today.day() == 1 ? today.addDays(1) : today.addDays(-1);
    const QDate first(today.year(), today.month(), 1);
    // The day before the 1st is the last day of the previous month, so this receipt is outside the
    // month range but inside the all range.
    addReceipt(first.addDays(-1), QStringLiteral("LAST-MONTH"), QStringLiteral("甲"));
    addReceipt(today, QStringLiteral("TODAY-1"), QStringLiteral("乙"));
    addReceipt(sameMonth, QStringLiteral("MONTH"), QStringLiteral("丙"));
    addReceipt(today.addYears(-1), QStringLiteral("LAST-YEAR"), QStringLiteral("丁"));
    addReceipt(today, QStringLiteral("TODAY-2"), QStringLiteral("戊"));

    ReceiptQueryWindow form;
    // FormShow loads the default range, today. Of the five receipts only the two dated today are
    // listed.
    form.FormShow();
    // The two receipts share a date, and the one inserted later is listed first.
    QCOMPARE(listedCodes(form), (QStringList{"TODAY-2", "TODAY-1"}));
    // CurrentRow counts from 1. Here it reports the first row, which is selected after loading.
    QCOMPARE(form.CurrentRow(), 1);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("StatusPanel1"))->text(), QStringLiteral("总记录：2"));

    chooseRange(form, 1);
    // The month range adds MONTH but still leaves out LAST-MONTH and LAST-YEAR.
    QCOMPARE(listedCodes(form), (QStringList{"TODAY-2", "MONTH", "TODAY-1"}));
    chooseRange(form, 2);
    // The all range lists every receipt, including the one a year back, with the newest still on
    // top.
    QCOMPARE(listedCodes(form).size(), 5);
    QCOMPARE(listedCodes(form).first(), QStringLiteral("TODAY-2"));

    // An empty search keeps the range; "显示全部" with a text changes nothing.
    chooseRange(form, 1);
    // An empty text leaves the month range's three rows in place rather than listing nothing.
    search(form, 0, QString());
    QCOMPARE(listedCodes(form).size(), 3);
    // Searching with the show-all field and some text still lists the whole range: the text is
    // ignored.
    search(form, kShowAllField, QStringLiteral("TODAY"));
    QCOMPARE(listedCodes(form).size(), 3);
    // Choosing "显示全部" reloads with the range alone.
    search(form, 0, QStringLiteral("TODAY-1"));
    QCOMPARE(listedCodes(form), QStringList{"TODAY-1"});
    // As in chooseRange, activated is emitted by hand so the window reacts to the choice as it
    // would to the operator.
    ControlNamed<QComboBox>(&form, "ComboBox1")->setCurrentIndex(kShowAllField);
    emit ControlNamed<QComboBox>(&form, "ComboBox1")->activated(kShowAllField);
    QCOMPARE(listedCodes(form).size(), 3);
  }

  // Each row gives a field index, a text and the codes expected, newest first. Apostrophes,
  // underscores and percent signs are matched as plain characters. So "_" finds only SJ003, whose
  // customer holds a real underscore, and "%" finds no room at all.
  void quickSearchMatchesLiterally_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("number") << 0 << "002" << QStringList{"SJ002"};
    QTest::newRow("customer apostrophe") << 3 << "O'Brien" << QStringList{"SJ001"};
    QTest::newRow("customer chinese") << 3 << "张" << QStringList{"SJ002"};
    QTest::newRow("underscore literal") << 3 << "b_c" << QStringList{"SJ003"};
    QTest::newRow("underscore not a wildcard") << 3 << "_" << QStringList{"SJ003"};
    QTest::newRow("phone percent literal") << 5 << "100%" << QStringList{"SJ001"};
    QTest::newRow("phone") << 5 << "1390000" << QStringList{"SJ002"};
    // A substring match: "101" finds both room A101 of SJ001 and room 101 of SJ003.
    QTest::newRow("room") << 13 << "101" << QStringList{"SJ003", "SJ001"};
    QTest::newRow("room percent") << 13 << "%" << QStringList{};
    QTest::newRow("line remark") << 14 << "加床" << QStringList{"SJ002"};
    QTest::newRow("empty text") << 0 << "" << QStringList{"SJ003", "SJ002", "SJ001"};
    // The database would end the pattern at the NUL ("%三") and find 张三.
    QTest::newRow("nul inside") << 3 << QStringLiteral("三%1四").arg(QChar(0)) << QStringList{};
  }
  // Each data row runs against the same three receipts, so every expectation can be checked
  // against the customers, phones, rooms and remarks inserted below.
  void quickSearchMatchesLiterally() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    // Two years back puts all three receipts outside the today and month ranges, so the search
    // runs on the all range chosen below.
    const QDate d = QDate::currentDate().addYears(-2);
    addReceipt(d, QStringLiteral("SJ001"), QStringLiteral("O'Brien 酒店"), QStringLiteral("0571-100%"),
               {{QStringLiteral("A101"), {}, {}, {}}});
    addReceipt(d, QStringLiteral("SJ002"), QStringLiteral("张三"), QStringLiteral("13900001111"),
               {{QStringLiteral("202"), {}, {}, QStringLiteral("加床")}});
    addReceipt(d, QStringLiteral("SJ003"), QStringLiteral("ab_c"), QString(),
               {{QStringLiteral("101"), {}, {}, {}}, {QStringLiteral("303"), {}, {}, {}}});
    ReceiptQueryWindow form;
    form.FormShow();
    // The all range is chosen first, so the search result depends only on the field and text.
    chooseRange(form, 2);
    search(form, field, text);
    QCOMPARE(listedCodes(form), codes);
  }

  // A text one character over kMaxSearchLength is refused with a single message, and the list
  // keeps what it showed before.
  void overlongSearchIsRefusedWithAMessage() {
    const QDate d = QDate::currentDate().addYears(-2);
    addReceipt(d, QStringLiteral("SJ001"), QStringLiteral("张三"), QString(), {{QStringLiteral("101"), {}, {}}});
    ReceiptQueryWindow form;
    form.FormShow();
    chooseRange(form, 2);
    MessageRecorder rec;
    // A non-ASCII character, so search() inserts the whole text at once instead of typing it key
    // by key.
    search(form, 3, QString(kMaxSearchLength + 1, QChar(0x5F20)));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("查询内容过长（最多1000个字符），请缩短后再查询！")});
    QCOMPARE(listedCodes(form), QStringList{"SJ001"});  // the list stays as it was
  }

  // The checks below use three receipts: A and B share room 101, and C is in 102. Their check-out
  // times are midnight of the 24th for A, noon of the 24th for B and noon of the 23rd for C.
  void advancedQueryByRoomAndCheckOut() {
    const QDate d(2017, 5, 24);
    addReceipt(d, QStringLiteral("A"), QStringLiteral("甲"), {},
               {{QStringLiteral("101"), QStringLiteral("2017-05-20 14:00"), QStringLiteral("2017-05-24 00:00")}});
    addReceipt(d, QStringLiteral("B"), QStringLiteral("乙"), {},
               {{QStringLiteral("101"), QStringLiteral("2017-05-20 14:00"), QStringLiteral("2017-05-24 12:00")}});
    addReceipt(d, QStringLiteral("C"), QStringLiteral("丙"), {},
               {{QStringLiteral("102"), QStringLiteral("2017-05-20 14:00"), QStringLiteral("2017-05-23 12:00")}});
    ReceiptQueryWindow form;
    form.FormShow();

    // 入住房号 101 alone: a line with that room.
    onModal([](QWidget *w) {
      auto *dlg = qobject_cast<AdvancedQueryDialog *>(w);
      // A failing QVERIFY in this lambda returns from the lambda only, not from the test function;
      // the failure is still recorded.
      QVERIFY(dlg);
      // BtnNone is clicked first so that only the criterion checked next applies.
      QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BtnNone")), Qt::LeftButton);
      ControlNamed<QCheckBox>(dlg, "CheckBox14")->setChecked(true);
      ControlNamed<QComboBox>(dlg, "BoxGoods")->setEditText(QStringLiteral("101"));
      QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // AdvancedSearch blocks in the dialog until it closes, which is why onModal was armed before
    // this call.
    form.AdvancedSearch();
    // Only A and B have a room-101 line. B, the newer of the two, is listed first.
    QCOMPARE(listedCodes(form), (QStringList{"B", "A"}));

    // Check-out up to the 24th ends at 00:00 of that day.
    onModal([](QWidget *w) {
      auto *dlg = qobject_cast<AdvancedQueryDialog *>(w);
      QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BtnNone")), Qt::LeftButton);
      ControlNamed<QCheckBox>(dlg, "CheckBox3")->setChecked(true);
      ControlNamed<QDateEdit>(dlg, "DateTimePicker5")->setDate(QDate(2017, 5, 1));
      ControlNamed<QDateEdit>(dlg, "DateTimePicker6")->setDate(QDate(2017, 5, 24));
      QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    form.AdvancedSearch();
    // The bound at the 24th takes in A's checkout at 00:00 of that day and C's on the 23rd, but
    // leaves out B's at noon on the 24th.
    QCOMPARE(listedCodes(form), (QStringList{"C", "A"}));

    // Cancel keeps the list.
    onModal(
        [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton); });
    // BitBtn2 closes the dialog, and the query keeps its previous result.
    form.AdvancedSearch();
    QCOMPARE(listedCodes(form), (QStringList{"C", "A"}));
  }

  void staffBoxesFillOnceWithTheirType() {
    // The type column holds a comma-separated list: staff 901 carries two types, and 902 carries
    // one.
    ExecSql(
        QStringLiteral("insert into aa_staff(staffid,name,type)values(901,'甲主管','主管,会计'),(902,'乙','收款人')"));
    AdvancedQueryDialog dlg;
    // The box stays empty until its popup is first opened.
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "BoxZG")->count(), 0);
    ControlNamed<QComboBox>(&dlg, "BoxZG")->showPopup();
    ControlNamed<QComboBox>(&dlg, "BoxZG")->hidePopup();
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "BoxZG")->count(), 1);
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "BoxZG")->itemText(0), QStringLiteral("甲主管"));
    // Opening the popup a second time must not add the same staff again.
    ControlNamed<QComboBox>(&dlg, "BoxZG")->showPopup();
    ControlNamed<QComboBox>(&dlg, "BoxZG")->hidePopup();
    QCOMPARE(ControlNamed<QComboBox>(&dlg, "BoxZG")->count(), 1);
    // Default criteria for a fresh dialog: CheckBox1 is checked, and the date range runs from the
    // 1st of this month to today.
    QVERIFY(ControlNamed<QCheckBox>(&dlg, "CheckBox1")->isChecked());
    QCOMPARE(ControlNamed<QDateEdit>(&dlg, "DateTimePicker1")->date().day(), 1);
    QCOMPARE(ControlNamed<QDateEdit>(&dlg, "DateTimePicker2")->date(), QDate::currentDate());
  }

  // Two receipts dated today: X1 with rooms 101 and 102, then X2 with room 201. X2 is newer and
  // lists first.
  void lineListFollowsTheSelection() {
    const QDate today = QDate::currentDate();
    addReceipt(today, QStringLiteral("X1"), QStringLiteral("甲"), {},
               {{QStringLiteral("101"), {}, {}, {}}, {QStringLiteral("102"), {}, {}, {}}});
    addReceipt(today, QStringLiteral("X2"), QStringLiteral("乙"), {}, {{QStringLiteral("201"), {}, {}, {}}});
    ReceiptQueryWindow form;
    form.FormShow();
    // The first row, X2, is selected after loading, so its single line is shown.
    QCOMPARE(lineRooms(form), QStringList{"201"});
    ControlNamed<QTableView>(&form, "ListView1")->selectRow(1);
    // Selecting model row 1 (X1) gives CurrentRow 2, because CurrentRow counts from 1.
    QCOMPARE(form.CurrentRow(), 2);
    // addReceipt writes billtype 0, and CopyBillType reports that of the selected receipt.
    QCOMPARE(form.CopyBillType(), 0);
    QCOMPARE(lineRooms(form), (QStringList{"101", "102"}));
    // CurrentId follows the selection to X1's saleid.
    QCOMPARE(form.CurrentId(), form.ListModel()->SaleId(1));
  }

  void ticksFollowSelectionAndCommands() {
    const QDate today = QDate::currentDate();
    // Four receipts, T1 to T4, all dated today.
    for (int i = 1; i <= 4; ++i) addReceipt(today, QStringLiteral("T%1").arg(i), QStringLiteral("客"));
    ReceiptQueryWindow form;
    form.FormShow();
    ReceiptListModel *m = form.ListModel();
    QTableView *list = ControlNamed<QTableView>(&form, "ListView1");
    // Two rows selected: ticking one ticks both.
    list->selectionModel()->select(m->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Select adds row 2 to row 0 without clearing it, so two rows are selected.
    list->selectionModel()->select(m->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Ticking one of the selected rows ticks every selected row, so the count becomes 2.
    m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(form.TickCount(), 2);
    QVERIFY(m->Ticked(2));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("StatusPanel3"))->text(), QStringLiteral("已勾选：2"));
    // The space bar toggles the selected rows the same way.
    list->setFocus();
    // With both selected rows ticked, Space unticks both; a second Space ticks them again.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(form.TickCount(), 0);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(form.TickCount(), 2);
    // InvertTicks flips every row, not just the selected ones: rows 0 and 2 go off and rows 1 and
    // 3 come on, so the count stays 2.
    m->InvertTicks();
    QCOMPARE(form.TickCount(), 2);
    QVERIFY(m->Ticked(1) && m->Ticked(3) && !m->Ticked(0));
    // Reloading the list clears every tick.
    form.LoadList();
    QCOMPARE(form.TickCount(), 0);
  }

  // Three receipts, each with one line. D1 and D3 are ticked and then deleted together with
  // BitBtn3.
  void deleteRemovesReceiptLinesAndLogsOnce() {
    const QDate today = QDate::currentDate();
    const qint64 a =
        addReceipt(today, QStringLiteral("D1"), QStringLiteral("甲"), {}, {{QStringLiteral("1"), {}, {}, {}}});
    const qint64 b =
        addReceipt(today, QStringLiteral("D2"), QStringLiteral("乙"), {}, {{QStringLiteral("2"), {}, {}, {}}});
    const qint64 c =
        addReceipt(today, QStringLiteral("D3"), QStringLiteral("丙"), {}, {{QStringLiteral("3"), {}, {}, {}}});
    ReceiptQueryWindow form;
    form.FormShow();
    // RowOf finds a receipt's row by saleid, so the ticks do not depend on the list order.
    form.ListModel()->SetTicked(form.ListModel()->RowOf(a), true);
    form.ListModel()->SetTicked(form.ListModel()->RowOf(c), true);
    MessageRecorder rec;
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    // One confirmation covers both receipts. The recorder's default answer lets the deletion go
    // ahead.
    QCOMPARE(rec.texts(), QStringList{"是否确定删除？"});
    QCOMPARE(listedCodes(form), QStringList{"D2"});
    QCOMPARE(form.TickCount(), 0);
    // After the reload the remaining receipt, D2, becomes the current one.
    QCOMPARE(form.CurrentId(), b);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_sale")), 1);
    // No line of the deleted receipts is left; only D2's line remains.
    QCOMPARE(count(QStringLiteral("select count(*) from ss_saledetail where saleid<>?"), {b}), 0);
    // One log row per deleted receipt, so two in all, each with logflag 1.
    QCOMPARE(count(QStringLiteral("select count(*) from xt_log where opcontent='【删除】单据' and logflag=1")), 2);
    // D1's log row carries its saleid, bill code and the operator's name.
    QCOMPARE(count(QStringLiteral("select count(*) from xt_log where billid=? and billcode='D1' and opname=?"),
                   {a, CurrentSession().operatorName}),
             1);

    // Answering No, or without the right, nothing is deleted.
    rec.answerNext(MsgAnswer::No);
    // Answering No leaves the receipts alone; the ss_sale count checked below stays at 1.
    form.DeleteReceipts();
    // An operator of this type gets kNoRightMessage and nothing is deleted.
    CurrentSession().operatorType = QStringLiteral("收款人");
    form.DeleteReceipts();
    QCOMPARE(rec.last(), kNoRightMessage);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_sale")), 1);
  }

  // All three receipts are ticked, but F2 cannot be deleted. The test expects F1 and F3 to go,
  // while F2 keeps its header and line and gets no log row.
  void failedDeleteKeepsEverythingOfThatReceipt() {
    const QDate today = QDate::currentDate();
    addReceipt(today, QStringLiteral("F1"), QStringLiteral("甲"), {}, {{QStringLiteral("1"), {}, {}, {}}});
    const qint64 b =
        addReceipt(today, QStringLiteral("F2"), QStringLiteral("乙"), {}, {{QStringLiteral("2"), {}, {}, {}}});
    addReceipt(today, QStringLiteral("F3"), QStringLiteral("丙"), {}, {{QStringLiteral("3"), {}, {}, {}}});
    // The lines of F2 refuse to go, after its header and log row were written.
    AddRefusingTrigger("keep_f2", "ss_saledetail", "delete", QStringLiteral("old.saleid=%1").arg(b));
    ReceiptQueryWindow form;
    form.FormShow();
    form.ListModel()->TickAll();
    MessageRecorder rec;
    QString shown;
    onModal([&shown](QWidget *w) {
      auto *info = qobject_cast<FailureListDialog *>(w);
      QVERIFY(info);
      // The failure dialog lists each receipt that failed, one per line, as its code followed by
      // the message.
      shown = info->findChild<QPlainTextEdit *>("Memo1")->toPlainText();
      QTest::mouseClick(info->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    });
    form.DeleteReceipts();
    QCOMPARE(shown, QStringLiteral("F2：删除失败！\n"));
    QCOMPARE(listedCodes(form), QStringList{"F2"});
    // F2 stays ticked after the reload, so it can be tried again.
    QCOMPARE(form.TickCount(), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_sale where saleid=?"), {b}), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_saledetail where saleid=?"), {b}), 1);
    // The log row written for F2 before its lines refused does not survive.
    QCOMPARE(count(QStringLiteral("select count(*) from xt_log where billid=?"), {b}), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_sale")), 1);
  }

  void printsTickedOrSelectedWithTheReprintRule() {
    const QDate today = QDate::currentDate();
    // P1 starts with printqty 1; P2 and P3 start at 0.
    const qint64 a = addReceipt(today, QStringLiteral("P1"), QStringLiteral("甲"), {}, {}, 1);
    const qint64 b = addReceipt(today, QStringLiteral("P2"), QStringLiteral("乙"));
    addReceipt(today, QStringLiteral("P3"), QStringLiteral("丙"));
    QList<qint64> printed;
    QList<ReceiptRef> continuous;
    // The hook stands in for printing a single receipt. It records each saleid and checks that the
    // style passed to PrintWithStyle reaches it.
    QueryHooks().printBill = [&](qint64 id, const QString &, int style) {
      QCOMPARE(style, 7);
      printed << id;
    };
    // Stores the refs handed over for continuous printing, so their order can be checked.
    QueryHooks().printBillsContinuous = [&](const QList<ReceiptRef> &refs, int) { continuous = refs; };
    ReceiptQueryWindow form;
    form.FormShow();
    ReceiptListModel *m = form.ListModel();

    // Nothing ticked: the selected row only.
    ControlNamed<QTableView>(&form, "ListView1")->selectRow(m->RowOf(b));
    // With nothing ticked, only the selected receipt is printed.
    form.PrintWithStyle(7);
    QCOMPARE(printed, QList<qint64>{b});
    // The row is marked as printed without a reload.
    QVERIFY(m->Printed(m->RowOf(b)));

    // A printed receipt is skipped without repeatprint but shows as printed.
    printed.clear();
    m->SetTicked(m->RowOf(a), true);
    m->SetTicked(m->RowOf(b), true);
    // P2 is now marked printed in the database too, so both ticked receipts have been printed
    // before.
    ExecSql(QStringLiteral("update ss_sale set printqty=1 where saleid=?"), {b});
    // With repeatprint off, both ticked receipts are skipped, because both have printqty 1.
    form.PrintWithStyle(7);
    QVERIFY(printed.isEmpty());
    CurrentSettings().repeatprint = true;
    form.PrintWithStyle(7);
    // With repeatprint on, both are printed in list order: P2 is newer and comes first.
    QCOMPARE(printed, (QList<qint64>{b, a}));

    // Continuous printing takes the ticked rows in list order.
    CurrentSettings().printfixed = true;
    form.PrintWithStyle(7);
    QCOMPARE(continuous.size(), 2);
    QCOMPARE(continuous[0].billCode, QStringLiteral("P2"));
    QCOMPARE(continuous[1].saleId, a);

    // The style menu lists pr_printcfg, default style first.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QCOMPARE(ControlNamed<QMenu>(&form, "PrintStyleMenu")->actions().size(), 2);
    QCOMPARE(ControlNamed<QMenu>(&form, "PrintStyleMenu")->actions().first()->text(), QStringLiteral("A4收据"));
    ControlNamed<QMenu>(&form, "PrintStyleMenu")->hide();
  }

  void modifyAsksForPrintedAndRefreshesTheRow() {
    // Created with printQty 1, so modifying it asks first.
    const qint64 id = addReceipt(QDate::currentDate(), QStringLiteral("M1"), QStringLiteral("旧客户"), {}, {}, 1);
    bool saved = false;
    int calls = 0;
    // Stands in for the modify window. It writes a new customer straight to the database and
    // reports saved, or not saved, through the flag.
    QueryHooks().modifyReceipt = [&](QWidget *, qint64 saleId, ReceiptLayout layout) {
      ++calls;
      // QCOMPARE and QVERIFY expand to a bare return on failure, which will not compile in a
      // lambda that returns bool. The checks therefore sit in a void lambda that is called at
      // once.
      [&] {
        QCOMPARE(saleId, id);
        QVERIFY(layout == ReceiptLayout::Detail);
      }();
      ExecSql(QStringLiteral("update ss_sale set companyname='新客户' where saleid=?"), {id});
      return saved;
    };
    ReceiptQueryWindow form;
    form.FormShow();
    // Customer name position within RowTexts for this list's columns.
    const int customerColumn = 2;
    QCOMPARE(form.ListModel()->RowTexts(0).value(customerColumn), QStringLiteral("旧客户"));
    MessageRecorder rec;
    rec.answerNext(MsgAnswer::No);
    // Answering No to the printed-receipt question stops before the hook is called.
    form.ModifyReceipt();
    QCOMPARE(rec.texts(), QStringList{"单据已被打印，是否确定再次修改？"});
    QCOMPARE(calls, 0);
    // Not saved: the row stays as it was.
    form.ModifyReceipt();
    QCOMPARE(calls, 1);
    QCOMPARE(form.ListModel()->RowTexts(0).value(customerColumn), QStringLiteral("旧客户"));
    saved = true;
    // The hook reports saved, so the window rereads the row and shows the name written by the
    // hook.
    form.ModifyReceipt();
    QCOMPARE(form.ListModel()->RowTexts(0).value(customerColumn), QStringLiteral("新客户"));
    // Without a hook the command says so instead of doing nothing silently.
    QueryHooks().modifyReceipt = nullptr;
    form.ModifyReceipt();
    QCOMPARE(rec.last(), kNotAvailable);
  }

  // The three commands limited to administrators: modify, delete and column configuration.
  void administratorCommandsRefuseOthers_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("modify") << 0;
    QTest::newRow("delete") << 1;
    QTest::newRow("columns") << 2;
  }
  void administratorCommandsRefuseOthers() {
    QFETCH(int, command);
    addReceipt(QDate::currentDate(), QStringLiteral("R1"), QStringLiteral("甲"));
    bool called = false;
    // The assignment yields true, so the hook reports saved if it is ever reached.
    QueryHooks().modifyReceipt = [&](QWidget *, qint64, ReceiptLayout) { return called = true; };
    // The operator type used here as an operator without the right; the test expects each command
    // to refuse it.
    CurrentSession().operatorType = QStringLiteral("收款人");
    ReceiptQueryWindow form;
    form.FormShow();
    MessageRecorder rec;
    if (command == 0) form.ModifyReceipt();
    if (command == 1) form.DeleteReceipts();
    if (command == 2) form.ConfigureColumns();
    // Exactly one message, the no-right text, and the receipt stays in place.
    QCOMPARE(rec.texts(), QStringList{kNoRightMessage});
    QVERIFY(!called);
    QCOMPARE(count(QStringLiteral("select count(*) from ss_sale")), 1);
  }

  void columnConfigurationOpensForTheList() {
    ReceiptQueryWindow form;
    form.FormShow();
    QString title;
    // Records the title of the dialog ConfigureColumns opens, then closes the dialog so the call
    // returns.
    onModal([&title](QWidget *w) {
      title = w->windowTitle();
      w->close();
    });
    form.ConfigureColumns();
    QVERIFY(title.startsWith(QStringLiteral("单据查询主表表格列配置")));
  }

  void sortingFlipsOneSharedDirection() {
    const QDate today = QDate::currentDate();
    // factamt values are b 20, C 300 and a 100. Compared as text, "100" would sort before "20".
    addReceipt(today, QStringLiteral("b"), QStringLiteral("甲"), {}, {}, 0, 20);
    addReceipt(today, QStringLiteral("C"), QStringLiteral("乙"), {}, {}, 0, 300);
    addReceipt(today, QStringLiteral("a"), QStringLiteral("丙"), {}, {}, 0, 100);
    ReceiptQueryWindow form;
    form.FormShow();
    int factColumn = -1;
    for (int i = 0; i < form.ListModel()->Columns().size(); ++i)
      if (form.ListModel()->Columns()[i].field == QStringLiteral("factamt")) factColumn = i;
    // Above 0 shows the column was found and is not the code column used first.
    QVERIFY(factColumn > 0);
    // Bill codes with case ignored: a, b, C.
    form.SortByColumn(0);  // first click: text A to Z, case ignored
    QCOMPARE(listedCodes(form), (QStringList{"a", "b", "C"}));
    form.SortByColumn(factColumn);  // second click: numbers small to large
    // Compared as numbers: 20 < 100 < 300 gives b, a, C.
    QCOMPARE(listedCodes(form), (QStringList{"b", "a", "C"}));
    form.SortByColumn(factColumn);  // numbers large to small
    QCOMPARE(listedCodes(form), (QStringList{"C", "a", "b"}));
  }

  void exportTakesTheListAsShown() {
    const QDate today = QDate::currentDate();
    addReceipt(today, QStringLiteral("E1"), QStringLiteral("甲"), {}, {}, 0, 50);
    addReceipt(today, QStringLiteral("E2"), QStringLiteral("乙"), {}, {}, 0, 70);
    ExportTable exported;
    ExportOptions o;
    // The writer is replaced, so nothing is written: the lambda copies the table into the local
    // exported.
    o.writeWorkbook = [&](const ExportTable &t, const QString &, QString *) {
      exported = t;
      return true;
    };
    // Reports the exported file as opened without starting anything.
    o.open = [](const QString &) { return true; };
    SetDefaultExportOptions(o);
    ReceiptQueryWindow form;
    form.FormShow();
    // Sorting by code first puts E1 in row 0 of the export.
    form.SortByColumn(0);
    form.ExportList();
    // Restored before any check can fail, so the stored lambdas never outlive the locals they
    // capture.
    SetDefaultExportOptions(ExportOptions());
    const QList<AppliedColumn> columns = form.ListModel()->Columns();
    // The export carries one caption per list column, in the same order.
    QCOMPARE(exported.captions.size(), columns.size());
    QCOMPARE(exported.captions.first(), columns.first().caption);
    QCOMPARE(exported.rowCount, 2);
    QCOMPARE(exported.row(0).first(), QStringLiteral("E1"));
    const int fact = exported.captions.indexOf(QStringLiteral("实收金额"));
    // The factamt column is marked right-aligned, and it holds the shown text "70".
    QVERIFY(exported.rightAligned.value(fact));
    QCOMPARE(exported.row(1).value(fact), QStringLiteral("70"));
  }

  // A bare column name and a table-prefixed one pass. A full statement, a subquery in brackets and
  // an empty string are refused.
  void onlyPlainFieldNamesReachTheSelect_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("plain");
    QTest::newRow("column") << "companyname" << true;
    QTest::newRow("prefixed") << "a.factamt" << true;
    QTest::newRow("statement") << "billcode from ss_sale; drop table ss_sale; --" << false;
    QTest::newRow("expression") << "(select 1)" << false;
    QTest::newRow("empty") << "" << false;
  }
  void onlyPlainFieldNamesReachTheSelect() {
    QFETCH(QString, field);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainFieldName(field), plain);
  }

  void registeredAsChildAndTourShot() {
    // Both registrations must run before FindChild and TourShots can find the query screen.
    RegisterReportsScreens();
    RegisterReportsTourShots();
    // Looks up the screen by its window title and gets back the function that builds it.
    const ChildFactory make = FindChild(QStringLiteral("单据查询"));
    QVERIFY(make);
    std::unique_ptr<QWidget> w(make());
    QVERIFY(qobject_cast<ReceiptQueryWindow *>(w.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("单据查询"));
    for (const TourShot &shot : TourShots())
      if (shot.name == QStringLiteral("41_receipt_query")) {
        // The tour shot builds a query window that already lists three receipts.
        std::unique_ptr<QWidget> tour(shot.make());
        QCOMPARE(static_cast<ReceiptQueryWindow *>(tour.get())->ListModel()->rowCount(), 3);
        // Returning here skips the QFAIL below.
        return;
      }
    QFAIL("no tour shot of the receipt query");
  }

  void receiptLogShowsThatReceiptOnly() {
    const qint64 id = addReceipt(QDate::currentDate(), QStringLiteral("L1"), QStringLiteral("甲"));
    const qint64 other = addReceipt(QDate::currentDate(), QStringLiteral("L2"), QStringLiteral("乙"));
    {
      // All four log rows are written in one transaction. L1 gets an add entry, a flag-2 entry and
      // a print entry; L2 gets its own add entry.
      Transaction t;
      WriteLog(CurrentSession().operatorName, QStringLiteral("【新增】单据"), QStringLiteral("L1"), id, 1);
      WriteLog(CurrentSession().operatorName, QStringLiteral("【新增】单据"), QStringLiteral("L2"), other, 1);
      WriteLog(CurrentSession().operatorName, QStringLiteral("短信"), QStringLiteral("L1"), id, 2);
      WriteLog(CurrentSession().operatorName, QStringLiteral("【打印】单据【A4收据】"), QStringLiteral("L1"), id, 1);
      t.Commit();
    }
    ReceiptQueryWindow form;
    form.FormShow();
    ControlNamed<QTableView>(&form, "ListView1")->selectRow(form.ListModel()->RowOf(id));
    QStringList events;
    onModal([&events](QWidget *w) {
      auto *log = qobject_cast<OperatorLogDialog *>(w);
      QVERIFY(log);
      auto *logLines = ControlNamed<QTreeWidget>(log, "ListView1");
      for (int i = 0; i < logLines->topLevelItemCount(); ++i) {
        // Column 2 holds the logged action, and column 0 the operator who did it.
        events << logLines->topLevelItem(i)->text(2);
        QCOMPARE(logLines->topLevelItem(i)->text(0), CurrentSession().operatorName);
      }
      QTest::mouseClick(ControlNamed<QPushButton>(log, "SpBtClose"), Qt::LeftButton);
    });
    // Only L1's flag-1 entries appear, in the order they were written; L2's entry and the flag-2
    // entry are left out.
    form.ShowReceiptLog();
    QCOMPARE(events, (QStringList{"【新增】单据", "【打印】单据【A4收据】"}));
  }

 private:
  // Owns the test's application directory; init creates it and cleanup drops it.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestQuery)
#include "tst_query.moc"
