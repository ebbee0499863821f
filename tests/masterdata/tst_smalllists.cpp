// The unit, payment method and remark lists with their dialogs: the save
// rules, sorting, and each list driven offscreen.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "data/database.h"
#include "data/listexport.h"
#include "masterdata/namecode.h"
#include "masterdata/smalllist.h"
#include "masterdata/smalllistsort.h"
#include "masterdata/ui/registersmalllists.h"
#include "masterdata/ui/smalllistview.h"
#include "masterdata/ui/smalllistwindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/commandregistry.h"

namespace {
// Maps the data-row index from AddKinds to a list kind: 0 unit, 1 payment method, and anything
// else remark.
const SmallListKind &KindAt(int i) {
  switch (i) {
    case 0:
      return UnitKind();
    case 1:
      return ChargetypeKind();
    default:
      return RemarkKind();
  }
}

// Shared by the _data functions: one row per list kind, named by its caption, with the index that
// KindAt maps.
void AddKinds() {
  QTest::addColumn<int>("kind");
  QTest::newRow("收费单位") << 0;
  QTest::newRow("收款方式") << 1;
  QTest::newRow("收据备注") << 2;
}

// Acts on the dialog as soon as the list shows it modally.
void OnDialog(std::function<void(SmallListEditDialog *)> act) {
  // A zero-delay timer runs only once an event loop turns. Here that is the modal loop that the
  // next click starts, so OnDialog must be called before the click. The callable is captured by
  // value, so it outlives this call.
  QTimer::singleShot(0, [act] {
    auto *dialog = qobject_cast<SmallListEditDialog *>(QApplication::activeModalWidget());
    if (!dialog) QFAIL("the dialog did not open");
    act(dialog);
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);  // never leave the test hanging
  });
}

// Types any text as key presses (QTest::keyClicks takes Latin-1 only).
void Type(QWidget *widget, const QString &text) {
  // Each character is sent synchronously as a press and release with key 0 that carry only the
  // text. A line edit inserts that text, which is how Chinese names are typed.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// The table name from the kind is pasted into the SQL; only kind tables are passed here.
qint64 Count(const SmallListKind &kind) { return QueryValue("select count(*) from " + kind.table).toLongLong(); }

// Reads the mnemonic code of the row whose name matches exactly, with the name bound as a
// parameter.
QString CodeOf(const SmallListKind &kind, const QString &name) {
  return QueryValue("select namecode from " + kind.table + " where name=?", {name}).toString();
}

// Returns the first-column texts of the top-level items in display order, so sorting and load
// order can be checked.
QStringList Column0(const QTreeWidget *list) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
  return out;
}
}  // namespace

class TestSmallLists : public QObject {
  Q_OBJECT
 private slots:
  void saveRules_data() { AddKinds(); }
  void saveRules() {
    QFETCH(int, kind);
    const SmallListKind &k = KindAt(kind);
    TestAppDir dir;

    // The arguments are kind, change mode, the stored row, name and code. An empty or all-space
    // name gets the kind's empty message.
    SmallListSaveResult r = SaveSmallListRow(k, false, {}, "", "");
    QCOMPARE(r.message, k.emptyMessage);
    QCOMPARE(SaveSmallListRow(k, false, {}, "   ", "").message, k.emptyMessage);

    // Apostrophes and SQL fragments are stored as typed.
    const QString tricky = "O'Neil'); delete from " + k.table + ";--";
    // The apostrophes and SQL text are stored as typed, and the typed code "X'Y" is kept
    // unchanged.
    r = SaveSmallListRow(k, false, {}, tricky, "X'Y");
    QVERIFY2(r.Ok(), qPrintable(r.message));
    QVERIFY(r.written && r.row.key > 0);
    QCOMPARE(CodeOf(k, tricky), QString("X'Y"));

    // A name that differs only in letter case is the same name.
    const SmallListRow card = SaveSmallListRow(k, false, {}, "Card", "CARD").row;
    // "card" collides with the stored "Card", and renaming Card to the tricky name collides too.
    // Neither failed save wrote a row, so the count stays at 2.
    QCOMPARE(SaveSmallListRow(k, false, {}, "card", "").message, k.duplicateMessage);
    QCOMPARE(SaveSmallListRow(k, true, card, tricky, "CARD").message, k.duplicateMessage);
    QCOMPARE(Count(k), 2);

    // A row may change the case of its own name; the code alone is written alone.
    r = SaveSmallListRow(k, true, card, "CARD", "CARD");
    QVERIFY2(r.Ok(), qPrintable(r.message));
    QCOMPARE(CodeOf(k, "CARD"), QString("CARD"));
    // The stored row is rebuilt with the values now in the table, so the next save compares
    // against them. A code change alone is written; identical values return Ok with written false.
    SmallListRow stored{card.key, "CARD", "CARD"};
    r = SaveSmallListRow(k, true, stored, "CARD", "KA");
    QVERIFY(r.Ok() && r.written);
    QCOMPARE(CodeOf(k, "CARD"), QString("KA"));
    stored.namecode = "KA";
    r = SaveSmallListRow(k, true, stored, "CARD", "KA");
    QVERIFY(r.Ok() && !r.written);
    QCOMPARE(Count(k), 2);
  }

  void deletingLeavesRoomsAndReceiptsAlone() {
    TestAppDir dir;
    const qint64 key = SaveSmallListRow(UnitKind(), false, {}, "间", "J").row.key;
    // The room records its unit as text in unit_name and not by key, so deleting the unit leaves
    // that text in place.
    ExecSql("insert into aa_goods(goodsid,tablecode,name,unit_name) values(1,'101','101','间')");
    QVERIFY(DeleteSmallListRow(UnitKind(), key));
    QCOMPARE(Count(UnitKind()), 0);
    QCOMPARE(QueryValue("select unit_name from aa_goods where goodsid=1").toString(), QString("间"));
  }

  void sorting() {
    // Comparison ignores letter case: "abc" equals "ABC" and "a" sorts before "B".
    QVERIFY(CompareListText("abc", "ABC") == 0);
    QVERIFY(CompareListText("a", "B") < 0);
    QVERIFY(CompareListText("安", "北") < 0);  // GBK order follows the reading
    QVERIFY(CompareListText("北", "长") < 0);
    SmallListSort s;
    s.Click(0, false);  // first click: Z to A
    QVERIFY(s.Before("b", "A"));
    s.Click(0, false);  // second: A to Z
    QVERIFY(s.Before("a", "B"));
    s.Click(1, true);  // numbers; the flag flips again: low to high, as a first click would
    // 9 sorting before 10 shows a numeric comparison, since as text "10" would come first. On the
    // next click, high to low puts 10 before 9.5.
    QVERIFY(s.Before("9", "10"));
    s.Click(1, true);
    QVERIFY(s.Before("10", "9.5"));
  }

  void listDrivenOffscreen_data() { AddKinds(); }
  void listDrivenOffscreen() {
    QFETCH(int, kind);
    const SmallListKind &k = KindAt(kind);
    TestAppDir dir;
    MessageRecorder messages;
    SaveSmallListRow(k, false, {}, "现金", "XJ");

    // The window takes its object name, title, column caption and column width from the kind, and
    // selects the first row on load.
    SmallListWindow form(k);
    QCOMPARE(form.objectName(), k.formName);
    QCOMPARE(form.windowTitle(), k.listCaption);
    form.show();
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->headerItem()->text(0), k.columnCaption);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->columnWidth(0), k.columnWidth);
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")), QStringList{"现金"});
    QVERIFY(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0)->isSelected());

    // New rows: empty, duplicate, then a name with an apostrophe whose code
    // is made for it, and a typed code that stays.
    const QString tricky = "月结'); drop table " + k.table + ";--";
    OnDialog([&](SmallListEditDialog *d) {
      QCOMPARE(d->objectName(), k.formName + "_Edit1");
      QCOMPARE(d->windowTitle(), k.dialogCaption);
      QCOMPARE(d->findChild<QLabel *>("Label4")->text(), k.nameLabel);
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->maxLength(), 50);
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
      QCOMPARE(messages.last(), k.emptyMessage);
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "现金");
      // The duplicate check runs after the code has been made from the name, so Edit2 already
      // shows XJ when the duplicate message appears.
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
      QCOMPARE(messages.last(), k.duplicateMessage);
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(),
               QString("XJ"));  // made from the name, as leaving the field would
      // Both fields are cleared, so the tricky name gets a code made for it and not the stale XJ.
      ControlNamed<QLineEdit>(d, "Edit1")->clear();
      ControlNamed<QLineEdit>(d, "Edit2")->clear();
      Type(ControlNamed<QLineEdit>(d, "Edit1"), tricky);
      // BitBtn1 saves and keeps the dialog open with both fields empty; BitBtn2 saves Card and pos
      // and closes.
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
      QVERIFY(d->isVisible());
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString());
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(), QString());
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "Card");
      Type(ControlNamed<QLineEdit>(d, "Edit2"), "pos");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtAdd"), Qt::LeftButton);
    // Only the empty and duplicate saves produced messages; the successful saves showed none.
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(Count(k), 3);
    QCOMPARE(CodeOf(k, tricky), MakeNameCode(tricky));
    QCOMPARE(CodeOf(k, "Card"), QString("pos"));
    // New rows are appended in save order, and the last one saved is selected.
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")), (QStringList{"现金", tricky, "Card"}));
    QCOMPARE(SelectedRow(ControlNamed<QTreeWidget>(&form, "ListView1"))->text(0), QString("Card"));

    // Change: the dialog shows the row; a change of the code alone.
    SelectRow(ControlNamed<QTreeWidget>(&form, "ListView1"),
              ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0));
    OnDialog([](SmallListEditDialog *d) {
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString("现金"));
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(), QString("XJ"));
      ControlNamed<QLineEdit>(d, "Edit2")->setText("CASH");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QCOMPARE(CodeOf(k, "现金"), QString("CASH"));
    // The list's second column shows the new code without a reload.
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0)->text(1), QString("CASH"));

    // Unsaved changes on Escape: Cancel stays, No leaves without saving.
    OnDialog([&](SmallListEditDialog *d) {
      ControlNamed<QLineEdit>(d, "Edit1")->setText("现金2");
      messages.answerNext(MsgAnswer::Cancel);
      QTest::keyClick(d, Qt::Key_Escape);
      QVERIFY(d->isVisible());
      QCOMPARE(messages.last(), QString("当前数据已更改，是否保存？"));
      messages.answerNext(MsgAnswer::No);
      QTest::keyClick(d, Qt::Key_Escape);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QCOMPARE(Count(k), 3);
    // The No answer closed the dialog without writing the changed name.
    QCOMPARE(QueryValue("select count(*) from " + k.table + " where name='现金2'").toInt(), 0);

    // Export: the list as shown.
    ExportTable exported;
    ExportOptions options;
    // The workbook writer and the file opener are replaced, so the export only hands the table
    // over. The previous defaults are restored right after the trigger.
    options.writeWorkbook = [&exported](const ExportTable &t, const QString &, QString *) {
      exported = t;
      return true;
    };
    options.open = [](const QString &) { return true; };
    const ExportOptions previous = DefaultExportOptions();
    SetDefaultExportOptions(options);
    ControlNamed<QAction>(&form, "N8")->trigger();
    SetDefaultExportOptions(previous);
    QCOMPARE(exported.captions, (QStringList{k.columnCaption, "助记码"}));
    QCOMPARE(exported.rowCount, 3);
    // row(2) is the third row as the list shows it, with name and code.
    QCOMPARE(exported.row(2), (QStringList{"Card", "pos"}));

    // Delete: No keeps the row, Yes removes it.
    SelectRow(ControlNamed<QTreeWidget>(&form, "ListView1"),
              ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(2));
    messages.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("是否确定删除数据？"));
    QCOMPARE(Count(k), 3);
    // No answer is queued this time, and the selected row is deleted.
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(Count(k), 2);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 2);

    // 全部删除.
    messages.clear();
    ControlNamed<QAction>(&form, "N4")->trigger();
    QCOMPARE(messages.last(), QString("是否确定删除所有数据？"));
    QCOMPARE(Count(k), 0);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 0);
    messages.clear();
    ControlNamed<QAction>(&form, "N4")->trigger();  // an empty list asks nothing
    QVERIFY(messages.messages.isEmpty());
  }

  void codeFollowsTheNameWhenLeavingAField() {
    TestAppDir dir;
    MessageRecorder messages;
    UnitListWindow form;
    form.show();
    OnDialog([](SmallListEditDialog *d) {
      // The dialog is made the active window, so setFocus really moves focus and the focus change
      // that fills the code takes place offscreen.
      d->activateWindow();
      QApplication::setActiveWindow(d);
      ControlNamed<QLineEdit>(d, "Edit1")->setFocus();
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "标准间");
      QTest::keyClick(ControlNamed<QLineEdit>(d, "Edit1"), Qt::Key_Return);  // Enter moves on to 助记码
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(), QString("BZJ"));
      ControlNamed<QLineEdit>(d, "Edit2")->setText("STD");
      // Moving focus back to the name does not overwrite a code the user typed.
      ControlNamed<QLineEdit>(d, "Edit1")->setFocus();
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(), QString("STD"));  // a typed code stays
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtAdd"), Qt::LeftButton);
    QCOMPARE(CodeOf(UnitKind(), "标准间"), QString("STD"));
  }

  void walkingTheList() {
    TestAppDir dir;
    MessageRecorder messages;
    // The UTF-8 literals are turned into QStrings before saving, with an empty code.
    for (const char *n : {"间", "天", "晚"}) SaveSmallListRow(UnitKind(), false, {}, QString::fromUtf8(n), "");
    UnitListWindow form;
    form.show();
    // Names are read back from the list because rows load in the database's order.
    const QStringList names = Column0(ControlNamed<QTreeWidget>(&form, "ListView1"));
    OnDialog([&](SmallListEditDialog *d) {
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), names.at(0));
      QTest::mouseClick(ControlNamed<QAbstractButton>(d, "SpeedButton1"), Qt::LeftButton);  // already the first row
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), names.at(0));
      QTest::mouseClick(ControlNamed<QAbstractButton>(d, "SpeedButton2"), Qt::LeftButton);
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), names.at(1));
      // A change offered for saving on the way: Yes saves it first.
      ControlNamed<QLineEdit>(d, "Edit1")->setText("钟点");
      // No answer is queued for the save question, and the checks after the dialog closes show the
      // rename to 钟点 was saved before the move.
      QTest::mouseClick(ControlNamed<QAbstractButton>(d, "SpeedButton2"), Qt::LeftButton);
      QCOMPARE(messages.last(), QString("当前数据已更改，是否保存？"));
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), names.at(2));
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn3"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&form, "SpBtEdit"), Qt::LeftButton);
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")), (QStringList{names.at(0), "钟点", names.at(2)}));
    QCOMPARE(QueryValue("select count(*) from aa_unit where name=?", {names.at(1)}).toInt(), 0);
    QCOMPARE(QueryValue("select count(*) from aa_unit where name='钟点'").toInt(), 1);
  }

  void headerClickSorts() {
    TestAppDir dir;
    for (const char *n : {"b", "C", "a"}) SaveSmallListRow(UnitKind(), false, {}, n, "");
    UnitListWindow form;
    form.show();
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")),
             (QStringList{"C", "a", "b"}));  // loaded in the database's order
    // The first sort of column 0 runs Z to A without regard to case (C, b, a); the second runs A
    // to Z.
    form.Sorter->SortByColumn(0);
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")), (QStringList{"C", "b", "a"}));
    form.Sorter->SortByColumn(0);
    QCOMPARE(Column0(ControlNamed<QTreeWidget>(&form, "ListView1")), (QStringList{"a", "b", "C"}));
  }

  void registered() {
    RegisterSmallListsScreens();
    // Each small list is registered as an action found by its caption, and the registration also
    // makes the 员工目录 screen findable.
    for (const char *caption : {"收费单位", "收款方式", "收据备注"}) QVERIFY(FindAction(caption));
    QVERIFY(FindChild("员工目录"));
  }
};

HOTEL_TEST_MAIN(TestSmallLists)
#include "tst_smalllists.moc"
