// Tour screens of the masterdata area.
#include <QLineEdit>
#include <QTreeWidget>

#include "data/database.h"
#include "masterdata/categorystore.h"
#include "masterdata/masterrecord.h"
#include "masterdata/namecode.h"
#include "masterdata/ui/categoryeditdialog.h"
#include "masterdata/ui/categorywindow.h"
#include "masterdata/ui/customereditdialog.h"
#include "masterdata/ui/customerlistwindow.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "masterdata/ui/masterlistview.h"
#include "masterdata/ui/roomeditdialog.h"
#include "masterdata/ui/roomlistwindow.h"
#include "support/controlnamed.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// A few room categories for the tour, when the table is still empty.
void EnsureSampleRoomCategories() {
  // The same table and key column that the 51_category_tree window opens.
  const QString table = QStringLiteral("aa_goodstype");
  const QString key = QStringLiteral("goodstypeid");
  try {
    // Samples are added only to an empty table; rows already present, or a failed count, leave the
    // table as it is.
    if (QueryValue(QStringLiteral("select count(*) from aa_goodstype")).toLongLong() > 0) return;
  } catch (const DbError &) {
    return;
  }
  // standard and suite receive the new ids of their categories, so the children below can name
  // them as parent. The top-level ones pass -1 where the children pass their parent's id.
  qint64 standard = 0;
  qint64 suite = 0;
  InsertCategory(table, CategoryValues(QStringLiteral("标准间"), -1), QString(), key, -1, &standard);
  InsertCategory(table, CategoryValues(QStringLiteral("豪华间"), -1), QString(), key, -1);
  InsertCategory(table, CategoryValues(QStringLiteral("套房"), -1), QString(), key, -1, &suite);
  // Three children go under the standard category; two go under the suite, below.
  for (const char *name : {"单人间", "双人间", "三人间"})
    InsertCategory(table, CategoryValues(QString::fromUtf8(name), standard), QString(), key, standard);
  InsertCategory(table, CategoryValues(QStringLiteral("商务套房"), suite), QString(), key, suite);
  InsertCategory(table, CategoryValues(QStringLiteral("家庭套房"), suite), QString(), key, suite);
}

// A few rooms and customers for the tour, when their tables are still empty.
void EnsureSampleRecords(const MasterKind &kind, const QList<QStringList> &records) {
  try {
    // As with categories, a table with rows, or a failed count, gets no samples.
    if (QueryValue(QStringLiteral("select count(*) from ") + kind.table).toLongLong() > 0) return;
  } catch (const DbError &) {
    return;
  }
  // values is a copy, so its third cell can be replaced with the name code made from the second
  // cell.
  for (QStringList values : records) {
    MasterRecordEdit edit(kind);
    values[2] = MakeNameCode(values.at(1));
    edit.Save(true, values, 0);
  }
}

// Categories first, then rooms. Each step fills only an empty table, so repeated calls add
// nothing.
void EnsureSampleRooms() {
  EnsureSampleRoomCategories();
  EnsureSampleRecords(RoomKind(), {{"101", "标准间", "", "1楼", "间/天", "168", ""},
                                   {"102", "标准间", "", "1楼", "间/天", "168", ""},
                                   {"201", "豪华大床房", "", "2楼", "间/天", "268", "含早餐"},
                                   {"301", "商务套房", "", "3楼", "间/天", "588", "含早餐"},
                                   {"302", "钟点房", "", "3楼", "小时", "50", ""}});
}

void EnsureSampleCustomers() {
  EnsureSampleRecords(CustomerKind(), {{"", "张三", "", "", "13800000001", "北京市朝阳区", "", ""},
                                       {"", "李四", "", "", "13900000002", "上海市浦东新区", "", "常客"},
                                       {"", "王五旅行社", "", "王经理", "02088888888", "广州市天河区", "", "团队"}});
}
}  // namespace

// Sample data is written inside each factory, only when that shot's widget is built.
void RegisterMasterdataTourShots() {
  RegisterTourShot(QStringLiteral("51_category_tree"), []() -> QWidget * {
    EnsureSampleRoomCategories();
    auto *window =
        new CategoryWindow(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), QStringLiteral("房间分类"));
    window->show();  // loads the tree
    // The tree has been filled by show() above. It is expanded fully, and its first top-level
    // item, when there is one, becomes current.
    ControlNamed<QTreeWidget>(window, "TreeView1")->expandAll();
    if (QTreeWidgetItem *first = ControlNamed<QTreeWidget>(window, "TreeView1")->topLevelItem(0))
      ControlNamed<QTreeWidget>(window, "TreeView1")->setCurrentItem(first);
    return window;
  });

  RegisterTourShot(QStringLiteral("51_category_edit"), []() -> QWidget * {
    auto *dialog = new CategoryEditDialog;
    // State is set by hand as for a new child category of aa_goodstype, and the name field Edit1
    // gets sample text.
    dialog->State.EditMode = CategoryEdit::NewChild;
    dialog->State.TableName = QStringLiteral("aa_goodstype");
    dialog->State.KeyField = QStringLiteral("goodstypeid");
    ControlNamed<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("大床房"));
    return dialog;
  });

  RegisterTourShot(QStringLiteral("52_room_list"), []() -> QWidget * {
    EnsureSampleRooms();
    auto *window = new RoomListWindow;
    // The list window is sized to 1000 × 600 before it is shown.
    window->resize(1000, 600);
    window->show();
    return window;
  });

  RegisterTourShot(QStringLiteral("52_room_dialog"), []() -> QWidget * {
    EnsureSampleRooms();
    auto *window = new RoomListWindow;
    window->show();
    // The dialog works on the list view ListView1 of a list window that is shown too. Closing the
    // dialog deletes it, and its destroyed signal then deletes the window through deleteLater.
    auto *dialog = new RoomEditDialog(ControlNamed<MasterListView>(window, "ListView1"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, window, &QObject::deleteLater);
    dialog->SetChangeMode(true);
    return dialog;
  });

  RegisterTourShot(QStringLiteral("53_customer_list"), []() -> QWidget * {
    EnsureSampleCustomers();
    auto *window = new CustomerListWindow;
    window->resize(1000, 600);
    window->show();
    return window;
  });

  RegisterTourShot(QStringLiteral("53_customer_dialog"), []() -> QWidget * {
    EnsureSampleCustomers();
    auto *window = new CustomerListWindow;
    window->show();
    // Same pairing as the room dialog: the customer window is deleted after the dialog is closed.
    auto *dialog = new CustomerEditDialog(ControlNamed<MasterListView>(window, "ListView1"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, window, &QObject::deleteLater);
    dialog->SetChangeMode(true);
    return dialog;
  });

  RegisterTourShot(QStringLiteral("53_customer_picker"), []() -> QWidget * {
    EnsureSampleCustomers();
    // The picker is returned without being shown, sized 1000 × 600 like the list windows.
    auto *picker = new CustomerPickerDialog;
    picker->resize(1000, 600);
    return picker;
  });
}
