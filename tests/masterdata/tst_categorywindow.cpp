// The category window, its dialog and the drop-down, driven offscreen.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "data/database.h"
#include "masterdata/categorystore.h"
#include "masterdata/ui/categorydropdown.h"
#include "masterdata/ui/categoryeditdialog.h"
#include "masterdata/ui/categorytreeview.h"
#include "masterdata/ui/categorywindow.h"
#include "masterdata/ui/registermasterdata.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// kTable and kKey name the category table and key column that most tests hand to the window,
// dialog and drop-down. The SQL in Column and in the count queries names aa_goodstype directly, so
// changing kTable alone would leave those queries on the old table.
const QString kTable = "aa_goodstype";
const QString kKey = "goodstypeid";

// Acts on the category dialog as soon as the window shows it modally.
void OnEditDialog(std::function<void(CategoryEditDialog *)> act) {
  // The zero-delay shot runs once control is back in an event loop, which here is the modal loop
  // the caller's next click opens. It has to be queued before that click, because the click does
  // not return until the dialog has closed.
  QTimer::singleShot(0, [act] {
    auto *dialog = qobject_cast<CategoryEditDialog *>(QApplication::activeModalWidget());
    // QFAIL only returns from this lambda, not from the test slot. The failure is still recorded,
    // and the early return keeps act from running on a null pointer.
    if (!dialog) {
      QFAIL("the category dialog did not open");
    }
    act(dialog);
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);  // never leave the test hanging
  });
}

// Types any text as key presses (QTest::keyClicks takes Latin-1 only).
void Type(QWidget *widget, const QString &text) {
  // Each character becomes its own press and release pair, with key code 0 and the character as
  // the event text. A line edit inserts that text, so characters outside Latin-1 arrive intact.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// Inserts a category straight through the store, without the window; -1 means top level. key
// starts at 0, so 0 comes back if nothing is written through the pointer.
qint64 Add(const QString &name, qint64 parent = -1) {
  qint64 key = 0;
  InsertCategory(kTable, CategoryValues(name, parent), QString(), kKey, parent, &key);
  return key;
}

// Searches column 0 at every depth for the exact text and returns the first hit, or nullptr when
// there is none. Any later duplicates are ignored.
QTreeWidgetItem *ItemNamed(QTreeWidget *tree, const QString &name) {
  const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Under ExtendedSelection an earlier item could stay selected next to the new one, so the
// selection is cleared first. The explicit setSelected then leaves exactly this item selected,
// even if it was already current.
void Select(QTreeWidget *tree, QTreeWidgetItem *item) {
  tree->clearSelection();
  tree->setCurrentItem(item);
  item->setSelected(true);
}

// The column name is pasted into the SQL while the name is bound, so only the fixed column names
// used in this file belong here.
QVariant Column(const QString &column, const QString &name) {
  return QueryValue("select " + column + " from aa_goodstype where name=?", {name});
}
}  // namespace

class TestCategoryWindow : public QObject {
  Q_OBJECT
 private slots:
  // The object names checked here are the lookup keys that every later test passes to findChild
  // and ControlNamed.
  void controlsAndCaptions() {
    TestAppDir dir;
    CategoryWindow window(kTable, kKey, "房间分类");
    QCOMPARE(window.windowTitle(), QString("房间分类"));
    const QList<QPair<QString, QString>> buttons = {{"SpBtAdd1", "新增同级"},     {"SpBtAdd2", "新增下级"},
                                                    {"SpBtEdit", "修改"},         {"SpBtDelete", "删除"},
                                                    {"SpeedButton1", "开始更新"}, {"SpBtClose", "退出"}};
    for (const auto &b : buttons) {
      auto *button = window.findChild<QToolButton *>(b.first);
      QVERIFY2(button, qPrintable(b.first));
      QCOMPARE(button->text(), b.second);
    }
    const QList<QPair<QString, QString>> items = {
        {"N6", "刷新"}, {"N4", "全部删除"}, {"N8", "展开全部"}, {"N9", "只显示第一级"}};
    for (const auto &m : items) {
      auto *action = window.findChild<QAction *>(m.first);
      QVERIFY2(action, qPrintable(m.first));
      QCOMPARE(action->text(), m.second);
    }
    QCOMPARE(window.findChild<QAction *>("N6")->shortcut(), QKeySequence(Qt::Key_F5));
    auto *tree = window.findChild<QTreeWidget *>("TreeView1");
    QVERIFY(tree);
    QCOMPARE(tree->toolTip(), QString("单击右键操作"));
    QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    window.show();
    // SpeedButton1 stays hidden outside select mode; selectModeReturnsChosenNode checks that it is
    // visible inside it.
    QVERIFY(ControlNamed<QToolButton>(&window, "SpeedButton1")->isHidden());
    // Only lower bounds are checked, so the window may open larger.
    QVERIFY(window.width() >= 470 && window.height() >= 500);

    CategoryEditDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("分类资料"));
    QCOMPARE(dialog.findChild<QLineEdit *>("Edit1")->maxLength(), 50);
    QCOMPARE(dialog.findChild<QLineEdit *>("Edit2")->placeholderText(), QString("新增时系统自动编号"));
    QCOMPARE(dialog.findChild<QPushButton *>("BitBtn1")->text(), QString("保存新增(&S)"));
    QCOMPARE(dialog.findChild<QPushButton *>("BitBtn2")->text(), QString("保存退出(&A)"));
    QCOMPARE(dialog.findChild<QPushButton *>("BitBtn3")->text(), QString("取消退出(&C)"));
  }

  // One window runs through all the steps, and each step works on the rows the earlier ones left.
  // The counts of 4 and 3 below assume exactly 标准间, its two children and the sibling 三人间.
  void buildAddRenameAndRefuseDelete() {
    TestAppDir dir;
    MessageRecorder messages;
    CategoryWindow window(kTable, kKey, "房间分类");
    window.show();
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 0);

    // New top-level category with nothing selected; 保存退出 closes.
    OnEditDialog([](CategoryEditDialog *d) {
      // With no item selected, SpBtAdd1 opens the dialog with ParentId -1, that is, at top level.
      QCOMPARE(d->State.ParentId, -1);
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "标准间");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtAdd1"), Qt::LeftButton);
    QTreeWidgetItem *standard = ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间");
    QVERIFY(standard);
    // namecode is derived from the name, one capital per character: 标准间 gives BZJ. levelcode 01 is
    // the first two-digit slot at top level.
    QCOMPARE(Column("namecode", "标准间").toString(), QString("BZJ"));
    QCOMPARE(Column("levelcode", "标准间").toString(), QString("01"));

    // Two children in one go: 保存新增 keeps the dialog open and clears the name.
    Select(ControlNamed<QTreeWidget>(&window, "TreeView1"), standard);
    OnEditDialog([](CategoryEditDialog *d) {
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "单人间");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
      QVERIFY(d->isVisible());
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString());
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "双人间");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtAdd2"), Qt::LeftButton);
    // A child's levelcode is its parent's 01 followed by its own two-digit ordinal among its
    // siblings, giving 0101 and then 0102 in the order they were saved.
    QCOMPARE(Column("levelcode", "单人间").toString(), QString("0101"));
    QCOMPARE(Column("levelcode", "双人间").toString(), QString("0102"));
    // The item is looked up again rather than reusing the earlier pointer, because the window may
    // have rebuilt the tree after saving.
    standard = ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间");
    QCOMPARE(standard->childCount(), 2);
    QCOMPARE(standard->child(0)->text(0), QString("单人间"));

    // A sibling of a child goes under the same parent.
    Select(ControlNamed<QTreeWidget>(&window, "TreeView1"),
           ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "双人间"));
    OnEditDialog([](CategoryEditDialog *d) {
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "三人间");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    // With a child selected, SpBtAdd1 adds beside it under 标准间, so 三人间 takes the next slot, 0103.
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtAdd1"), Qt::LeftButton);
    QCOMPARE(Column("levelcode", "三人间").toString(), QString("0103"));

    // Rename: the dialog shows name and code; the mnemonic code follows the name.
    Select(ControlNamed<QTreeWidget>(&window, "TreeView1"),
           ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "单人间"));
    // SpBtEdit opens the dialog for the selected item with its name in Edit1 and its code in
    // Edit2. For rows added by the window, the code equals the levelcode 0101.
    OnEditDialog([](CategoryEditDialog *d) {
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit1")->text(), QString("单人间"));
      QCOMPARE(ControlNamed<QLineEdit>(d, "Edit2")->text(), QString("0101"));
      ControlNamed<QLineEdit>(d, "Edit1")->clear();
      Type(ControlNamed<QLineEdit>(d, "Edit1"), "大床房");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtEdit"), Qt::LeftButton);
    QVERIFY(ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "大床房"));
    QVERIFY(!ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "单人间"));
    // Renaming recomputes namecode (DCF) but keeps levelcode 0101, so the item stays in its place.
    QCOMPARE(Column("namecode", "大床房").toString(), QString("DCF"));
    QCOMPARE(Column("levelcode", "大床房").toString(), QString("0101"));

    // A category with children is not deleted.
    messages.clear();
    Select(ControlNamed<QTreeWidget>(&window, "TreeView1"),
           ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间"));
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList({"是否确定删除数据？", "该类别包含下级分类，请先删除下级分类！"}));
    QCOMPARE(messages.messages.first().title, QString("询问"));
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 4);
    QVERIFY(ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间"));

    // A leaf goes; answering No keeps it.
    messages.clear();
    // answerNext(No) covers only the next question: the first delete is declined and the second,
    // with the recorder's default answer, removes the leaf.
    messages.answerNext(MsgAnswer::No);
    Select(ControlNamed<QTreeWidget>(&window, "TreeView1"),
           ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "三人间"));
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 4);
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 3);
    QVERIFY(!ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "三人间"));
    QCOMPARE(messages.texts(), QStringList({"是否确定删除数据？", "是否确定删除数据？"}));

    // 全部删除 removes children too.
    messages.clear();
    // N4 asks once and then removes every row, children included, leaving both the table and the
    // tree empty.
    ControlNamed<QAction>(&window, "N4")->trigger();
    QCOMPARE(messages.texts(), QStringList({"是否确定删除所有数据？"}));
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 0);
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 0);
  }

  // 乙 is inserted while the window is already open and shows up after N6. N8 then expands every
  // item and N9 collapses the tree back to its first level.
  void refreshExpandAndCollapse() {
    TestAppDir dir;
    const qint64 a = Add("甲");
    Add("甲一", a);
    CategoryWindow window(kTable, kKey, "房间分类");
    window.show();
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 1);
    Add("乙");
    ControlNamed<QAction>(&window, "N6")->trigger();
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 2);
    ControlNamed<QAction>(&window, "N8")->trigger();
    QVERIFY(ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "甲")->isExpanded());
    ControlNamed<QAction>(&window, "N9")->trigger();
    QVERIFY(!ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "甲")->isExpanded());
  }

  // The dialog is set up by hand with the fields the window would fill for a change: mode, table,
  // key field and node id.
  void dialogChecks() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 a = Add("甲");
    Add("乙");

    CategoryEditDialog dialog;
    dialog.State.EditMode = CategoryEdit::Change;
    dialog.State.TableName = kTable;
    dialog.State.KeyField = kKey;
    dialog.State.NodeId = a;
    ControlNamed<QLineEdit>(&dialog, "Edit1")->setText("甲");
    ControlNamed<QLineEdit>(&dialog, "Edit2")->setText("01");
    dialog.show();

    // Enter walks from the name to the code and on to the first button.
    QTest::keyClick(ControlNamed<QLineEdit>(&dialog, "Edit1"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), ControlNamed<QLineEdit>(&dialog, "Edit2"));
    QVERIFY(dialog.isVisible());
    QTest::keyClick(ControlNamed<QLineEdit>(&dialog, "Edit2"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(ControlNamed<QPushButton>(&dialog, "BitBtn1")));

    // Here a name of blanks counts as empty, unlike in the customer dialog. Focus goes back to
    // Edit1 and the dialog stays open.
    ControlNamed<QLineEdit>(&dialog, "Edit1")->setText("  ");
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("名称不能为空！"));
    QCOMPARE(dialog.focusWidget(), ControlNamed<QLineEdit>(&dialog, "Edit1"));
    QVERIFY(dialog.isVisible());

    ControlNamed<QLineEdit>(&dialog, "Edit1")->setText("甲");
    // 乙 was added second, so its code is 02. Changing 甲 to 02 is refused with focus on Edit2, and
    // the stored code stays 01.
    ControlNamed<QLineEdit>(&dialog, "Edit2")->setText("02");
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("编号重复！"));
    QCOMPARE(dialog.focusWidget(), ControlNamed<QLineEdit>(&dialog, "Edit2"));
    QCOMPARE(Column("tablecode", "甲").toString(), QString("01"));

    // Closing with changes asks; Cancel stays, No closes without saving.
    messages.clear();
    // Escape and close() both ask the changed-data question. Cancel keeps the dialog open, No
    // closes it without saving, and State.Saved stays false.
    messages.answerNext(MsgAnswer::Cancel);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(messages.texts(), QStringList({"当前数据已更改，是否保存？"}));
    QVERIFY(dialog.isVisible());
    messages.answerNext(MsgAnswer::No);
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.State.Saved);

    // Yes saves before closing.
    CategoryEditDialog again;
    again.State.EditMode = CategoryEdit::Change;
    again.State.TableName = kTable;
    again.State.KeyField = kKey;
    again.State.NodeId = a;
    ControlNamed<QLineEdit>(&again, "Edit1")->setText("甲");
    ControlNamed<QLineEdit>(&again, "Edit2")->setText("01");
    again.show();
    ControlNamed<QLineEdit>(&again, "Edit2")->setText("A-01");
    messages.clear();
    messages.answerNext(MsgAnswer::Yes);
    QTest::keyClick(&again, Qt::Key_Escape);
    QVERIFY(!again.isVisible());
    QVERIFY(again.State.Saved);
    QCOMPARE(Column("tablecode", "甲").toString(), QString("A-01"));
    QCOMPARE(Column("levelcode", "甲").toString(), QString("01"));

    // 取消退出 closes without asking.
    CategoryEditDialog cancelled;
    // EditMode is left at its default. 取消退出 closes at once without the changed-data question, and
    // no row is written.
    cancelled.State.TableName = kTable;
    cancelled.State.KeyField = kKey;
    cancelled.show();
    Type(ControlNamed<QLineEdit>(&cancelled, "Edit1"), "丙");
    messages.clear();
    QTest::mouseClick(ControlNamed<QPushButton>(&cancelled, "BitBtn3"), Qt::LeftButton);
    QVERIFY(!cancelled.isVisible());
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(QueryValue("select count(*) from aa_goodstype where name='丙'").toInt(), 0);
  }

  void newCategoryRefusals() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 a = Add("甲");
    CategoryEditDialog dialog;
    dialog.State.EditMode = CategoryEdit::NewChild;
    dialog.State.ParentId = a;
    dialog.State.TableName = kTable;
    dialog.State.KeyField = kKey;
    dialog.show();
    // The name mixes quotes and SQL text. The checks below expect it to be stored exactly as typed
    // while the table keeps its rows.
    Type(ControlNamed<QLineEdit>(&dialog, "Edit1"), "O'Brien'); delete from aa_goodstype; --");
    Type(ControlNamed<QLineEdit>(&dialog, "Edit2"), "01");
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn1"), Qt::LeftButton);
    // For a new child, code 01 collides with 甲. The message differs from the change-mode one, and
    // focus goes to Edit1 rather than Edit2.
    QCOMPARE(messages.last(), QString("编号重复，请重新输入！"));
    QCOMPARE(dialog.focusWidget(), ControlNamed<QLineEdit>(&dialog, "Edit1"));

    // x'y is unused, so this save succeeds: there are now two rows, and the new one gets levelcode
    // 0101 under 甲 whatever code was typed.
    ControlNamed<QLineEdit>(&dialog, "Edit2")->setText("x'y");
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 2);
    QCOMPARE(QueryValue("select levelcode from aa_goodstype where name=?", {"O'Brien'); delete from aa_goodstype; --"})
                 .toString(),
             QString("0101"));

    // The parent is deleted behind the open dialog, so the next save is refused with the
    // parent-deleted message. The typed name stays in place for another try.
    ExecDelete(kTable, "goodstypeid=?", {a});
    Type(ControlNamed<QLineEdit>(&dialog, "Edit1"), "乙");
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("您所选择的隶属于(父项)已被其他用户删除，请重新选择！"));
    QCOMPARE(ControlNamed<QLineEdit>(&dialog, "Edit1")->text(), QString("乙"));  // input kept
  }

  void selectModeReturnsChosenNode() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 a = Add("甲");
    const qint64 b = Add("甲一", a);

    CategoryWindow window(kTable, kKey, "房间分类");
    // In select mode the editing buttons and N4 are hidden, SpeedButton1 is shown, and the tree
    // has a single expanded 全部 root over the categories.
    window.SetSelectMode(true);
    window.show();
    QVERIFY(!ControlNamed<QToolButton>(&window, "SpBtAdd1")->isVisible() &&
            !ControlNamed<QToolButton>(&window, "SpBtAdd2")->isVisible());
    QVERIFY(!ControlNamed<QToolButton>(&window, "SpBtEdit")->isVisible() &&
            !ControlNamed<QToolButton>(&window, "SpBtDelete")->isVisible());
    QVERIFY(!ControlNamed<QAction>(&window, "N4")->isVisible());
    QVERIFY(ControlNamed<QToolButton>(&window, "SpeedButton1")->isVisible());
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItemCount(), 1);
    QCOMPARE(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItem(0)->text(0), QString("全部"));
    QVERIFY(ControlNamed<QTreeWidget>(&window, "TreeView1")->topLevelItem(0)->isExpanded());

    // Confirming with nothing selected shows a message and leaves the window open with Chosen
    // false.
    QTest::mouseClick(ControlNamed<QToolButton>(&window, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("请先选择类别！"));
    QVERIFY(window.isVisible());
    QVERIFY(!window.Chosen);

    // A double-click on a node chooses it.
    QTreeWidgetItem *child = ItemNamed(ControlNamed<QTreeWidget>(&window, "TreeView1"), "甲一");
    // expandAll makes the child visible so visualItemRect gives a usable rect. The single click
    // before the double-click selects the item at that point.
    ControlNamed<QTreeWidget>(&window, "TreeView1")->expandAll();
    const QRect rect = ControlNamed<QTreeWidget>(&window, "TreeView1")->visualItemRect(child);
    QTest::mouseClick(ControlNamed<QTreeWidget>(&window, "TreeView1")->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(ControlNamed<QTreeWidget>(&window, "TreeView1")->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(window.Chosen);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.SelectedNode().id, b);
    QCOMPARE(window.SelectedNode().levelcode, QString("0101"));

    // 全部 stands for no category.
    CategoryWindow other(kTable, kKey, "房间分类");
    other.SetSelectMode(true);
    other.show();
    Select(ControlNamed<QTreeWidget>(&other, "TreeView1"),
           ControlNamed<QTreeWidget>(&other, "TreeView1")->topLevelItem(0));
    QTest::mouseClick(ControlNamed<QToolButton>(&other, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(other.Chosen);
    QCOMPARE(other.SelectedNode().id, -1);
  }

  // ChooseCategory opens the window modally in select mode, and the queued lambda acts on it
  // inside that loop. It returns true with the node filled in when one is confirmed, and false
  // when the window is closed instead.
  void chooseCategoryOpensSelectMode() {
    TestAppDir dir;
    qint64 a = 0;
    InsertCategory("aa_companytype", CategoryValues("甲", -1), QString(), "companytypeid", -1, &a);
    QTimer::singleShot(0, [] {
      auto *window = qobject_cast<CategoryWindow *>(QApplication::activeModalWidget());
      if (!window) QFAIL("the category window did not open");
      QCOMPARE(window->windowTitle(), QString("客户分类"));
      QVERIFY(window->SelectMode);
      Select(ControlNamed<QTreeWidget>(window, "TreeView1"),
             ItemNamed(ControlNamed<QTreeWidget>(window, "TreeView1"), "甲"));
      QTest::mouseClick(ControlNamed<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
      // This only runs if the confirm click left the window open; reject ends the modal loop so
      // that ChooseCategory returns.
      if (window->isVisible()) window->reject();
    });
    CategoryNodeData chosen;
    QVERIFY(ChooseCategory(nullptr, "aa_companytype", "companytypeid", "客户分类", &chosen));
    QCOMPARE(chosen.id, a);
    QCOMPARE(chosen.name, QString("甲"));

    QTimer::singleShot(0, [] {
      if (QWidget *window = QApplication::activeModalWidget()) window->close();
    });
    QVERIFY(!ChooseCategory(nullptr, kTable, kKey, "房间分类", &chosen));
  }

  // SetCategoryId looks up the name for an id, and 0 gives an empty name. The popup carries its
  // own TreeView1, reached through Panel().
  void dropDownChoosesCategory() {
    TestAppDir dir;
    const qint64 a = Add("甲");
    const qint64 b = Add("甲一", a);
    CategoryDropDown box;
    box.SetTable(kTable, kKey);
    box.SetCategoryId(b);
    QCOMPARE(box.CategoryName(), QString("甲一"));
    box.SetCategoryId(0);
    QCOMPARE(box.CategoryName(), QString());
    box.show();

    QSignalSpy chosen(&box, &CategoryDropDown::CategoryChosen);
    box.ShowPopup();
    QVERIFY(box.IsPopupVisible());
    QTreeWidget *tree = ControlNamed<QTreeWidget>(box.Panel(), "TreeView1");
    QCOMPARE(tree->toolTip(), QString("提示：双击选择。选择全部则类别为空。"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("全部"));
    QTreeWidgetItem *item = ItemNamed(tree, "甲");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    // The double-click closes the popup, sets both id and name, and emits CategoryChosen exactly
    // once.
    QVERIFY(!box.IsPopupVisible());
    QCOMPARE(box.CategoryId(), a);
    QCOMPARE(box.CategoryName(), QString("甲"));
    QCOMPARE(chosen.count(), 1);

    box.ShowPopup();
    // Return on the 全部 root resets the box to id 0, whereas the window reports -1 for 全部.
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(box.CategoryId(), 0);
    QCOMPARE(box.CategoryName(), QString());
  }

  // Exactly two tour shots start with 51_category. The loop builds and deletes each one, and any
  // CategoryWindow among them must show at least one tree item.
  void commandsAndTourAreRegistered() {
    TestAppDir dir;
    RegisterMasterdataScreens();
    RegisterMasterdataTourShots();
    QVERIFY(FindAction("房间分类"));
    QVERIFY(FindAction("客户分类"));
    int found = 0;
    for (const TourShot &shot : TourShots()) {
      if (!shot.name.startsWith("51_category")) continue;
      ++found;
      QWidget *w = shot.make();
      QVERIFY(w);
      if (auto *window = qobject_cast<CategoryWindow *>(w))
        QVERIFY(ControlNamed<QTreeWidget>(window, "TreeView1")->topLevelItemCount() > 0);
      delete w;
    }
    QCOMPARE(found, 2);
  }
};

HOTEL_TEST_MAIN(TestCategoryWindow)
#include "tst_categorywindow.moc"
