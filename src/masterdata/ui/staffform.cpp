/*
 * Shows the staff list in a QWidget with a status bar that reports the row count and the 1-based
 * current row, and edits one person in a five-field dialog. The list window creates the dialog on
 * its own QTreeWidget. The dialog's save writes the stored row into that list and selects it, and
 * model signals then refresh the status bar. SetStaffListRow and StaffListRow carry a StaffRow
 * into a list item and back, keeping the key and login flag in hidden roles. Adding, changing,
 * deleting and exporting each check that the user is an administrator.
 */
#include "masterdata/ui/staffform.h"

#include "masterdata/ui/namedcontrols.h"

#include <QAction>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/session.h"
#include "data/messages.h"
#include "data/sharedm.h"
#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllistview.h"
#include "data/listexport.h"

namespace {

// Refusal shows the no-rights hint here, so callers only return.
bool AdministratorOrRefuse() {
  if (IsAdministrator()) return true;
  ShowHint(StaffMsg::NoRights);
  return false;
}

QLabel *FieldLabel(QWidget *parent, const char *name, const QString &text) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// Creates a named line edit capped at maxLength characters.
QLineEdit *Field(QWidget *parent, const char *name, int maxLength) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(maxLength);
  return e;
}
}  // namespace

// The login flag is kept as the text "-1" or "0" in a second hidden role on column 0, beside the
// key.
void SetStaffListRow(QTreeWidgetItem *item, const StaffRow &row) {
  item->setText(0, row.tablecode);
  item->setText(1, row.name);
  item->setText(2, row.namecode);
  item->setText(3, row.type);
  item->setData(0, kRowKeyRole, row.staffid);
  item->setData(0, kRowLoginFlagRole, row.loginflag ? QStringLiteral("-1") : QStringLiteral("0"));
}

// A null item gives a default StaffRow. Only the exact text "-1" reads back as true, so a missing
// flag reads as false.
StaffRow StaffListRow(const QTreeWidgetItem *item) {
  StaffRow r;
  if (!item) return r;
  r.tablecode = item->text(0);
  r.name = item->text(1);
  r.namecode = item->text(2);
  r.type = item->text(3);
  r.staffid = RowKey(item);
  r.loginflag = item->data(0, kRowLoginFlagRole).toString() == QLatin1String("-1");
  return r;
}

// This is a plain QWidget, not a dialog, so Escape and close are wired by hand below.
TForm_AA_Staff::TForm_AA_Staff(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_AA_Staff"));
  setWindowTitle(QStringLiteral("员工目录"));
  setMinimumSize(430, 500);

  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *top = new QHBoxLayout(panel);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(2);
  SpBtAdd = SpeedButton(panel, "SpBtAdd", QStringLiteral("新增"));
  SpBtEdit = SpeedButton(panel, "SpBtEdit", QStringLiteral("修改"));
  SpBtDelete = SpeedButton(panel, "SpBtDelete", QStringLiteral("删除"));
  SpBtClose = SpeedButton(panel, "SpBtClose", QStringLiteral("退出"));
  top->addWidget(SpBtAdd);
  top->addWidget(SpBtEdit);
  top->addWidget(SpBtDelete);
  top->addStretch(1);
  top->addWidget(SpBtClose);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  SetupSmallListView(ListView1,
                     {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("助记码"), QStringLiteral("类型")},
                     {160, 200, 100, 200});
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  Sorter = new SmallListSorter(ListView1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  Panel0 = new QLabel(this);
  Panel1 = new QLabel(this);
  Panel0->setObjectName(QStringLiteral("StatusPanel0"));
  Panel1->setObjectName(QStringLiteral("StatusPanel1"));
  // Both status labels get a fixed 105-pixel width; the first shows the total, the second the
  // current row.
  for (QLabel *l : {Panel0, Panel1}) {
    l->setFixedWidth(105);
    StatusBar1->addWidget(l);
  }

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N6 = MenuItem(this, "N6", QStringLiteral("刷新"));
  N6->setShortcut(QKeySequence(Qt::Key_F5));
  // The shortcut fires only while focus is in this form or its children, so F5 pressed elsewhere
  // does not reach it.
  N6->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  N8 = MenuItem(this, "N8", QStringLiteral("导出Excel"));
  PopupMenu1->addAction(N6);
  PopupMenu1->addAction(N8);
  // Adding N6 to the form itself makes F5 work whenever focus is inside the form, not only while
  // the menu is open.
  addAction(N6);
  // Escape closes the form under the same focus rule as F5.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(ListView1, 1);
  layout->addWidget(StatusBar1);

  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  // Example: making the third row current gives indexOfTopLevelItem 2 and CurrentRow 3; a null
  // item gives row 0.
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    CurrentId = RowKey(item);
    CurrentRow = item ? ListView1->indexOfTopLevelItem(item) + 1 : 0;
    RefreshPanels();
  });
  // Inserts from the edit dialog, removals by delete or clear, and layout changes such as sorting
  // all refresh the counts.
  connect(ListView1->model(), &QAbstractItemModel::rowsInserted, this, &TForm_AA_Staff::RefreshPanels);
  connect(ListView1->model(), &QAbstractItemModel::rowsRemoved, this, &TForm_AA_Staff::RefreshPanels);
  connect(ListView1->model(), &QAbstractItemModel::layoutChanged, this, &TForm_AA_Staff::RefreshPanels);
  connect(N6, &QAction::triggered, this, &TForm_AA_Staff::Reload);
  connect(N8, &QAction::triggered, this, &TForm_AA_Staff::ExportList);
  connect(SpBtAdd, &QToolButton::clicked, this, [this] { OpenEditor(false); });
  connect(SpBtEdit, &QToolButton::clicked, this, [this] { OpenEditor(true); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEditor(true); });
  connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_Staff::DeleteSelected);
  connect(SpBtClose, &QToolButton::clicked, this, &QWidget::close);
  // Shows zero counts before the first load.
  RefreshPanels();
}

// Data loads on the first show only; a form shown again keeps its rows and selection.
void TForm_AA_Staff::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  Reload();
}

// Resetting CurrentId and CurrentRow first means a failed load leaves an empty list with both at
// 0.
void TForm_AA_Staff::Reload() {
  ListView1->clear();
  CurrentId = 0;
  CurrentRow = 0;
  QList<StaffRow> rows;
  if (LoadStaffList(&rows)) {
    for (const StaffRow &r : rows) SetStaffListRow(new QTreeWidgetItem(ListView1), r);
  }
  if (ListView1->topLevelItemCount() > 0) SelectRow(ListView1, ListView1->topLevelItem(0));
  RefreshPanels();
}

// The row number is recomputed here, not taken from currentItemChanged, because sorting moves the
// current item without changing it. Example: 12 rows with the fifth current give a total of 12 and
// current row 5.
void TForm_AA_Staff::RefreshPanels() {
  QTreeWidgetItem *item = ListView1->currentItem();
  CurrentRow = item ? ListView1->indexOfTopLevelItem(item) + 1 : 0;
  Panel0->setText(QStringLiteral("总记录：") + QString::number(ListView1->topLevelItemCount()));
  Panel1->setText(QStringLiteral("当前行：") + QString::number(CurrentRow));
}

// The rights check comes before the selection check, so a non-administrator always gets the hint.
// The panels refresh after the dialog closes, since a save may have added or selected a row.
void TForm_AA_Staff::OpenEditor(bool changeMode) {
  if (!AdministratorOrRefuse()) return;
  if (changeMode && !SelectedRow(ListView1)) return;
  TForm_AA_Staff_Edit1 dialog(ListView1, changeMode, this);
  dialog.exec();
  RefreshPanels();
}

// A press with no selection does nothing, even for a non-administrator. The last-administrator
// check runs before asking, and a DbError from it is shown as a failed delete without deleting
// anything.
void TForm_AA_Staff::DeleteSelected() {
  QTreeWidgetItem *item = SelectedRow(ListView1);
  if (!item) return;
  if (!AdministratorOrRefuse()) return;
  const qint64 key = RowKey(item);
  try {
    if (IsLastAdministrator(key)) {
      ShowHint(StaffMsg::LastAdminDelete);
      return;
    }
  } catch (const DbError &) {
    ShowHint(QStringLiteral("删除失败！"));
    return;
  }
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  // The store gives one of three results. Only Deleted removes the item, reselects the current or
  // first row when rows remain without a selection, and refreshes the panels. LastAdministrator
  // shows the same hint as the early check.
  switch (DeleteStaff(key)) {
    case StaffDelete::Deleted:
      delete item;
      if (ListView1->topLevelItemCount() > 0 && !SelectedRow(ListView1))
        SelectRow(ListView1, ListView1->currentItem() ? ListView1->currentItem() : ListView1->topLevelItem(0));
      RefreshPanels();
      break;
    case StaffDelete::LastAdministrator:
      ShowHint(StaffMsg::LastAdminDelete);
      break;
    case StaffDelete::Failed:
      ShowHint(QStringLiteral("删除失败！"));
      break;
  }
}

// Export is limited to administrators like editing, and takes the window title as the table title.
void TForm_AA_Staff::ExportList() {
  if (!AdministratorOrRefuse()) return;
  ExportTable table = ListExportTable(ListView1);
  table.title = windowTitle();
  ExportListToExcel(table);
}

// The code field holds 50 characters, name and mnemonic code 100 each. The type box is editable
// with NoInsert, so a typed type is kept as text but never added to the StaffTypes items; its text
// is capped at 50.
TForm_AA_Staff_Edit1::TForm_AA_Staff_Edit1(QTreeWidget *list, bool changeMode, QWidget *parent)
    : SmallListEditBase(list, changeMode, parent) {
  setObjectName(QStringLiteral("Form_AA_Staff_Edit1"));
  setWindowTitle(QStringLiteral("员工资料"));
  Label4 = FieldLabel(this, "Label4", QStringLiteral("编号："));
  Edit1 = Field(this, "Edit1", 50);
  Edit1->setToolTip(QStringLiteral("编号为空，系统默认编号"));
  Edit1->setPlaceholderText(QStringLiteral("编号为空，系统默认编号"));
  Edit1->setMinimumWidth(240);
  Label3 = FieldLabel(this, "Label3", QStringLiteral("姓名："));
  Edit5 = Field(this, "Edit5", 100);
  Label5 = FieldLabel(this, "Label5", QStringLiteral("助记码："));
  Edit2 = Field(this, "Edit2", 100);
  Label6 = FieldLabel(this, "Label6", QStringLiteral("类型："));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems(StaffTypes());
  ComboBox1->lineEdit()->setMaxLength(50);
  CheckBox1 = new QCheckBox(QStringLiteral("登陆标志"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

  auto *fields = new QGridLayout;
  int r = 0;
  const std::initializer_list<std::pair<QLabel *, QWidget *>> rows = {
      {Label4, Edit1}, {Label3, Edit5}, {Label5, Edit2}, {Label6, ComboBox1}};
  // Each pair gets a buddy and one grid row; after the four pairs r is 4, so the login box sits in
  // the field column under the type box.
  for (auto [label, field] : rows) {
    label->setBuddy(field);
    fields->addWidget(label, r, 0, Qt::AlignRight);
    fields->addWidget(field, r, 1);
    ++r;
  }
  fields->addWidget(CheckBox1, r, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The login box is left out of the chain given to SetEnterChain.
  SetEnterChain({Edit1, Edit5, Edit2, ComboBox1});
}

// Only text is set and the event is passed on, so the base filter still sees it.
bool TForm_AA_Staff_Edit1::eventFilter(QObject *watched, QEvent *event) {
  // Leaving 姓名 or 助记码: an empty mnemonic code is made from the name.
  if (event->type() == QEvent::FocusOut && (watched == Edit5 || watched == Edit2))
    Edit2->setText(FilledNameCode(Edit2->text(), Edit5->text()));
  return SmallListEditBase::eventFilter(watched, event);
}

// staffid stays default; a change-mode save carries the key in old_ instead.
StaffRow TForm_AA_Staff_Edit1::Entered() const {
  StaffRow r;
  r.tablecode = Edit1->text();
  r.name = Edit5->text();
  r.namecode = Edit2->text();
  r.type = ComboBox1->currentText();
  r.loginflag = CheckBox1->isChecked();
  return r;
}

// An existing row is read back through StaffListRow, so the dialog starts from what the list
// shows. Focus goes to the code field with the cursor at its end.
void TForm_AA_Staff_Edit1::LoadFrom(QTreeWidgetItem *row) {
  if (row) {
    old_ = StaffListRow(row);
  } else {
    // Least privilege: a new person is a payee who can't log in until an
    // administrator gives the rights the person needs.
    old_ = {};
    old_.type = QStringLiteral("收款人");
    old_.loginflag = false;
  }
  Edit1->setText(old_.tablecode);
  Edit5->setText(old_.name);
  Edit2->setText(old_.namecode);
  ComboBox1->setEditText(old_.type);
  CheckBox1->setChecked(old_.loginflag);
  Edit1->setFocus();
  Edit1->end(false);
}

// All five entered values are compared, so a new person left at the default type with the box
// unchecked and empty texts counts as unchanged.
bool TForm_AA_Staff_Edit1::IsChanged() const {
  const StaffRow e = Entered();
  return e.tablecode != old_.tablecode || e.name != old_.name || e.namecode != old_.namecode ||
         e.type != old_.type || e.loginflag != old_.loginflag;
}

// The mnemonic is filled before reading the fields, so Entered carries it. Change mode sends old_
// with its key, add mode an empty row.
bool TForm_AA_Staff_Edit1::SaveRow(bool changeMode, QTreeWidgetItem *row) {
  Edit2->setText(FilledNameCode(Edit2->text(), Edit5->text()));
  const StaffSaveResult result = SaveStaff(changeMode, changeMode ? old_ : StaffRow{}, Entered());
  if (!result.Ok()) {
    ShowHint(result.message);
    // result.focus picks the field to return to: Name goes to the name field, Type to the type
    // box, any other value to the code field.
    QWidget *field = result.focus == StaffSaveResult::Name   ? static_cast<QWidget *>(Edit5)
                     : result.focus == StaffSaveResult::Type ? static_cast<QWidget *>(ComboBox1)
                                                             : static_cast<QWidget *>(Edit1);
    field->setFocus();
    return false;
  }
  // Success appends a new item in add mode, writes the stored row with its key and login flag, and
  // selects it.
  if (!row) row = new QTreeWidgetItem(List);
  SetStaffListRow(row, result.row);
  SelectRow(List, row);
  return true;
}
