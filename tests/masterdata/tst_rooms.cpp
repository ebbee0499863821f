// The room list 房间目录 and the room dialog 房间资料, driven offscreen.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "data/billnumbering.h"
#include "masterdata/masterlist.h"
#include "masterdata/ui/categorydropdown.h"
#include "masterdata/ui/customerlistwindow.h"
#include "masterdata/ui/registermasterdata.h"
#include "masterdata/ui/roomeditdialog.h"
#include "masterdata/ui/roomlistwindow.h"
#include "masterfixture.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
const QString kType = "aa_goodstype";
const QString kTypeKey = "goodstypeid";

// Stores a room through AddRecord in the field order code, name, mnemonic, floor, unit, price,
// remark, with a type of 0 meaning no category. The mnemonic is the name plus "X", so 标准间 gets
// 标准间X. That is why a name search for "间X" finds room 101 only, and why
// changeWritesOnlyWhatChanged can tell a kept code from one the dialog computes.
qint64 AddRoom(const QString &code, const QString &name, const QString &price = "0", qint64 type = 0,
               const QString &floor = QString(), const QString &unit = QString(), const QString &remark = QString()) {
  return AddRecord(RoomKind(), {code, name, name + "X", floor, unit, price, remark}, type);
}

// Finds a line edit by object name, or nullptr if the dialog has no child of that name.
QLineEdit *EditOf(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(name); }

// The column text is pasted into the SQL, so it can also be an expression: count(*) gives "0" or
// "1" for the room with that code. The code itself is bound as a parameter.
QString RoomColumn(const QString &column, const QString &code) {
  return Stored("select " + column + " from aa_goods where tablecode=?", {code}).toString();
}

// Counts every row in aa_goods, so it also sees rooms that were written or deleted behind the
// window's back.
int RoomCount() { return Stored("select count(*) from aa_goods").toInt(); }
}  // namespace

// Each test function builds its own TestAppDir before touching the database. Rooms added earlier
// therefore never leak into a later test.
class TestRooms : public QObject {
  Q_OBJECT
 private slots:
  void layoutAndPanels() {
    TestAppDir dir;
    AddRoom("101", "标准间");
    AddRoom("102", "大床房");
    auto *owned = new RoomListWindow;  // deletes itself when closed
    // The QPointer clears itself when the window is deleted, so the Escape check at the end can
    // test for deletion without touching a dangling reference.
    QPointer<RoomListWindow> guard(owned);
    RoomListWindow &window = *owned;
    window.show();
    QCOMPARE(window.windowTitle(), QString("房间目录"));
    QStringList items;
    // Reads the search choices in combo order; their indexes are the "item" values that
    // search_data uses.
    for (int i = 0; i < ControlNamed<QComboBox>(&window, "ComboBox1")->count(); ++i)
      items << ControlNamed<QComboBox>(&window, "ComboBox1")->itemText(i);
    QCOMPARE(items, QStringList({"按房号查询", "按名称查询", "按楼层查询", "按单位查询", "按备注查询", "模糊查询",
                                 "显示全部"}));
    QCOMPARE(window.findChild<QAction *>("MenuItem1")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(window.findChild<QAction *>("N10")->text(), QString("复制商品"));
    QCOMPARE(window.findChild<QAction *>("N1")->text(), QString("更新商品类别"));
    // Column 6 is the price column, the one that sortingNumbersAsNumbers and
    // tensOfThousandsOfRooms click to sort.
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")
                 ->Model()
                 ->headerData(6, Qt::Horizontal, Qt::DisplayRole)
                 .toString(),
             QString("单价"));
    // Panel1 shows the record count, Panel2 the current row counted from 1, and Panel3 the tick
    // count.
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：2"));
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel2")->text(), QString("当前行：1"));
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel3")->text(), QString("已勾选：0"));

    // Odd rows on the info-tip colour, ticked rows aqua.
    MasterListModel *model = ControlNamed<MasterListView>(&window, "ListView1")->Model();
    // Row 0 has no background of its own and row 1 gets ToolTipBase, so striping starts on the
    // second row.
    QVERIFY(!model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
    QCOMPARE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(),
             QApplication::palette().color(QPalette::ToolTipBase));
    // Ticking straight through the model also updates Panel3, so the window follows model changes
    // rather than only its own clicks.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(model->data(model->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 255));
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel3")->text(), QString("已勾选：1"));

    // F5 reloads (and drops the ticks); Esc closes.
    AddRoom("103", "套房");
    ControlNamed<QAction>(&window, "MenuItem1")->trigger();
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：3"));
    QCOMPARE(window.TickCount(), 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    // QTRY_VERIFY keeps the event loop running until the guard clears, in case the window is
    // deleted after the key click returns.
    QTRY_VERIFY(guard.isNull());
  }

  void registeredWithTheMainWindowAndTour() {
    TestAppDir dir;
    // Registration has to happen before FindChild and TourShots, which look up what these calls
    // registered.
    RegisterMasterdataScreens();
    RegisterMasterdataTourShots();
    // FindChild returns a factory, which is called at once; the unique_ptr then owns the widget it
    // builds.
    std::unique_ptr<QWidget> rooms(FindChild("房间目录")());
    QVERIFY(qobject_cast<RoomListWindow *>(rooms.get()));
    // With delete-on-close turned off, closing the widget cannot delete it under the unique_ptr,
    // which would otherwise delete it a second time.
    rooms->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<QWidget> customers(FindChild("客户目录")());
    QVERIFY(qobject_cast<CustomerListWindow *>(customers.get()));
    customers->setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList shots;
    // Only shots whose names start with 52_ or 53_ are built. Each must build, show and grab a
    // non-empty picture, and exactly five must match.
    for (const TourShot &shot : TourShots())
      if (shot.name.startsWith("52_") || shot.name.startsWith("53_")) {
        shots << shot.name;
        std::unique_ptr<QWidget> w(shot.make());
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(!w->grab().isNull());
      }
    QCOMPARE(shots.size(), 5);
    // This test adds no rooms itself, so any room counted here came from building the tour shots.
    QVERIFY(RoomCount() > 0);
  }

  // "item" is the ComboBox1 index: 0 number, 1 name, 2 floor, 3 unit, 4 remark, 5 fuzzy. The codes
  // are checked against the five rooms that search() adds. "10" matches 101 and 102 by substring.
  // "50%" must not also match A_1's remark 500折扣, and "_" must not match every code, so the text
  // is matched literally and not as a LIKE pattern.
  void search_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("number") << 0 << "10" << QStringList{"101", "102"};
    QTest::newRow("name") << 1 << "大床" << QStringList{"102"};
    QTest::newRow("mnemonic code") << 1 << "间X" << QStringList{"101"};
    QTest::newRow("floor") << 2 << "2楼" << QStringList{"201"};
    QTest::newRow("unit") << 3 << "小时" << QStringList{"202"};
    QTest::newRow("remark") << 4 << "早餐" << QStringList{"102"};
    QTest::newRow("fuzzy over floor") << 5 << "1楼" << QStringList{"101", "102"};
    QTest::newRow("apostrophe") << 5 << "O'Neil" << QStringList{"201"};
    QTest::newRow("percent is literal") << 5 << "50%" << QStringList{"202"};
    QTest::newRow("underscore is literal") << 0 << "_" << QStringList{"A_1"};
    QTest::newRow("empty text lists all") << 1 << "" << QStringList{"101", "102", "201", "202", "A_1"};
  }
  void search() {
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    TestAppDir dir;
    // The optional arguments are price, type, floor, unit and remark. The type is 0 throughout, so
    // no category narrows the results.
    AddRoom("101", "标准间", "168", 0, "1楼", "间/天");
    AddRoom("102", "大床房", "198", 0, "1楼", "间/天", "含早餐");
    AddRoom("201", "O'Neil房", "300", 0, "2楼", "间/天");
    AddRoom("202", "钟点房", "50", 0, "3楼", "小时", "50%折扣");
    AddRoom("A_1", "其他", "10", 0, "3楼", "间/天", "500折扣");
    RoomListWindow window;
    window.show();
    ControlNamed<QComboBox>(&window, "ComboBox1")->setCurrentIndex(item);
    Type(ControlNamed<QLineEdit>(&window, "Edit1"), text);
    // Return in Edit1 runs the search; categoryTreeIncludesSubCategories runs it with SpeedButton3
    // instead.
    QTest::keyClick(ControlNamed<QLineEdit>(&window, "Edit1"), Qt::Key_Return);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), codes);
  }

  void categoryTreeIncludesSubCategories() {
    TestAppDir dir;
    const qint64 standard = AddCategory(kType, kTypeKey, "标准间");
    // The last argument makes 单人间 a child of 标准间, so room 102 belongs to the sub-category.
    const qint64 single = AddCategory(kType, kTypeKey, "单人间", standard);
    const qint64 suite = AddCategory(kType, kTypeKey, "套房");
    AddRoom("101", "A", "0", standard);
    AddRoom("102", "B", "0", single);
    AddRoom("301", "C", "0", suite);
    AddRoom("401", "D");
    RoomListWindow window;
    window.show();
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间");
    // Clicking 标准间 lists its own room and its sub-category's room 102, but not 401, which has no
    // category and appears only under 全部.
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"101", "102"}));
    // Cell 3 of a model row holds the category name, here the sub-category of room 102.
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(1).cells.at(3), QString("单人间"));
    // A search stays inside the category.
    ControlNamed<QComboBox>(&window, "ComboBox1")->setCurrentIndex(5);
    Type(ControlNamed<QLineEdit>(&window, "Edit1"), "10");
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"101", "102"}));
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "单人间");
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"102"}));
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "全部");
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"101", "102", "301", "401"}));
    // 显示全部 with a category selected lists the whole category.
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "套房");
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // choices. The next line emits it to act as a user picking 显示全部.
    ControlNamed<QComboBox>(&window, "ComboBox1")->setCurrentIndex(6);
    emit ControlNamed<QComboBox>(&window, "ComboBox1")->activated(6);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"301"}));
  }

  void sortingNumbersAsNumbers() {
    TestAppDir dir;
    AddRoom("1", "b", "100");
    AddRoom("2", "C", "20");
    AddRoom("3", "a", "3.5");
    RoomListWindow window;
    window.show();
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(6);  // 单价, low to high
    // Prices 100, 20 and 3.5 sorted as numbers run 3.5, 20, 100, giving codes 3, 2, 1. Sorted as
    // text, "100" < "20" < "3.5" would give 1, 2, 3.
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"3", "2", "1"}));
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(1);  // 名称, the flag flipped twice: A to Z
    // Names b, C, a sort without regard to case: a(3), b(1), C(2).
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"3", "1", "2"}));
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(1);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"2", "1", "3"}));
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(6);  // now high to low
    // The price column comes back high to low, 100, 20, 3.5, so its direction is not reset when
    // another column was clicked in between.
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"1", "2", "3"}));
  }

  void tickingCopiesToSelectedRows() {
    TestAppDir dir;
    for (const char *c : {"1", "2", "3", "4"}) AddRoom(c, c);
    RoomListWindow window;
    window.show();
    MasterListView *view = ControlNamed<MasterListView>(&window, "ListView1");
    // Rows 1 and 2 are selected together, so ticking row 2 alone ends up ticking both. A tick is
    // copied to every selected row.
    view->selectionModel()->select(QItemSelection(view->model()->index(1, 0), view->model()->index(2, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->Model()->setData(view->Model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(window.TickCount(), 2);
    QVERIFY(view->Model()->Ticked(1) && view->Model()->Ticked(2));
    view->SelectRow(3);
    // With row 3 selected alone, Space ticks it, making three ticks.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(window.TickCount(), 3);
    // N13 inverts the ticks: rows 1 to 3 were ticked, so only row 0 stays ticked. N2 then ticks
    // all four rows and N3 clears them all.
    ControlNamed<QAction>(&window, "N13")->trigger();
    QCOMPARE(window.TickCount(), 1);
    QVERIFY(view->Model()->Ticked(0));
    ControlNamed<QAction>(&window, "N2")->trigger();
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel3")->text(), QString("已勾选：4"));
    ControlNamed<QAction>(&window, "N3")->trigger();
    QCOMPARE(window.TickCount(), 0);
  }

  void batchDeleteTakesTickedRowsOnly() {
    TestAppDir dir;
    MessageRecorder messages;
    for (const char *c : {"101", "102", "103", "104"}) AddRoom(c, c);
    RoomListWindow window;
    window.show();
    MasterListModel *model = ControlNamed<MasterListView>(&window, "ListView1")->Model();
    // Rows 0 and 2 (101 and 103) are ticked while row 3 is selected. The delete must take the
    // ticked rows and leave the selected one.
    model->SetTicked(0, true);
    model->SetTicked(2, true);
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(3);
    // The queued No answers the confirmation, so nothing is deleted. The second click queues no
    // answer and the delete goes ahead.
    messages.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("是否确定删除？"));
    QCOMPARE(RoomCount(), 4);
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"102", "104"}));
    QCOMPARE(RoomCount(), 2);
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：2"));
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel3")->text(), QString("已勾选：0"));
    // CurrentRow is read straight off the window after the delete and the reload of the count and
    // tick panels.
    QCOMPARE(window.CurrentRow, 1);
    // Nothing ticked: the selected row goes.
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(1);
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"102"}));
    // 104 was the selected row after the batch delete, so with nothing ticked the selection alone
    // was removed.
    QCOMPARE(RoomColumn("count(*)", "104"), QString("0"));
  }

  void batchCategoryUpdate() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 suite = AddCategory(kType, kTypeKey, "套房");
    AddRoom("101", "A");
    AddRoom("102", "B");
    AddRoom("103", "C", "0", suite);
    RoomListWindow window;
    window.show();
    ControlNamed<MasterListView>(&window, "ListView1")->Model()->SetTicked(0, true);
    ControlNamed<MasterListView>(&window, "ListView1")->Model()->SetTicked(1, true);
    // Only the ticked rows 101 and 102 get the suite category. Both the database and the model
    // row's category cell and typeId are updated in place.
    window.UpdateCategoryBatch(suite);
    QCOMPARE(messages.last(), QString("修改成功！"));
    QCOMPARE(RoomColumn("goodstypeid", "101").toLongLong(), suite);
    QCOMPARE(RoomColumn("goodstypeid", "102").toLongLong(), suite);
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).cells.at(3), QString("套房"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).typeId, suite);
    // The selected row alone, back to no category.
    ControlNamed<QAction>(&window, "N3")->trigger();
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(2);
    window.UpdateCategoryBatch(0);
    QCOMPARE(RoomColumn("goodstypeid", "103"), QString("0"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(2).cells.at(3), QString());
    QCOMPARE(RoomColumn("goodstypeid", "101").toLongLong(), suite);
  }

  void newRoomsThroughTheWindow() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 standard = AddCategory(kType, kTypeKey, "标准间");
    RoomListWindow window;
    window.show();
    // Selecting 标准间 in the tree first is what presets the dialog's category Box to 标准间.
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "标准间");
    // Reading the next code before the dialog opens predicts the number the first save takes.
    // Reading it again after that save predicts the second number.
    const QString first = NextCode(RuleRooms);
    QString second;
    // The handler is set up before the SpBtAdd click, because that click opens the dialog modally
    // and returns only after the dialog has closed.
    OnModal<RoomEditDialog>([&](RoomEditDialog *d) {
      QCOMPARE(ControlNamed<QLineEdit>(d, "Box")->text(), QString("标准间"));
      Type(EditOf(d, "Edit5"), "大床房");
      Leave(EditOf(d, "Edit5"));
      // Leaving the name field fills the empty mnemonic field from the name: 大床房 gives DCF.
      QCOMPARE(EditOf(d, "Edit2")->text(), QString("DCF"));
      Type(EditOf(d, "Edit3"), "-5");
      Leave(EditOf(d, "Edit3"));
      // A negative price is reset to 0 when the field is left.
      QCOMPARE(EditOf(d, "Edit3")->text(), QString("0"));
      Retype(EditOf(d, "Edit3"), "188.5");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn1"), Qt::LeftButton);  // 保存新增 keeps the dialog open
      QVERIFY(d->isVisible());
      QCOMPARE(EditOf(d, "Edit5")->text(), QString());
      // After 保存新增 the fields are cleared and the price is reset to 0, ready for the next room.
      QCOMPARE(EditOf(d, "Edit3")->text(), QString("0"));
      second = NextCode(RuleRooms);
      Type(EditOf(d, "Edit5"), "双床房");
      // BitBtn2 saves and closes, so the second room takes the code read just before it.
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtAdd"), Qt::LeftButton);
    QVERIFY(first != second);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({first, second}));
    QCOMPARE(RoomColumn("name", first), QString("大床房"));
    QCOMPARE(RoomColumn("price", first).toDouble(), 188.5);
    QCOMPARE(RoomColumn("goodstypeid", first).toLongLong(), standard);
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：2"));
    // Neither save showed a message box.
    QVERIFY(messages.messages.isEmpty());
  }

  void saveChecks_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // "change" picks the dialog's change mode and "asNew" picks BitBtn1 (保存新增) over BitBtn2. The
    // dialog always starts on room 102. A number of spaces counts as empty. A room in change mode
    // saved as new with its own number 102 collides with itself.
    QTest::newRow("new with a used number") << false << true << "101"
                                            << "编号重复！";
    QTest::newRow("change to an empty number") << true << false << "  "
                                               << "编号不能为空！";
    QTest::newRow("change to a used number") << true << false << "101"
                                             << "编号重复！";
    QTest::newRow("copy saved unchanged") << true << true << "102"
                                          << "编号重复！";
  }
  void saveChecks() {
    QFETCH(bool, change);
    QFETCH(bool, asNew);
    QFETCH(QString, code);
    QFETCH(QString, message);
    TestAppDir dir;
    MessageRecorder messages;
    AddRoom("101", "A");
    AddRoom("102", "B", "10");
    RoomListWindow window;
    window.show();
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(1);
    // The dialog is built on the list view and starts from its selected row, which is row 1, room
    // 102.
    RoomEditDialog dialog(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    dialog.SetChangeMode(change);
    dialog.show();
    Retype(EditOf(&dialog, "Edit1"), code);
    QTest::mouseClick(
        asNew ? ControlNamed<QPushButton>(&dialog, "BitBtn1") : ControlNamed<QPushButton>(&dialog, "BitBtn2"),
        Qt::LeftButton);
    QCOMPARE(messages.last(), message);
    // A rejected save writes nothing: there are still two rooms, 102 keeps its name, and the list
    // is unchanged.
    QCOMPARE(RoomCount(), 2);
    QCOMPARE(RoomColumn("name", "102"), QString("B"));
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"101", "102"}));
    // reject() asks about the unsaved number, so a No is queued first to let it close without
    // saving.
    messages.answerNext(MsgAnswer::No);
    dialog.reject();
  }

  void changeWritesOnlyWhatChanged() {
    TestAppDir dir;
    MessageRecorder messages;
    AddRoom("101", "标准间", "168");  // namecode "标准间X", not its computed code
    AddRoom("102", "大床房", "198");
    RoomListWindow window;
    window.show();
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(0);
    RoomEditDialog dialog(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    dialog.SetChangeMode(true);
    dialog.show();
    QCOMPARE(EditOf(&dialog, "Edit5")->text(), QString("标准间"));
    QCOMPARE(EditOf(&dialog, "Edit3")->text(), QString("168"));
    // "abc" is not a number, and the save stores it as price 0.
    Retype(EditOf(&dialog, "Edit3"), "abc");
    Retype(EditOf(&dialog, "Edit5"), "标准房");
    Leave(EditOf(&dialog, "Edit5"));
    QCOMPARE(EditOf(&dialog, "Edit2")->text(), QString("标准间X"));  // kept: it was not empty
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn2"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(RoomColumn("name", "101"), QString("标准房"));
    QCOMPARE(RoomColumn("price", "101").toDouble(), 0.0);  // not a number: 0
    QCOMPARE(RoomColumn("namecode", "101"), QString("标准间X"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).cells.at(1), QString("标准房"));
    QCOMPARE(RoomColumn("name", "102"), QString("大床房"));
    // A new number of its own is taken, and the list follows.
    RoomEditDialog again(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    again.SetChangeMode(true);
    again.show();
    Retype(EditOf(&again, "Edit1"), "109");
    Retype(EditOf(&again, "Edit2"), "");
    // With the mnemonic emptied, leaving the field recomputes it from the current name: 标准房 gives
    // BZF.
    Leave(EditOf(&again, "Edit2"));
    QCOMPARE(EditOf(&again, "Edit2")->text(), QString("BZF"));
    QTest::mouseClick(ControlNamed<QPushButton>(&again, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(RoomColumn("namecode", "109"), QString("BZF"));
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")).first(), QString("109"));
    // The model row's code follows the new number 109 without a reload.
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).code, QString("109"));
    QVERIFY(messages.messages.isEmpty());
  }

  void previousNextAndCloseCheck() {
    TestAppDir dir;
    MessageRecorder messages;
    AddRoom("101", "A");
    AddRoom("102", "B");
    AddRoom("103", "C");
    RoomListWindow window;
    window.show();
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(1);
    RoomEditDialog dialog(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    dialog.SetChangeMode(true);
    dialog.show();
    QTest::mouseClick(ControlNamed<QAbstractButton>(&dialog, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(EditOf(&dialog, "Edit1")->text(), QString("101"));
    // At the first row, Previous stays put and shows no message.
    QTest::mouseClick(ControlNamed<QAbstractButton>(&dialog, "SpeedButton1"), Qt::LeftButton);  // already the first
    QCOMPARE(EditOf(&dialog, "Edit1")->text(), QString("101"));
    QVERIFY(messages.messages.isEmpty());

    // A change is offered for saving before moving on: Cancel stays.
    Retype(EditOf(&dialog, "Edit6"), "改过");
    messages.answerNext(MsgAnswer::Cancel);
    QTest::mouseClick(ControlNamed<QAbstractButton>(&dialog, "SpeedButton2"), Qt::LeftButton);
    // Moving with unsaved changes asks a Yes/No/Cancel question; Cancel keeps the dialog on 101.
    QCOMPARE(messages.last(), QString("当前数据已更改，是否保存？"));
    QCOMPARE(messages.messages.last().kind, MsgKind::YesNoCancel);
    QCOMPARE(EditOf(&dialog, "Edit1")->text(), QString("101"));
    // Yes saves, then moves.
    messages.answerNext(MsgAnswer::Yes);
    QTest::mouseClick(ControlNamed<QAbstractButton>(&dialog, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(RoomColumn("remark", "101"), QString("改过"));
    // Yes writes the remark to 101 and then moves on to 102. The window's CurrentRow moves along
    // with the dialog.
    QCOMPARE(EditOf(&dialog, "Edit1")->text(), QString("102"));
    QCOMPARE(window.CurrentRow, 2);

    // Closing: Cancel keeps the dialog, No closes without saving.
    Retype(EditOf(&dialog, "Edit4"), "9楼");
    messages.answerNext(MsgAnswer::Cancel);
    // Escape asks the same question when there are changes. Cancel keeps the dialog open, and the
    // queued No lets reject() close it without writing the floor.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    messages.answerNext(MsgAnswer::No);
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(RoomColumn("floors", "102"), QString());

    // 取消退出 closes without asking; an unchanged dialog closes quietly.
    RoomEditDialog other(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    other.SetChangeMode(true);
    other.show();
    messages.clear();
    Retype(EditOf(&other, "Edit4"), "9楼");
    QTest::mouseClick(ControlNamed<QPushButton>(&other, "BitBtn3"), Qt::LeftButton);
    QVERIFY(!other.isVisible());
    QVERIFY(messages.messages.isEmpty());
  }

  void fieldFilling() {
    TestAppDir dir;
    // A null list view is accepted, so the dialog can be shown here with no window behind it.
    RoomEditDialog dialog(nullptr);
    dialog.show();
    Type(EditOf(&dialog, "Edit1"), "808");
    // Leaving the number field fills the empty name from it, and leaving the name then fills the
    // empty mnemonic: "808" stays "808" in both.
    Leave(EditOf(&dialog, "Edit1"));
    QCOMPARE(EditOf(&dialog, "Edit5")->text(), QString("808"));
    Leave(EditOf(&dialog, "Edit5"));
    QCOMPARE(EditOf(&dialog, "Edit2")->text(), QString("808"));
    QCOMPARE(EditOf(&dialog, "Edit1")->maxLength(), 50);
    QCOMPARE(EditOf(&dialog, "Edit1")->placeholderText(), QString("新增时房号为空系统自动编号"));
    QCOMPARE(dialog.size(), QSize(347, 478));
    // Enter moves through the fields in input order, over the category box.
    QTest::keyClick(EditOf(&dialog, "Edit1"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), EditOf(&dialog, "Edit5"));
    QTest::keyClick(EditOf(&dialog, "Edit2"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), ControlNamed<QLineEdit>(&dialog, "Box"));
    QTest::keyClick(ControlNamed<QLineEdit>(&dialog, "Box"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), EditOf(&dialog, "Edit4"));
    QTest::keyClick(EditOf(&dialog, "Edit6"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), ControlNamed<QPushButton>(&dialog, "BitBtn1"));
  }

  void tensOfThousandsOfRooms() {
    TestAppDir dir;
    {
      // The 20000 rows are inserted inside one Transaction, bypassing AddRoom. The test fails
      // unless Commit succeeds.
      Transaction t;
      for (int i = 0; i < 20000; ++i)
        ExecSql("insert into aa_goods(goodsid,tablecode,name,namecode,price) values(?,?,?,?,?)",
                {i + 1, QString::number(100000 + i), QString("房%1").arg(i), QString("F%1").arg(i), i % 500});
      QVERIFY(t.Commit());
    }
    RoomListWindow window;
    window.show();
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：20000"));
    // After a low-to-high price sort, row 0 is price 0 and row 19999 is price 499.
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(6);
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).cells.at(6), QString("0"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(19999).cells.at(6), QString("499"));
    MessageRecorder messages;
    // The first 300 rows of the sorted list are ticked: prices 0 to 6 account for 280 of them,
    // plus 20 of price 7. Deleting them leaves price 7 at the top. No answer is queued, and the
    // delete goes ahead.
    for (int r = 0; r < 300; ++r) ControlNamed<MasterListView>(&window, "ListView1")->Model()->SetTicked(r, true);
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(RoomCount(), 19700);
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel1")->text(), QString("总记录：19700"));
    QCOMPARE(window.TickCount(), 0);
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).cells.at(6),
             QString("7"));  // 40 rooms per price
  }
};

HOTEL_TEST_MAIN(TestRooms)
#include "tst_rooms.moc"
