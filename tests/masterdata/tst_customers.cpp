// The customer list 客户目录, the customer dialog 客户资料 and the customer
// picker 选择客户, driven offscreen.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "data/billnumbering.h"
#include "masterdata/masterlist.h"
#include "masterdata/ui/customereditdialog.h"
#include "masterdata/ui/customerlistwindow.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "masterfixture.h"
#include "support/controlnamed.h"
#include "support/testenv.h"

namespace {
// Customer category table and key column, used to create the categories shown in the list's
// TreeView1.
const QString kType = "aa_companytype";
const QString kTypeKey = "companytypeid";

// code, name, linkman, phone, address, document number, remark
qint64 AddCustomer(const QString &code, const QString &name, const QString &linkman = QString(),
                   const QString &phone = QString(), const QString &adr = QString(), const QString &idcard = QString(),
                   const QString &remark = QString(), qint64 type = 0) {
  // The name goes in twice, once as is and once with X appended as the third field. So 张三 also
  // stores 张三X, which the mnemonic-code search row finds. The type 0 default means no category.
  return AddRecord(CustomerKind(), {code, name, name + "X", linkman, phone, adr, idcard, remark}, type);
}

QLineEdit *EditOf(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(name); }

// The column name is pasted into the SQL while the code is bound, so only fixed column names
// belong here.
QString CustomerColumn(const QString &column, const QString &code) {
  return Stored("select " + column + " from aa_company where tablecode=?", {code}).toString();
}

int CustomerCount() { return Stored("select count(*) from aa_company").toInt(); }

// Each search row below picks out one of these customers. C03's apostrophe and the percent sign in
// C02's remark serve the literal-text rows.
void AddSample() {
  AddCustomer("C01", "张三", "张先生", "13800000001", "北京朝阳", "110101", "常客");
  AddCustomer("C02", "李四", "李女士", "13900000002", "上海浦东", "310115", "50%预付");
  AddCustomer("C03", "O'Brien旅行社", "王经理", "02088888888", "广州天河", "440106", "团队");
}
}  // namespace

class TestCustomers : public QObject {
  Q_OBJECT
 private slots:
  void layout() {
    TestAppDir dir;
    AddSample();
    CustomerListWindow window;
    window.show();
    QCOMPARE(window.windowTitle(), QString("客户目录"));
    QStringList items;
    for (int i = 0; i < ControlNamed<QComboBox>(&window, "ComboBox1")->count(); ++i)
      items << ControlNamed<QComboBox>(&window, "ComboBox1")->itemText(i);
    QCOMPARE(items, QStringList({"按编号查询", "按名称查询", "按联系人查询", "按联系电话查询", "按地址查询", "模糊查询",
                                 "显示全部"}));
    QCOMPARE(window.findChild<QAction *>("N4")->text(), QString("更新客户类别"));
    QVERIFY(!window.findChild<QAction *>("N10"));
    QCOMPARE(ControlNamed<QLabel>(&window, "Panel3")->width(), 50);
    // Nine columns: code, name, the name+X field, category (empty for type 0), contact, phone,
    // address, document number and remark.
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->columnCount(), 9);
    const MasterRow &row = ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0);
    QCOMPARE(row.cells,
             QStringList({"C01", "张三", "张三X", "", "张先生", "13800000001", "北京朝阳", "110101", "常客"}));
    // Every column sorts as text: the first click on 联系电话 sorts it Z to A.
    ControlNamed<MasterListView>(&window, "ListView1")->ClickColumn(5);
    // Descending text order puts 13900000002 before 13800000001 before 02088888888.
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"C02", "C01", "C03"}));
  }

  // item is the ComboBox1 index, with 5 as the fuzzy search over all fields. search then also
  // checks that all three rows still exist after each query.
  void search_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("code") << 0 << "C0" << QStringList{"C01", "C02", "C03"};
    QTest::newRow("name") << 1 << "李" << QStringList{"C02"};
    QTest::newRow("mnemonic code") << 1 << "三X" << QStringList{"C01"};
    QTest::newRow("contact") << 2 << "经理" << QStringList{"C03"};
    QTest::newRow("telephone") << 3 << "139" << QStringList{"C02"};
    QTest::newRow("address") << 4 << "天河" << QStringList{"C03"};
    QTest::newRow("fuzzy over document number") << 5 << "3101" << QStringList{"C02"};
    QTest::newRow("fuzzy over remark") << 5 << "常客" << QStringList{"C01"};
    QTest::newRow("apostrophe") << 5 << "O'B" << QStringList{"C03"};
    // 0% matches only C02's remark 50%预付; as a wildcard it would also match every code containing
    // 0, so the percent sign is compared as a character.
    QTest::newRow("percent is literal") << 5 << "0%" << QStringList{"C02"};
    QTest::newRow("no match") << 0 << "'; drop table aa_company; --" << QStringList{};
  }
  void search() {
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    TestAppDir dir;
    AddSample();
    CustomerListWindow window;
    window.show();
    ControlNamed<QComboBox>(&window, "ComboBox1")->setCurrentIndex(item);
    Type(ControlNamed<QLineEdit>(&window, "Edit1"), text);
    // Return in Edit1 runs the search. The comparison uses codes in the list's display order.
    QTest::keyClick(ControlNamed<QLineEdit>(&window, "Edit1"), Qt::Key_Return);
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), codes);
    QCOMPARE(CustomerCount(), 3);
  }

  void saveChecks_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Edit6 is the code field and Edit1 the name. focus names the field the dialog returns the
    // cursor to after refusing.
    QTest::newRow("new without a name") << false << "C09"
                                        << ""
                                        << "名称不能为空！"
                                        << "Edit1";
    QTest::newRow("change without a name") << true << "C02"
                                           << ""
                                           << "名称不能为空！"
                                           << "Edit1";
    QTest::newRow("change without a code") << true << ""
                                           << "李四"
                                           << "编号不能为空！"
                                           << "Edit6";
    QTest::newRow("new with a used code") << false << "C01"
                                          << "某人"
                                          << "编号重复！"
                                          << "Edit6";
    QTest::newRow("change to a used code") << true << "C01"
                                           << "李四"
                                           << "编号重复！"
                                           << "Edit6";
  }
  void saveChecks() {
    QFETCH(bool, change);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestAppDir dir;
    MessageRecorder messages;
    AddSample();
    CustomerListWindow window;
    window.show();
    // Row 1 (C02, 李四) is selected before the dialog is built on the list view, so change mode
    // works on 李四.
    ControlNamed<MasterListView>(&window, "ListView1")->SelectRow(1);
    CustomerEditDialog dialog(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    dialog.SetChangeMode(change);
    dialog.show();
    Retype(EditOf(&dialog, "Edit6"), code);
    Retype(EditOf(&dialog, "Edit1"), name);
    QTest::mouseClick(ControlNamed<QPushButton>(&dialog, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(messages.last(), message);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), EditOf(&dialog, qPrintable(focus)));
    QCOMPARE(CustomerCount(), 3);
    QCOMPARE(CustomerColumn("name", "C02"), QString("李四"));
    // The dialog has unsaved changes, so reject asks whether to save; No closes it without
    // writing.
    messages.answerNext(MsgAnswer::No);
    dialog.reject();
  }

  void newCustomerWithEmptyCode() {
    TestAppDir dir;
    MessageRecorder messages;
    const qint64 vip = AddCategory(kType, kTypeKey, "VIP");
    CustomerListWindow window;
    window.show();
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "VIP");
    // expected is read before saving, because the save uses that number up, as the last check
    // shows. With the VIP node clicked, the new customer also takes that category.
    const QString expected = NextCode(RuleCustomers);
    OnModal<CustomerEditDialog>([](CustomerEditDialog *d) {
      QCOMPARE(EditOf(d, "Edit6")->placeholderText(), QString("新增时编号为空系统自动编号"));
      Type(EditOf(d, "Edit1"), "赵六");
      // Leaving Edit1 fills Edit2 with the initials ZL and Edit3 with the name. The stored linkman
      // 赵六 shows that Edit3 is the contact.
      Leave(EditOf(d, "Edit1"));
      QCOMPARE(EditOf(d, "Edit2")->text(), QString("ZL"));
      QCOMPARE(EditOf(d, "Edit3")->text(), QString("赵六"));
      Type(EditOf(d, "Edit4"), "13700000000");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtAdd"), Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({expected}));
    QCOMPARE(CustomerColumn("linkman", expected), QString("赵六"));
    QCOMPARE(CustomerColumn("phone", expected), QString("13700000000"));
    QCOMPARE(CustomerColumn("companytypeid", expected).toLongLong(), vip);
    // Column 3 of the list shows the category name, not its id.
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(0).cells.at(3), QString("VIP"));
    QVERIFY(NextCode(RuleCustomers) != expected);

    // A name of blanks only is a name.
    CustomerEditDialog dialog(ControlNamed<MasterListView>(&window, "ListView1"), &window);
    dialog.show();
    Type(EditOf(&dialog, "Edit1"), "   ");
    // SaveData(false) saves without a click. A name of blanks passes here, unlike in the category
    // dialog, so the count reaches two.
    QVERIFY(dialog.SaveData(false));
    QCOMPARE(CustomerCount(), 2);
  }

  void changeThroughDoubleClickAndNext() {
    TestAppDir dir;
    MessageRecorder messages;
    AddSample();
    CustomerListWindow window;
    window.show();
    // Double-clicking row 0 opens the dialog on C01. SpeedButton2 moves it to C02, so the edit and
    // the save touch only C02.
    OnModal<CustomerEditDialog>([](CustomerEditDialog *d) {
      QCOMPARE(EditOf(d, "Edit6")->text(), QString("C01"));
      QTest::mouseClick(ControlNamed<QAbstractButton>(d, "SpeedButton2"), Qt::LeftButton);
      QCOMPARE(EditOf(d, "Edit6")->text(), QString("C02"));
      Retype(EditOf(d, "Edit5"), "上海徐汇");
      QTest::mouseClick(ControlNamed<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    emit ControlNamed<MasterListView>(&window, "ListView1")
        ->doubleClicked(ControlNamed<MasterListView>(&window, "ListView1")->model()->index(0, 1));
    QCOMPARE(CustomerColumn("adr", "C02"), QString("上海徐汇"));
    QCOMPARE(CustomerColumn("adr", "C01"), QString("北京朝阳"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(1).cells.at(6), QString("上海徐汇"));
    QVERIFY(messages.messages.isEmpty());
  }

  void batchDeleteAndCategoryUpdate() {
    TestAppDir dir;
    MessageRecorder messages;
    AddSample();
    const qint64 team = AddCategory(kType, kTypeKey, "团队");
    CustomerListWindow window;
    window.show();
    // Rows 0 and 2 (C01 and C03) are ticked. UpdateCategoryBatch changes only those, leaving C02
    // at 0, and SpBtDelete removes the same ticked rows after confirming.
    ControlNamed<MasterListView>(&window, "ListView1")->Model()->SetTicked(0, true);
    ControlNamed<MasterListView>(&window, "ListView1")->Model()->SetTicked(2, true);
    window.UpdateCategoryBatch(team);
    QCOMPARE(messages.last(), QString("修改成功！"));
    QCOMPARE(CustomerColumn("companytypeid", "C01").toLongLong(), team);
    QCOMPARE(CustomerColumn("companytypeid", "C02"), QString("0"));
    QCOMPARE(ControlNamed<MasterListView>(&window, "ListView1")->Model()->Row(2).cells.at(3), QString("团队"));
    QTest::mouseClick(ControlNamed<QPushButton>(&window, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(messages.last(), QString("是否确定删除？"));
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList({"C02"}));
    QCOMPARE(CustomerCount(), 1);
    // After the reload, clicking 团队 filters by that category. Both of its customers were deleted,
    // so the list is empty.
    window.LoadList();
    ClickTreeNode(ControlNamed<QTreeWidget>(&window, "TreeView1"), "团队");
    QCOMPARE(Codes(ControlNamed<MasterListView>(&window, "ListView1")), QStringList());
  }

  void pickerReturnsTickedCustomers() {
    TestAppDir dir;
    AddSample();
    QVector<MasterRow> rows;
    // PickCustomers shows the picker modally and returns true with the ticked rows. Edit3 filters
    // the list, and SpeedButton1 with an empty filter shows all rows again.
    OnModal<CustomerPickerDialog>([](CustomerPickerDialog *p) {
      QCOMPARE(p->windowTitle(), QString("选择客户"));
      QCOMPARE(Codes(ControlNamed<MasterListView>(p, "ListView1")).size(), 3);
      Type(ControlNamed<QLineEdit>(p, "Edit3"), "O'B");
      QTest::keyClick(ControlNamed<QLineEdit>(p, "Edit3"), Qt::Key_Return);
      QCOMPARE(Codes(ControlNamed<MasterListView>(p, "ListView1")), QStringList({"C03"}));
      Retype(ControlNamed<QLineEdit>(p, "Edit3"), "");
      QTest::mouseClick(ControlNamed<QPushButton>(p, "SpeedButton1"), Qt::LeftButton);
      QCOMPARE(Codes(ControlNamed<MasterListView>(p, "ListView1")).size(), 3);
      ControlNamed<MasterListView>(p, "ListView1")->Model()->SetTicked(1, true);
      QTest::mouseClick(ControlNamed<QPushButton>(p, "ToolButton1"), Qt::LeftButton);
    });
    QVERIFY(PickCustomers(nullptr, &rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().code, QString("C02"));
    // Index 5 of cells is the phone column.
    QCOMPARE(rows.first().cells.at(5), QString("13900000002"));

    // 退出 chooses nothing; 确定 on an empty list neither.
    OnModal<CustomerPickerDialog>([](CustomerPickerDialog *p) {
      ControlNamed<MasterListView>(p, "ListView1")->Model()->SetTicked(0, true);
      QTest::mouseClick(ControlNamed<QPushButton>(p, "ToolButton2"), Qt::LeftButton);
    });
    QVERIFY(!PickCustomers(nullptr, &rows));
    OnModal<CustomerPickerDialog>([](CustomerPickerDialog *p) {
      Type(ControlNamed<QLineEdit>(p, "Edit3"), "没有这个人");
      QTest::keyClick(ControlNamed<QLineEdit>(p, "Edit3"), Qt::Key_Return);
      QCOMPARE(ControlNamed<MasterListView>(p, "ListView1")->Model()->rowCount(), 0);
      QTest::mouseClick(ControlNamed<QPushButton>(p, "ToolButton1"), Qt::LeftButton);
    });
    QVERIFY(!PickCustomers(nullptr, &rows));
  }
};

HOTEL_TEST_MAIN(TestCustomers)
#include "tst_customers.moc"
