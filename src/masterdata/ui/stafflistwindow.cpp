/*
 * Shows the staff list in a ListWindow, with a status bar for the row count and the 1-based
 * current row, and edits one person in a five-field dialog. Add, change, delete and export each
 * require an administrator. The window lends its QTreeWidget to the dialog, whose save writes the
 * stored row into it and selects it. The model's insert, remove and layout signals then refresh
 * the counts. SetStaffListRow and StaffListRow move a StaffRow into a list item and back, with the
 * key and login flag in hidden roles.
 */
#include "masterdata/ui/stafflistwindow.h"

#include "masterdata/ui/namedcontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/session.h"
#include "data/database.h"
#include "data/listexport.h"
#include "data/messages.h"
#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllistview.h"

namespace {

// Shows the no-rights hint itself when refusing, so callers only return.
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

QLineEdit *Field(QWidget *parent, const char *name, int maxLength) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(maxLength);
  return e;
}
}  // namespace

// The login flag is written as "-1" for true and "0" for false under kRowLoginFlagRole on column
// 0, next to the key under kRowKeyRole.
void SetStaffListRow(QTreeWidgetItem *item, const StaffRow &row) {
  item->setText(0, row.tablecode);
  item->setText(1, row.name);
  item->setText(2, row.namecode);
  item->setText(3, row.type);
  item->setData(0, kRowKeyRole, row.staffid);
  item->setData(0, kRowLoginFlagRole, row.loginflag ? QStringLiteral("-1") : QStringLiteral("0"));
}

// Returns a default StaffRow for a null item; only the exact text "-1" reads back as true.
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

StaffListWindow::StaffListWindow(QWidget *parent) : ListWindow(parent) {
  setObjectName(QStringLiteral("Form_AA_Staff"));
  setWindowTitle(QStringLiteral("员工目录"));
  setMinimumSize(430, 500);

  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *top = new QHBoxLayout(panel);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(2);
  QToolButton *addButton = FlatToolButton(panel, "SpBtAdd", QStringLiteral("新增"));
  QToolButton *editButton = FlatToolButton(panel, "SpBtEdit", QStringLiteral("修改"));
  QToolButton *deleteButton = FlatToolButton(panel, "SpBtDelete", QStringLiteral("删除"));
  QToolButton *closeButton = FlatToolButton(panel, "SpBtClose", QStringLiteral("退出"));
  top->addWidget(addButton);
  top->addWidget(editButton);
  top->addWidget(deleteButton);
  // The stretch pushes close to the right; the list below takes stretch 1 and so all spare height.
  top->addStretch(1);
  top->addWidget(closeButton);

  listView_ = new QTreeWidget(this);
  listView_->setObjectName(QStringLiteral("ListView1"));
  SetupSmallListView(listView_,
                     {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("助记码"), QStringLiteral("类型")},
                     {160, 200, 100, 200});
  Sorter = new SmallListSorter(listView_);

  // RefreshPanels passes the total and the current row to ShowCounts for these two named panels.
  QStatusBar *statusBar = NewStatusBar({QStringLiteral("StatusPanel0"), QStringLiteral("StatusPanel1")}, 105, true);

  // The menu offers refresh, then Excel export, both running on this window.
  QMenu *menu = NewListMenu(QStringLiteral("PopupMenu1"), listView_);
  AddRefreshCommand(menu, QStringLiteral("N6"), [this] { Reload(); });
  AddCommand(menu, QStringLiteral("N8"), QStringLiteral("导出Excel"), [this] { ExportList(); });

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(listView_, 1);
  layout->addWidget(statusBar);

  // Example: making the fourth row current gives index 3 and CurrentRow 4; a null current item
  // gives row 0.
  connect(listView_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    CurrentId = RowKey(item);
    CurrentRow = item ? listView_->indexOfTopLevelItem(item) + 1 : 0;
    RefreshPanels();
  });
  // Rows added by the dialog, rows removed by delete or clear, and re-sorting each refresh the
  // counts.
  connect(listView_->model(), &QAbstractItemModel::rowsInserted, this, &StaffListWindow::RefreshPanels);
  connect(listView_->model(), &QAbstractItemModel::rowsRemoved, this, &StaffListWindow::RefreshPanels);
  connect(listView_->model(), &QAbstractItemModel::layoutChanged, this, &StaffListWindow::RefreshPanels);
  connect(addButton, &QToolButton::clicked, this, [this] { OpenEditor(false); });
  connect(editButton, &QToolButton::clicked, this, [this] { OpenEditor(true); });
  connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEditor(true); });
  connect(deleteButton, &QToolButton::clicked, this, &StaffListWindow::DeleteSelected);
  connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
  // Fills the panels before the first load.
  RefreshPanels();
}

// Rows load on first show only; showing again keeps rows and selection.
void StaffListWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  Reload();
}

// Clearing and zeroing first means a failed load leaves the list empty with CurrentId and
// CurrentRow at 0.
void StaffListWindow::Reload() {
  listView_->clear();
  CurrentId = 0;
  CurrentRow = 0;
  QList<StaffRow> rows;
  if (LoadStaffList(&rows)) {
    for (const StaffRow &r : rows) SetStaffListRow(new QTreeWidgetItem(listView_), r);
  }
  if (listView_->topLevelItemCount() > 0) SelectRow(listView_, listView_->topLevelItem(0));
  RefreshPanels();
}

// Recomputed from the current item because sorting moves it without a currentItemChanged signal.
// Example: 8 rows with the second current pass 8 and 2.
void StaffListWindow::RefreshPanels() {
  QTreeWidgetItem *item = listView_->currentItem();
  CurrentRow = item ? listView_->indexOfTopLevelItem(item) + 1 : 0;
  ShowCounts(listView_->topLevelItemCount(), CurrentRow);
}

// The rights check runs first, so non-administrators get the hint even with no row selected;
// change mode then needs a selection. Counts refresh after the dialog closes.
void StaffListWindow::OpenEditor(bool changeMode) {
  if (!AdministratorOrRefuse()) return;
  if (changeMode && !SelectedRow(listView_)) return;
  StaffEditDialog dialog(listView_, changeMode, this);
  dialog.exec();
  RefreshPanels();
}

// Steps: selection (silent if none), rights, last-administrator check, confirmation, store delete.
// A DbError from the last-administrator check is reported as a failed delete and stops there.
void StaffListWindow::DeleteSelected() {
  QTreeWidgetItem *item = SelectedRow(listView_);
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
  // Only Deleted removes the item, then reselects the current or first row when rows remain
  // without a selection. A LastAdministrator result repeats the early hint.
  switch (DeleteStaff(key)) {
    case StaffDelete::Deleted:
      delete item;
      if (listView_->topLevelItemCount() > 0 && !SelectedRow(listView_))
        SelectRow(listView_, listView_->currentItem() ? listView_->currentItem() : listView_->topLevelItem(0));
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

// Administrators only; the export takes the window title as its title.
void StaffListWindow::ExportList() {
  if (!AdministratorOrRefuse()) return;
  ExportTable table = ListExportTable(listView_);
  table.title = windowTitle();
  ExportListToExcel(table);
}

// Field caps: code 50, name 100, mnemonic code 100, type text 50. The type box is editable but
// NoInsert, so a typed type stays text and is never added to the StaffTypes items.
StaffEditDialog::StaffEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent)
    : SmallListEditBase(list, changeMode, parent) {
  setObjectName(QStringLiteral("Form_AA_Staff_Edit1"));
  setWindowTitle(QStringLiteral("员工资料"));
  auto *codeLabel = FieldLabel(this, "Label4", QStringLiteral("编号："));
  codeEdit_ = Field(this, "Edit1", 50);
  codeEdit_->setToolTip(QStringLiteral("编号为空，系统默认编号"));
  codeEdit_->setPlaceholderText(QStringLiteral("编号为空，系统默认编号"));
  codeEdit_->setMinimumWidth(240);
  auto *nameLabel = FieldLabel(this, "Label3", QStringLiteral("姓名："));
  nameEdit_ = Field(this, "Edit5", 100);
  auto *nameCodeLabel = FieldLabel(this, "Label5", QStringLiteral("助记码："));
  nameCodeEdit_ = Field(this, "Edit2", 100);
  auto *typeLabel = FieldLabel(this, "Label6", QStringLiteral("类型："));
  typeBox_ = new QComboBox(this);
  typeBox_->setObjectName(QStringLiteral("ComboBox1"));
  typeBox_->setEditable(true);
  typeBox_->setInsertPolicy(QComboBox::NoInsert);
  typeBox_->addItems(StaffTypes());
  typeBox_->lineEdit()->setMaxLength(50);
  loginFlagBox_ = new QCheckBox(QStringLiteral("登陆标志"), this);
  loginFlagBox_->setObjectName(QStringLiteral("CheckBox1"));

  auto *fields = new QGridLayout;
  int r = 0;
  const std::initializer_list<std::pair<QLabel *, QWidget *>> rows = {
      {codeLabel, codeEdit_}, {nameLabel, nameEdit_}, {nameCodeLabel, nameCodeEdit_}, {typeLabel, typeBox_}};
  // One grid row per pair with the label as buddy; r ends at 4, placing the login box under the
  // type box in the field column.
  for (auto [label, field] : rows) {
    label->setBuddy(field);
    fields->addWidget(label, r, 0, Qt::AlignRight);
    fields->addWidget(field, r, 1);
    ++r;
  }
  fields->addWidget(loginFlagBox_, r, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The login box is not in the chain passed to SetEnterChain.
  SetEnterChain({codeEdit_, nameEdit_, nameCodeEdit_, typeBox_});
}

bool StaffEditDialog::eventFilter(QObject *watched, QEvent *event) {
  // Leaving 姓名 or 助记码: an empty mnemonic code is made from the name.
  if (event->type() == QEvent::FocusOut && (watched == nameEdit_ || watched == nameCodeEdit_))
    nameCodeEdit_->setText(FilledNameCode(nameCodeEdit_->text(), nameEdit_->text()));
  return SmallListEditBase::eventFilter(watched, event);
}

// staffid stays default here; a change-mode save takes the key from old_.
StaffRow StaffEditDialog::Entered() const {
  StaffRow r;
  r.tablecode = codeEdit_->text();
  r.name = nameEdit_->text();
  r.namecode = nameCodeEdit_->text();
  r.type = typeBox_->currentText();
  r.loginflag = loginFlagBox_->isChecked();
  return r;
}

// Existing rows come back through StaffListRow. Focus lands in the code field with the cursor at
// the end.
void StaffEditDialog::LoadFrom(QTreeWidgetItem *row) {
  if (row) {
    old_ = StaffListRow(row);
  } else {
    // Least privilege: a new person is a payee who can't log in until an
    // administrator gives the rights the person needs.
    old_ = {};
    old_.type = QStringLiteral("收款人");
    old_.loginflag = false;
  }
  codeEdit_->setText(old_.tablecode);
  nameEdit_->setText(old_.name);
  nameCodeEdit_->setText(old_.namecode);
  typeBox_->setEditText(old_.type);
  loginFlagBox_->setChecked(old_.loginflag);
  codeEdit_->setFocus();
  codeEdit_->end(false);
}

// All five values count; a new person left at the default type with the box unchecked and empty
// texts is unchanged.
bool StaffEditDialog::IsChanged() const {
  const StaffRow e = Entered();
  return e.tablecode != old_.tablecode || e.name != old_.name || e.namecode != old_.namecode || e.type != old_.type ||
         e.loginflag != old_.loginflag;
}

// Filling the mnemonic first puts it into Entered. Change mode passes old_ with its key, add mode
// an empty row.
bool StaffEditDialog::SaveRow(bool changeMode, QTreeWidgetItem *row) {
  nameCodeEdit_->setText(FilledNameCode(nameCodeEdit_->text(), nameEdit_->text()));
  const StaffSaveResult result = SaveStaff(changeMode, changeMode ? old_ : StaffRow{}, Entered());
  if (!result.Ok()) {
    ShowHint(result.message);
    // A Name result focuses the name field, Type the type box, and any other value the code field.
    QWidget *field = result.focus == StaffSaveResult::Name   ? static_cast<QWidget *>(nameEdit_)
                     : result.focus == StaffSaveResult::Type ? static_cast<QWidget *>(typeBox_)
                                                             : static_cast<QWidget *>(codeEdit_);
    field->setFocus();
    return false;
  }
  // In add mode a new item is appended; either way the stored row, key and login flag included, is
  // written and selected.
  if (!row) row = new QTreeWidgetItem(List);
  SetStaffListRow(row, result.row);
  SelectRow(List, row);
  return true;
}
