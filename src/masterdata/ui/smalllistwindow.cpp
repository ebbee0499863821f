/*
 * Shows one kind of two-column lookup list (a name and its mnemonic code) in a modal dialog and
 * edits it through a small dialog. Every caption, column and store call comes from the
 * SmallListKind passed in. The window loads the rows on first show and keeps each row's store key
 * in a hidden item role. It lends its QTreeWidget to the edit dialog, which writes saved rows
 * straight into it and selects them. Deletes touch the list only after the store reports success,
 * so a failed delete leaves the list as it was.
 */
#include "masterdata/ui/smalllistwindow.h"

#include "masterdata/ui/namedcontrols.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/listexport.h"
#include "data/messages.h"
#include "masterdata/ui/smalllistview.h"
#include "widgets/listcommands.h"

namespace {

// One hint shared by the single and the bulk delete when the store call fails.
const QString kDeleteFailed = QStringLiteral("删除失败！");
}  // namespace

SmallListWindow::SmallListWindow(const SmallListKind &kind, QWidget *parent) : QDialog(parent), Kind(kind) {
  setObjectName(kind.formName);
  setWindowTitle(kind.listCaption);
  // Drops the title-bar help button that a QDialog can show.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(430, 500);
  resize(430, 500);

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
  // The stretch pushes close to the right edge, away from add, change and delete.
  top->addStretch(1);
  top->addWidget(closeButton);

  listView_ = new QTreeWidget(this);
  listView_->setObjectName(QStringLiteral("ListView1"));
  // The first column's caption and width come from the kind; the mnemonic column is always 160
  // wide.
  SetupSmallListView(listView_, {kind.columnCaption, QStringLiteral("助记码")}, {kind.columnWidth, 160});
  listView_->setToolTip(QStringLiteral("单击右键操作"));
  // With CustomContextMenu the list emits customContextMenuRequested instead of showing a default
  // menu; the connection below pops up this window's menu.
  listView_->setContextMenuPolicy(Qt::CustomContextMenu);
  Sorter = new SmallListSorter(listView_);

  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu1"));
  // The menu holds refresh, delete all, a separator and Excel export, each running on this window.
  menu->addAction(NewRefreshCommand(this, this, QStringLiteral("N6"), [this] { Reload(); }));
  menu->addAction(NewListCommand(this, QStringLiteral("N4"), QStringLiteral("全部删除"), [this] { DeleteAll(); }));
  menu->addSeparator();
  menu->addAction(NewListCommand(this, QStringLiteral("N8"), QStringLiteral("导出Excel"), [this] { ExportList(); }));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  // Stretch 1 gives all spare height to the list, none to the toolbar.
  layout->addWidget(listView_, 1);

  // The position arrives in viewport coordinates, so it is mapped from the viewport rather than
  // the tree widget to keep the menu under the cursor.
  connect(listView_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint &pos) { menu->popup(listView_->viewport()->mapToGlobal(pos)); });
  // Add opens an empty dialog; the change button and a double-click both open it on the selected
  // row.
  connect(addButton, &QToolButton::clicked, this, [this] { OpenEditor(false); });
  connect(editButton, &QToolButton::clicked, this, [this] { OpenEditor(true); });
  connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEditor(true); });
  connect(deleteButton, &QToolButton::clicked, this, &SmallListWindow::DeleteSelected);
  // Close rejects the dialog, which ends exec() for a caller running it modally.
  connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
}

// Loading waits for the first show, and loaded_ keeps later shows from reloading and dropping the
// selection.
void SmallListWindow::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  Reload();
}

void SmallListWindow::Reload() {
  // Clearing first means a failed load leaves an empty list, never stale rows.
  listView_->clear();
  QList<SmallListRow> rows;
  if (!LoadSmallList(Kind, &rows)) return;  // a list that fails to load stays empty
  for (const SmallListRow &r : rows) {
    auto *item = new QTreeWidgetItem(listView_, {r.name, r.namecode});
    // The store key sits on column 0 under kRowKeyRole, where RowKey reads it back for change and
    // delete.
    item->setData(0, kRowKeyRole, r.key);
  }
  // Selecting the first row lets change and delete work at once without a click.
  if (listView_->topLevelItemCount() > 0) SelectRow(listView_, listView_->topLevelItem(0));
}

// Change mode needs a selected row and silently does nothing without one; add mode always opens.
// The dialog gets the list itself so its save can write the row, and as a stack object it is
// destroyed when exec returns.
void SmallListWindow::OpenEditor(bool changeMode) {
  if (changeMode && !SelectedRow(listView_)) return;
  SmallListEditDialog dialog(Kind, listView_, changeMode, this);
  dialog.exec();
}

// Order is selection, confirmation, store delete. The item is removed only after the store delete
// succeeds; deleting the QTreeWidgetItem takes it out of the tree. If rows remain but none is
// selected, the current item, or else the first row, is selected again.
void SmallListWindow::DeleteSelected() {
  QTreeWidgetItem *item = SelectedRow(listView_);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  if (!DeleteSmallListRow(Kind, RowKey(item))) {
    ShowHint(kDeleteFailed);
    return;
  }
  delete item;
  if (listView_->topLevelItemCount() > 0 && !SelectedRow(listView_))
    SelectRow(listView_, listView_->currentItem() ? listView_->currentItem() : listView_->topLevelItem(0));
}

// An empty list returns at once without asking; the list is cleared only when the bulk store
// delete succeeds.
void SmallListWindow::DeleteAll() {
  if (listView_->topLevelItemCount() == 0) return;
  if (!AskYesNo(QStringLiteral("是否确定删除所有数据？"))) return;
  if (!DeleteAllSmallList(Kind)) {
    ShowHint(kDeleteFailed);
    return;
  }
  listView_->clear();
}

// The export title is the window title, which the constructor set to kind.listCaption.
void SmallListWindow::ExportList() {
  ExportTable table = ListExportTable(listView_);
  table.title = windowTitle();
  ExportListToExcel(table);
}

// The object name is the kind's form name with "_Edit1" appended. Both fields accept at most 50
// characters, and the buddies let each label's shortcut focus its field.
SmallListEditDialog::SmallListEditDialog(const SmallListKind &kind, QTreeWidget *list, bool changeMode, QWidget *parent)
    : SmallListEditBase(list, changeMode, parent), Kind(kind) {
  setObjectName(kind.formName + QStringLiteral("_Edit1"));
  setWindowTitle(kind.dialogCaption);
  auto *nameLabel = new QLabel(kind.nameLabel, this);
  nameLabel->setObjectName(QStringLiteral("Label4"));
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("Edit1"));
  nameEdit_->setMaxLength(50);
  nameEdit_->setMinimumWidth(240);
  auto *nameCodeLabel = new QLabel(QStringLiteral("助记码："), this);
  nameCodeLabel->setObjectName(QStringLiteral("Label1"));
  nameCodeEdit_ = new QLineEdit(this);
  nameCodeEdit_->setObjectName(QStringLiteral("Edit2"));
  nameCodeEdit_->setMaxLength(50);
  nameLabel->setBuddy(nameEdit_);
  nameCodeLabel->setBuddy(nameCodeEdit_);

  auto *fields = new QGridLayout;
  fields->addWidget(nameLabel, 0, 0, Qt::AlignRight);
  fields->addWidget(nameEdit_, 0, 1);
  fields->addWidget(nameCodeLabel, 1, 0, Qt::AlignRight);
  fields->addWidget(nameCodeEdit_, 1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow());
  // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Name comes before mnemonic code in the chain handed to SetEnterChain.
  SetEnterChain({nameEdit_, nameCodeEdit_});
}

// The filter only sets text and never consumes the event, so the base filter still sees every
// event.
bool SmallListEditDialog::eventFilter(QObject *watched, QEvent *event) {
  // Leaving either field: an empty mnemonic code is made from the name.
  if (event->type() == QEvent::FocusOut && (watched == nameEdit_ || watched == nameCodeEdit_))
    nameCodeEdit_->setText(FilledNameCode(nameCodeEdit_->text(), nameEdit_->text()));
  return SmallListEditBase::eventFilter(watched, event);
}

// A null row means adding: old_ becomes an empty row, so the fields start blank and IsChanged
// compares against blanks. Focus goes to the name with the cursor at its end and nothing selected.
void SmallListEditDialog::LoadFrom(QTreeWidgetItem *row) {
  if (row) {
    old_ = {RowKey(row), row->text(0), row->text(1)};
  } else {
    old_ = {};
  }
  nameEdit_->setText(old_.name);
  nameCodeEdit_->setText(old_.namecode);
  nameEdit_->setFocus();
  nameEdit_->end(false);
}

// Only the two texts count; the key in old_ is not editable here.
bool SmallListEditDialog::IsChanged() const {
  return nameEdit_->text() != old_.name || nameCodeEdit_->text() != old_.namecode;
}

bool SmallListEditDialog::SaveRow(bool changeMode, QTreeWidgetItem *row) {
  // As leaving the name field would: a save by shortcut key leaves no field.
  nameCodeEdit_->setText(FilledNameCode(nameCodeEdit_->text(), nameEdit_->text()));
  // In change mode old_ goes to the store with the row's key; in add mode an empty row is passed
  // instead.
  const SmallListSaveResult result =
      SaveSmallListRow(Kind, changeMode, changeMode ? old_ : SmallListRow{}, nameEdit_->text(), nameCodeEdit_->text());
  // On failure the store's message is shown, focus returns to the name, and false reports the save
  // as not done.
  if (!result.Ok()) {
    ShowHint(result.message);
    nameEdit_->setFocus();
    return false;
  }
  // A null row means add mode, so a new item is appended to the list. Its texts and key come from
  // result.row, the values the store returned, not the raw input.
  if (!row) row = new QTreeWidgetItem(List);
  row->setText(0, result.row.name);
  row->setText(1, result.row.namecode);
  row->setData(0, kRowKeyRole, result.row.key);
  SelectRow(List, row);
  return true;
}
