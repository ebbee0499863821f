// The receipt query with the real windows behind its commands: the modify
// window, the entry window for copies, the print pipeline and the
// blank-receipt dialog.
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "app/ui/registerscreens.h"
#include "core/session.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "printing/ui/printbill.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/receiptmodifydialog.h"
#include "receipts/ui/singlelineentryframe.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/receiptquerywindow.h"
#include "shell/ui/mainwindow.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/busyhint.h"

namespace {

using report::PreparedPage;
using report::PreparedReport;

// Matches the text form of billdate, so a stored date can be compared with a QDate as text.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Stores a receipt with one room line as receipt entry would.
qint64 storeReceipt(int billType, const QString &company, const QString &room, const QDate &date) {
  // One room line of 2 units at 100 each, which is 200, the same figure as the receipt's totals.
  Receipt r;
  r.billType = billType;
  r.billDate = date;
  // Filled from the session, as receipt entry does for the logged-in operator.
  r.opName = CurrentSession().operatorName;
  r.companyName = company;
  r.linkman = company;
  ReceiptLine l;
  l.room = room;
  l.inDate = QStringLiteral("2017-05-24 14:00");
  l.outDate = QStringLiteral("2017-05-26 12:00");
  l.qty = QStringLiteral("2");
  l.unit = QStringLiteral("天");
  l.price = QStringLiteral("100");
  l.amt = QStringLiteral("200");
  r.lines << l;
  r.roomsTotal = 200;
  r.totalAmt = QStringLiteral("200");
  r.factAmt = QStringLiteral("200");
  r.cnAmt = QStringLiteral("贰佰元整");
  QString message;
  // Returns 0 if storing fails. The message is dropped, so callers check that the id is above 0.
  // On success StoreReceipt leaves the new key in r.saleId.
  return StoreReceipt(r, false, &message) ? r.saleId : 0;
}

// Returns the first column of the first row as text; the placeholders are bound in order.
QString value(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds).toString(); }
int count(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds).toInt(); }

// Looks for an exact text match, including any & mnemonic. Returns nullptr when no action has that
// text.
QAction *menuAction(QMenu *menu, const QString &text) {
  for (QAction *a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

// Runs `act` on the next modal window once it is shown; `seen` tells
// whether one came.
void onModal(std::function<void(QWidget *)> act, bool *seen = nullptr) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  // Shared by every copy of the lambda, so the count of ticks spent waiting for activation carries
  // over from tick to tick.
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, seen, waited] {
    QWidget *w = QApplication::activeModalWidget();
    // A modal widget that is not yet shown is skipped until a later tick.
    if (!w || !w->isVisible()) return;
    // Focus lands once the window is active, which may come a little later.
    if (!w->isActiveWindow() && ++*waited < 300) return;
    timer->stop();
    timer->deleteLater();
    // Set before act runs, so a window that comes and then fails a check still shows up as seen.
    if (seen) *seen = true;
    act(w);
    // A failed check must not leave the window waiting for the user.
    if (w->isVisible()) w->close();
  });
  timer->start();
}

// True when focus is on the box itself or on any widget inside it, such as the editor of an
// editable box.
bool hasFocusIn(QWidget *box) {
  QWidget *f = QApplication::focusWidget();
  return f && (f == box || box->isAncestorOf(f));
}

// Substring match over every text drawn on the page.
bool pageHas(const PreparedPage &page, const QString &text) {
  for (const QString &t : page.texts())
    if (t.contains(text)) return true;
  return false;
}

// Catches what the print pipeline sends to the printer.
struct PrintCapture {
  // Each report handed to the printer output, kept in the order printed.
  QList<PreparedReport> jobs;
  // The outputs in place before the capture, put back by the destructor.
  PrintOutputs previous;
  PrintCapture() {
    // SetPrintOutputs returns the outputs it replaces. The middle one becomes a lambda that stores
    // the report and reports success. The lambda captures this, so the capture must stay alive
    // while anything prints.
    previous = SetPrintOutputs({nullptr,
                                [this](const PreparedReport &r, QString *) {
                                  jobs << r;
                                  return true;
                                },
                                nullptr});
  }
  ~PrintCapture() { SetPrintOutputs(previous); }
  // Indexes of the jobs whose pages show the text.
  QList<int> jobsWith(const QString &text) const {
    QList<int> found;
    // The break means each job index is listed once, however many of its pages contain the text.
    for (int i = 0; i < jobs.size(); ++i)
      for (const PreparedPage &p : jobs[i].pages)
        if (pageHas(p, text)) {
          found << i;
          break;
        }
    return found;
  }
};

}  // namespace

class TestQueryIntegration : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // The busy hint shown while lists load is turned into a no-op here, so it opens no window.
    SetBusyHintHandler([](bool, const QString &) {});
    RegisterAllScreens();
    RegisterAllTourShots();
  }

  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
    // Settings are read from the new directory. Preview, continuous printing and reprinting are
    // then switched off, and no SMS is sent, so each test turns on only what it checks.
    LoadSystemSettings();
    LoadSmsSettings();
    CurrentSession().printPreview = false;
    CurrentSettings().printfixed = false;
    CurrentSettings().repeatprint = false;
    CurrentSmsSettings().sendMoment = SmsSendMoment::Never;
  }
  void cleanup() { dir_.reset(); }

  void modifySavesBackIntoTheList_data() {
    QTest::addColumn<int>("billType");
    QTest::newRow("detail") << 0;
    QTest::newRow("no detail") << 1;
  }
  void modifySavesBackIntoTheList() {
    QFETCH(int, billType);
    MessageRecorder rec;
    const QDate today = QDate::currentDate();
    // The other receipt is stored first, so id is the newest and lands in row 0, which is selected
    // after loading.
    const qint64 other = storeReceipt(0, QStringLiteral("王五"), QStringLiteral("8201"), today);
    const qint64 id = storeReceipt(billType, QStringLiteral("张三丰"), QStringLiteral("8101"), today);
    QVERIFY(other > 0 && id > 0);
    const QString billCode = value(QStringLiteral("select billcode from ss_sale where saleid=?"), {id});

    ReceiptQueryWindow form;
    // Shown for real, because the checks inside rely on focus and geometry.
    form.resize(1000, 600);
    form.show();
    QCOMPARE(form.ListModel()->SaleId(0), id);  // newest first, selected

    bool seen = false;
    onModal(
        [&](QWidget *w) {
          auto *window = qobject_cast<ReceiptModifyDialog *>(w);
          QVERIFY(window);
          QCOMPARE(window->windowTitle(), QStringLiteral("修改单据"));
          // The modify window opens maximized, with a minimum size of 835×500, and holds a frame
          // in modify mode that carries the same bill number.
          QVERIFY(window->isMaximized());
          QCOMPARE(window->minimumSize(), QSize(835, 500));
          EntryFrameBase *f = window->Frame();
          QVERIFY(f->Modify());
          QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), billCode);
          QCOMPARE(ControlNamed<QPushButton>(f, "BitBtn1")->text(), QStringLiteral("保存修改(&S)"));
          QCOMPARE(ControlNamed<DropBox>(f, "BoxCompany")->text(), QStringLiteral("张三丰"));
          ControlNamed<DropBox>(f, "BoxCompany")->setText(QStringLiteral("李四"));
          if (billType == 0) {
            auto *detail = qobject_cast<DetailEntryFrame *>(f);
            QVERIFY(detail);
            // The detail frame fills the whole window.
            QCOMPARE(detail->geometry(), window->rect());
            QVERIFY(hasFocusIn(ControlNamed<DropBox>(detail, "BoxCompany")));
            QCOMPARE(detail->Cell(0, EntryColumn::Room), QStringLiteral("8101"));
            detail->SetCell(0, EntryColumn::Room, QStringLiteral("8102"));
            detail->SetCell(0, EntryColumn::Qty, QStringLiteral("3"));
            // Recalculates the line after the quantity change: 3 × 100 gives 300.00 in the total.
            detail->RecalcLine(0, EntryColumn::Qty);
          } else {
            auto *single = qobject_cast<SingleLineEntryFrame *>(f);
            QVERIFY(single);
            // The single-line frame is centred across the window, with a third of the spare height
            // above it and two thirds below.
            QCOMPARE(single->pos(),
                     QPoint((window->width() - single->width()) / 2, (window->height() - single->height()) / 3));
            QVERIFY(hasFocusIn(ControlNamed<DropBox>(single, "BoxGoods")));
            QCOMPARE(ControlNamed<DropBox>(single, "BoxGoods")->text(), QStringLiteral("8101"));
            ControlNamed<DropBox>(single, "BoxGoods")->setText(QStringLiteral("8102"));
            // In the single-line frame, setting the quantity is enough to update the total shown
            // below.
            ControlNamed<QLineEdit>(single, "Edit5")->setText(QStringLiteral("3"));
          }
          QCOMPARE(ControlNamed<QLineEdit>(f, billType == 0 ? "Edit3" : "Edit4")->text(), QStringLiteral("300.00"));
          // This amount is what is stored as factamt; the check after saving expects 300.
          ControlNamed<QLineEdit>(f, "Edit14")->setText(QStringLiteral("300"));
          QTest::mouseClick(ControlNamed<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        },
        &seen);
    // Triggers the menu item as the operator would. The call returns once the modify window has
    // closed.
    menuAction(ControlNamed<QMenu>(&form, "AutoResfreshPop1"), QStringLiteral("修改单据"))->trigger();
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));

    // Stored under the same key and number, still of its kind.
    QCOMPARE(RowsText("select companyname,billcode,billtype,factamt from ss_sale where saleid=?", {id}),
             QStringLiteral("李四/%1/%2/300").arg(billCode).arg(billType));
    // The stored line now has room 8102 and quantity 3.
    QCOMPARE(RowsText("select tablecode,qty from ss_saledetail where saleid=?", {id}, ",", "x"),
             QStringLiteral("8102x3"));
    QCOMPARE(value(QStringLiteral("select companyname from ss_sale where saleid=?"), {other}), QStringLiteral("王五"));
    // The list shows the change at once, row and lines.
    QVERIFY(form.ListModel()->RowTexts(0).contains(QStringLiteral("李四")));
    QCOMPARE(form.LineModel()->item(0, 0)->text(), QStringLiteral("8102"));
  }

  void modifyClosedWithEscapeChangesNothing() {
    MessageRecorder rec;
    const qint64 id = storeReceipt(0, QStringLiteral("张三丰"), QStringLiteral("8101"), QDate::currentDate());
    // Marked printed, so the question comes up first, and the recorder's default answer lets the
    // window open.
    ExecSql(QStringLiteral("update ss_sale set printqty=1 where saleid=?"), {id});
    ReceiptQueryWindow form;
    form.show();
    bool seen = false;
    onModal(
        [&](QWidget *w) {
          auto *window = qobject_cast<ReceiptModifyDialog *>(w);
          QVERIFY(window);
          ControlNamed<DropBox>(window->Frame(), "BoxCompany")->setText(QStringLiteral("李四"));
          // Escape goes to whatever has focus inside the window, as it would for a keyboard user,
          // and closes it without saving.
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        &seen);
    menuAction(ControlNamed<QMenu>(&form, "AutoResfreshPop1"), QStringLiteral("修改单据"))->trigger();
    QVERIFY(seen);
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据已被打印，是否确定再次修改？")});
    QVERIFY(!QApplication::activeModalWidget());
    // The database and the list both keep the old customer.
    QCOMPARE(value(QStringLiteral("select companyname from ss_sale where saleid=?"), {id}), QStringLiteral("张三丰"));
    QVERIFY(form.ListModel()->RowTexts(0).contains(QStringLiteral("张三丰")));
  }

  void copyPutsTheReceiptIntoEntry() {
    MessageRecorder rec;
    const QDate old(2017, 5, 24);
    // Both receipts are dated well in the past, so the copies below must take today's date
    // instead.
    const qint64 detailId = storeReceipt(0, QStringLiteral("张三丰"), QStringLiteral("8101"), old);
    const qint64 singleId = storeReceipt(1, QStringLiteral("李四"), QStringLiteral("8301"), old);
    QVERIFY(detailId > 0 && singleId > 0);

    auto *main = new MainWindow;
    main->resize(1200, 800);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Receipt entry opens first; close it so the copy has to open it again.
    QMdiSubWindow *entry = main->FindChildWindow(QStringLiteral("单据录入"));
    QVERIFY(entry);
    entry->close();
    // Closing only schedules the deletion, so deferred deletes are flushed before the check that
    // the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!main->FindChildWindow(QStringLiteral("单据录入")));

    main->RunCommand(QStringLiteral("单据查询"));
    QMdiSubWindow *queryChild = main->FindChildWindow(QStringLiteral("单据查询"));
    QVERIFY(queryChild);
    auto *query = qobject_cast<ReceiptQueryWindow *>(queryChild->widget());
    QVERIFY(query);
    // The all range is needed, because today's range would not list the receipts dated earlier.
    ControlNamed<QComboBox>(query, "ComboBox2")->setCurrentIndex(int(QueryRange::All));
    emit ControlNamed<QComboBox>(query, "ComboBox2")->activated(int(QueryRange::All));
    QCOMPARE(query->ListModel()->rowCount(), 2);

    // Taken before the copy, so the number the entry window proposes can be compared with it.
    const QString nextNumber = NextCode(RuleReceipts);
    ControlNamed<QTableView>(query, "ListView1")->selectRow(query->ListModel()->RowOf(singleId));
    // BitBtn2 copies the selected receipt. Since entry was closed, it opens entry again and makes
    // it the current tab.
    QTest::mouseClick(query->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    entry = main->FindChildWindow(QStringLiteral("单据录入"));
    QVERIFY(entry);
    QCOMPARE(main->MdiArea()->currentSubWindow(), entry);
    auto *sale = qobject_cast<ReceiptEntryWindow *>(entry->widget());
    QVERIFY(sale);
    QVERIFY(sale->NoDetailShown());
    SingleLineEntryFrame *single = sale->NoDetailFrame();
    QCOMPARE(ControlNamed<DropBox>(single, "BoxCompany")->text(), QStringLiteral("李四"));
    QCOMPARE(ControlNamed<DropBox>(single, "BoxGoods")->text(), QStringLiteral("8301"));
    QCOMPARE(ControlNamed<QLineEdit>(single, "Edit1")->text(), nextNumber);
    QCOMPARE(ControlNamed<QDateEdit>(single, "DateTimePicker1")->date(), QDate::currentDate());
    // Saleid 0 makes the copy a new receipt, not an edit of the old one.
    QCOMPARE(single->SaleId(), 0);
    // The copy is saved with today's date, its own billtype 1 and the copied customer.
    QVERIFY(single->SaveReceipt());
    QCOMPARE(value(QStringLiteral("select billdate||'/'||billtype||'/'||companyname from ss_sale where saleid=?"),
                   {single->SaleId()}),
             QDate::currentDate().toString(kDate) + QStringLiteral("/1/李四"));

    // Entry open but behind the query: brought forward, switched to the
    // detail frame for a detail receipt.
    main->BringForward(queryChild);
    QCOMPARE(main->MdiArea()->currentSubWindow(), queryChild);
    ControlNamed<QTableView>(query, "ListView1")->selectRow(query->ListModel()->RowOf(detailId));
    QTest::mouseClick(query->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    // The open entry window is reused and brought to the front; there is still one query window
    // and one entry window.
    QCOMPARE(main->MdiArea()->currentSubWindow(), entry);
    QCOMPARE(main->MdiArea()->subWindowList().size(), 2);
    QVERIFY(!sale->NoDetailShown());
    DetailEntryFrame *detail = sale->DetailFrame();
    QCOMPARE(ControlNamed<DropBox>(detail, "BoxCompany")->text(), QStringLiteral("张三丰"));
    QCOMPARE(detail->Cell(0, EntryColumn::Room), QStringLiteral("8101"));
    QCOMPARE(detail->Cell(0, EntryColumn::InDate), QStringLiteral("2017-05-24 14:00"));
    QCOMPARE(ControlNamed<QDateEdit>(detail, "DateTimePicker1")->date(), QDate::currentDate());
    // The first copy's save used up nextNumber, so the detail copy is offered the following
    // number.
    QCOMPARE(ControlNamed<QLineEdit>(detail, "Edit1")->text(), NextCode(RuleReceipts));
    QVERIFY(ControlNamed<QLineEdit>(detail, "Edit1")->text() != nextNumber);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));
    // Leave without the unsaved-copy question or the exit backup.
    delete main;
  }

  void escapeClosesTheQueryTab() {
    MessageRecorder rec;
    auto *main = new MainWindow;
    main->resize(1200, 800);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->RunCommand(QStringLiteral("单据查询"));
    // QPointer turns null once the subwindow is deleted, which is what shows that Escape closed
    // it.
    QPointer<QMdiSubWindow> queryChild = main->FindChildWindow(QStringLiteral("单据查询"));
    QVERIFY(queryChild);
    auto *query = qobject_cast<ReceiptQueryWindow *>(queryChild->widget());
    QVERIFY(query);
    main->activateWindow();  // back from the busy hint the list showed while loading
    QVERIFY(QTest::qWaitForWindowActive(main));
    ControlNamed<QLineEdit>(query, "Edit1")->setFocus();
    // Focus arrives through the event loop, so the test waits for it instead of checking once.
    QTRY_VERIFY(ControlNamed<QLineEdit>(query, "Edit1")->hasFocus());
    QTest::keyClick(ControlNamed<QLineEdit>(query, "Edit1"), Qt::Key_Escape);
    // Waits, because the subwindow is deleted later, not during the key press.
    QTRY_VERIFY(queryChild.isNull());
    QVERIFY(!main->FindChildWindow(QStringLiteral("单据查询")));
    QCOMPARE(main->ChildTabs()->count(), 1);  // the tab went with it; receipt entry stays
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));
    delete main;
  }

  void continuousPrintingIsOneJob() {
    MessageRecorder rec;
    const QDate today = QDate::currentDate();
    QList<qint64> ids;
    for (const QString &c :
         {QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司"), QStringLiteral("丁公司")})
      ids << storeReceipt(0, c, QStringLiteral("8101"), today);
    // Written straight to the table, so this earlier print has no log row.
    ExecSql(QStringLiteral("update ss_sale set printqty=1 where saleid=?"), {ids[1]});  // printed before
    CurrentSettings().printfixed = true;
    PrintCapture capture;
    ReceiptQueryWindow form;
    form.show();
    ReceiptListModel *m = form.ListModel();
    // Ticks receipts 0, 1 and 3. Receipt 2 stays unticked.
    for (int i : {0, 1, 3}) m->setData(m->index(m->RowOf(ids[i]), 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(form.TickCount(), 3);

    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QAction *style = ControlNamed<QMenu>(&form, "PrintStyleMenu")->actions().value(0);
    QVERIFY(style);
    ControlNamed<QMenu>(&form, "PrintStyleMenu")->hide();
    // The menu is hidden before its first style is triggered, so the print runs without a popup
    // left open.
    style->trigger();

    // With printfixed on, every ticked receipt goes into one job with at least one page each.
    QCOMPARE(capture.jobs.size(), 1);
    const PreparedReport &job = capture.jobs.first();
    QVERIFY(job.pages.size() >= 3);
    // List order, newest first: 丁, 乙, 甲; 丙 is not ticked.
    QVERIFY(pageHas(job.pages.first(), QStringLiteral("丁公司")));
    QVERIFY(pageHas(job.pages.last(), QStringLiteral("甲公司")));
    // Continuous printing includes 乙 even though it was printed before.
    QCOMPARE(capture.jobsWith(QStringLiteral("乙公司")), QList<int>{0});
    QVERIFY(capture.jobsWith(QStringLiteral("丙公司")).isEmpty());
    const QList<int> expected = {1, 2, 0, 1};  // once each; the earlier print of 乙 stays
    for (int i = 0; i < ids.size(); ++i) {
      QCOMPARE(count(QStringLiteral("select printqty from ss_sale where saleid=?"), {ids[i]}), expected[i]);
      // The earlier print of 乙 was set without a log row, so it has one log row fewer than its
      // printqty: 2 − 1 = 1.
      QCOMPARE(
          count(QStringLiteral("select count(*) from xt_log where billid=? and opcontent like '【打印】%'"), {ids[i]}),
          expected[i] - (i == 1 ? 1 : 0));
      // Every ticked receipt is marked printed in the list. Only the unticked one, receipt 2, is
      // not.
      QCOMPARE(m->Printed(m->RowOf(ids[i])), i != 2);
    }
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));
  }

  void oneAtATimeKeepsTheReprintRule() {
    MessageRecorder rec;
    const QDate today = QDate::currentDate();
    QList<qint64> ids;
    for (const QString &c : {QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")})
      ids << storeReceipt(0, c, QStringLiteral("8101"), today);
    ExecSql(QStringLiteral("update ss_sale set printqty=1 where saleid=?"), {ids[1]});
    PrintCapture capture;
    ReceiptQueryWindow form;
    form.show();
    // The select-all menu item ticks every row.
    menuAction(ControlNamed<QMenu>(&form, "AutoResfreshPop1"), QStringLiteral("全选"))->trigger();
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QAction *style = ControlNamed<QMenu>(&form, "PrintStyleMenu")->actions().value(0);
    ControlNamed<QMenu>(&form, "PrintStyleMenu")->hide();

    // Without repeatprint the printed receipt is skipped, yet shows as printed.
    style->trigger();
    QCOMPARE(capture.jobs.size(), 2);
    // 丙 is the newest, so it is printed first and 甲 second.
    QCOMPARE(capture.jobsWith(QStringLiteral("丙公司")), QList<int>{0});
    QCOMPARE(capture.jobsWith(QStringLiteral("甲公司")), QList<int>{1});
    QVERIFY(capture.jobsWith(QStringLiteral("乙公司")).isEmpty());
    for (qint64 id : ids) {
      // 乙 stays at 1 because it was skipped; the other two go from 0 to 1.
      QCOMPARE(count(QStringLiteral("select printqty from ss_sale where saleid=?"), {id}), 1);
      QVERIFY(form.ListModel()->Printed(form.ListModel()->RowOf(id)));
    }

    // With it, every ticked receipt goes out again.
    capture.jobs.clear();
    // With repeatprint on, every ticked receipt goes out again and each printqty rises by one, to
    // 2.
    CurrentSettings().repeatprint = true;
    style->trigger();
    QCOMPARE(capture.jobs.size(), 3);
    for (qint64 id : ids) QCOMPARE(count(QStringLiteral("select printqty from ss_sale where saleid=?"), {id}), 2);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));
  }

  void blankFormsOpenTheBlankReceiptDialog() {
    MessageRecorder rec;
    ReceiptQueryWindow form;
    form.show();
    QString title;
    bool seen = false;
    onModal(
        [&](QWidget *w) {
          // Records both the object name and the title, so the check can tell which dialog opened.
          title = w->objectName() + QLatin1Char('/') + w->windowTitle();
          w->close();
        },
        &seen);
    menuAction(ControlNamed<QMenu>(&form, "AutoResfreshPop1"), QStringLiteral("空白单据"))->trigger();
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("TForm_SS_PrintNullBill/打印空白单据"));
    QVERIFY(rec.messages.isEmpty());
  }

  void tourShowsTheAdvancedQueryAndTheExportedWorkbook() {
    // Skipped when no unzip program can be found.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
    MessageRecorder rec;
    const QList<TourShot> &shots = TourShots();
    auto make = [&shots](const QString &name) -> QWidget * {
      for (const TourShot &s : shots)
        if (s.name == name) return s.make();
      return nullptr;
    };
    std::unique_ptr<QWidget> query(make(QStringLiteral("42_advanced_query")));
    auto *dialog = qobject_cast<AdvancedQueryDialog *>(query.get());
    QVERIFY(dialog);
    // The advanced query shot opens with the company criterion already in use.
    QVERIFY(dialog->Criteria().company.used());

    std::unique_ptr<QWidget> workbook(make(QStringLiteral("44_export_workbook")));
    QVERIFY(workbook);
    auto *cells = workbook->findChild<QTableWidget *>(QStringLiteral("WorkbookCells"));
    QVERIFY(cells);
    // The grid's first row holds the captions; the three rows after it are the sample receipts.
    QCOMPARE(cells->rowCount(), 4);  // header and the three sample receipts
    // Columns are headed by letters, starting with A.
    QCOMPARE(cells->horizontalHeaderItem(0)->text(), QStringLiteral("A"));
    QStringList header, texts;
    for (int c = 0; c < cells->columnCount(); ++c) {
      header << cells->item(0, c)->text();
      for (int r = 1; r < cells->rowCount(); ++r)
        if (cells->item(r, c)) texts << cells->item(r, c)->text();
    }
    QVERIFY(header.contains(QStringLiteral("客户名称")));
    QVERIFY(texts.contains(QStringLiteral("宁波远航物流")));
    // Written beside the program like any export, not opened.
    QVERIFY(QFile::exists(AppFile(QStringLiteral("导出数据.xlsx"))));
    // The workbook widget can be rendered.
    QVERIFY(!workbook->grab().isNull());
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.texts().join('|')));
  }

 private:
  // Owns the test's application directory; init creates it and cleanup drops it.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestQueryIntegration)
#include "tst_queryintegration.moc"
