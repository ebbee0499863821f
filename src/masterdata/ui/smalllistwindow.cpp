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

namespace {

const QString kDeleteFailed = QStringLiteral("删除失败！");
}  // namespace

SmallListWindow::SmallListWindow(const SmallListKind &kind, QWidget *parent) : QDialog(parent), Kind(kind) {
  setObjectName(kind.formName);
  setWindowTitle(kind.listCaption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(430, 500);
  resize(430, 500);

  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *top = new QHBoxLayout(panel);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(2);
  addButton = FlatToolButton(panel, "SpBtAdd", QStringLiteral("新增"));
  editButton = FlatToolButton(panel, "SpBtEdit", QStringLiteral("修改"));
  deleteButton = FlatToolButton(panel, "SpBtDelete", QStringLiteral("删除"));
  closeButton_ = FlatToolButton(panel, "SpBtClose", QStringLiteral("退出"));
  top->addWidget(addButton);
  top->addWidget(editButton);
  top->addWidget(deleteButton);
  top->addStretch(1);
  top->addWidget(closeButton_);

  listView = new QTreeWidget(this);
  listView->setObjectName(QStringLiteral("ListView1"));
  SetupSmallListView(listView, {kind.columnCaption, QStringLiteral("助记码")}, {kind.columnWidth, 160});
  listView->setToolTip(QStringLiteral("单击右键操作"));
  listView->setContextMenuPolicy(Qt::CustomContextMenu);
  Sorter = new SmallListSorter(listView);

  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  refreshAction = MenuItem(this, "N6", QStringLiteral("刷新"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  deleteAllAction = MenuItem(this, "N4", QStringLiteral("全部删除"));
  exportAction = MenuItem(this, "N8", QStringLiteral("导出Excel"));
  contextMenu_->addAction(refreshAction);
  contextMenu_->addAction(deleteAllAction);
  contextMenu_->addSeparator();
  contextMenu_->addAction(exportAction);
  addAction(refreshAction);  // F5 without opening the menu

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(listView, 1);

  connect(listView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { contextMenu_->popup(listView->viewport()->mapToGlobal(pos)); });
  connect(refreshAction, &QAction::triggered, this, &SmallListWindow::Reload);
  connect(deleteAllAction, &QAction::triggered, this, &SmallListWindow::DeleteAll);
  connect(exportAction, &QAction::triggered, this, &SmallListWindow::ExportList);
  connect(addButton, &QToolButton::clicked, this, [this] { OpenEditor(false); });
  connect(editButton, &QToolButton::clicked, this, [this] { OpenEditor(true); });
  connect(listView, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEditor(true); });
  connect(deleteButton, &QToolButton::clicked, this, &SmallListWindow::DeleteSelected);
  connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
}

void SmallListWindow::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  Reload();
}

void SmallListWindow::Reload() {
  listView->clear();
  QList<SmallListRow> rows;
  if (!LoadSmallList(Kind, &rows)) return;  // a list that fails to load stays empty
  for (const SmallListRow &r : rows) {
    auto *item = new QTreeWidgetItem(listView, {r.name, r.namecode});
    item->setData(0, kRowKeyRole, r.key);
  }
  if (listView->topLevelItemCount() > 0) SelectRow(listView, listView->topLevelItem(0));
}

void SmallListWindow::OpenEditor(bool changeMode) {
  if (changeMode && !SelectedRow(listView)) return;
  SmallListEditDialog dialog(Kind, listView, changeMode, this);
  dialog.exec();
}

void SmallListWindow::DeleteSelected() {
  QTreeWidgetItem *item = SelectedRow(listView);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  if (!DeleteSmallListRow(Kind, RowKey(item))) {
    ShowHint(kDeleteFailed);
    return;
  }
  delete item;
  if (listView->topLevelItemCount() > 0 && !SelectedRow(listView))
    SelectRow(listView, listView->currentItem() ? listView->currentItem() : listView->topLevelItem(0));
}

void SmallListWindow::DeleteAll() {
  if (listView->topLevelItemCount() == 0) return;
  if (!AskYesNo(QStringLiteral("是否确定删除所有数据？"))) return;
  if (!DeleteAllSmallList(Kind)) {
    ShowHint(kDeleteFailed);
    return;
  }
  listView->clear();
}

void SmallListWindow::ExportList() {
  ExportTable table = ListExportTable(listView);
  table.title = windowTitle();
  ExportListToExcel(table);
}

SmallListEditDialog::SmallListEditDialog(const SmallListKind &kind, QTreeWidget *list, bool changeMode, QWidget *parent)
    : SmallListEditBase(list, changeMode, parent), Kind(kind) {
  setObjectName(kind.formName + QStringLiteral("_Edit1"));
  setWindowTitle(kind.dialogCaption);
  auto *nameLabel = new QLabel(kind.nameLabel, this);
  nameLabel->setObjectName(QStringLiteral("Label4"));
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("Edit1"));
  nameEdit->setMaxLength(50);
  nameEdit->setMinimumWidth(240);
  auto *nameCodeLabel = new QLabel(QStringLiteral("助记码："), this);
  nameCodeLabel->setObjectName(QStringLiteral("Label1"));
  nameCodeEdit = new QLineEdit(this);
  nameCodeEdit->setObjectName(QStringLiteral("Edit2"));
  nameCodeEdit->setMaxLength(50);
  nameLabel->setBuddy(nameEdit);
  nameCodeLabel->setBuddy(nameCodeEdit);

  auto *fields = new QGridLayout;
  fields->addWidget(nameLabel, 0, 0, Qt::AlignRight);
  fields->addWidget(nameEdit, 0, 1);
  fields->addWidget(nameCodeLabel, 1, 0, Qt::AlignRight);
  fields->addWidget(nameCodeEdit, 1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  SetEnterChain({nameEdit, nameCodeEdit});
}

bool SmallListEditDialog::eventFilter(QObject *watched, QEvent *event) {
  // Leaving either field: an empty mnemonic code is made from the name.
  if (event->type() == QEvent::FocusOut && (watched == nameEdit || watched == nameCodeEdit))
    nameCodeEdit->setText(FilledNameCode(nameCodeEdit->text(), nameEdit->text()));
  return SmallListEditBase::eventFilter(watched, event);
}

void SmallListEditDialog::LoadFrom(QTreeWidgetItem *row) {
  if (row) {
    old_ = {RowKey(row), row->text(0), row->text(1)};
  } else {
    old_ = {};
  }
  nameEdit->setText(old_.name);
  nameCodeEdit->setText(old_.namecode);
  nameEdit->setFocus();
  nameEdit->end(false);
}

bool SmallListEditDialog::IsChanged() const {
  return nameEdit->text() != old_.name || nameCodeEdit->text() != old_.namecode;
}

bool SmallListEditDialog::SaveRow(bool changeMode, QTreeWidgetItem *row) {
  // As leaving the name field would: a save by shortcut key leaves no field.
  nameCodeEdit->setText(FilledNameCode(nameCodeEdit->text(), nameEdit->text()));
  const SmallListSaveResult result =
      SaveSmallListRow(Kind, changeMode, changeMode ? old_ : SmallListRow{}, nameEdit->text(), nameCodeEdit->text());
  if (!result.Ok()) {
    ShowHint(result.message);
    nameEdit->setFocus();
    return false;
  }
  if (!row) row = new QTreeWidgetItem(List);
  row->setText(0, result.row.name);
  row->setText(1, result.row.namecode);
  row->setData(0, kRowKeyRole, result.row.key);
  SelectRow(List, row);
  return true;
}
