#include "masterdata/ui/categorywindow.h"

#include "masterdata/ui/namedcontrols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/messages.h"
#include "masterdata/categoryedit.h"
#include "masterdata/categorystore.h"
#include "masterdata/ui/categoryeditdialog.h"
#include "masterdata/ui/categorytreeview.h"

CategoryWindow::CategoryWindow(const QString &tableName, const QString &keyField, const QString &caption,
                               QWidget *parent)
    : QDialog(parent), TableName(tableName), KeyField(keyField) {
  setObjectName(QStringLiteral("Form_AA_Tree"));
  setWindowTitle(caption);
  setMinimumSize(470, 500);
  resize(470, 500);

  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *top = new QHBoxLayout(panel);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(2);
  addSiblingButton = FlatToolButton(panel, "SpBtAdd1", QStringLiteral("新增同级"));
  addChildButton = FlatToolButton(panel, "SpBtAdd2", QStringLiteral("新增下级"));
  editButton = FlatToolButton(panel, "SpBtEdit", QStringLiteral("修改"));
  deleteButton = FlatToolButton(panel, "SpBtDelete", QStringLiteral("删除"));
  chooseButton = FlatToolButton(panel, "SpeedButton1", QStringLiteral("开始更新"));
  closeButton_ = FlatToolButton(panel, "SpBtClose", QStringLiteral("退出"));
  chooseButton->hide();
  top->addWidget(addSiblingButton);
  top->addWidget(addChildButton);
  top->addWidget(editButton);
  top->addWidget(deleteButton);
  top->addStretch(1);
  top->addWidget(chooseButton);
  top->addWidget(closeButton_);

  categoryTree = new QTreeWidget(this);
  categoryTree->setObjectName(QStringLiteral("TreeView1"));
  categoryTree->setHeaderHidden(true);
  categoryTree->setColumnCount(1);
  categoryTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  categoryTree->setToolTip(QStringLiteral("单击右键操作"));
  categoryTree->setContextMenuPolicy(Qt::CustomContextMenu);

  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  refreshAction = MenuItem(this, "N6", QStringLiteral("刷新"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  deleteAllAction = MenuItem(this, "N4", QStringLiteral("全部删除"));
  expandAllAction = MenuItem(this, "N8", QStringLiteral("展开全部"));
  collapseAllAction = MenuItem(this, "N9", QStringLiteral("只显示第一级"));
  contextMenu_->addAction(refreshAction);
  contextMenu_->addAction(deleteAllAction);
  contextMenu_->addSeparator();
  contextMenu_->addAction(expandAllAction);
  contextMenu_->addAction(collapseAllAction);
  addAction(refreshAction);  // F5 works without opening the menu

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(categoryTree, 1);

  connect(categoryTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { contextMenu_->popup(categoryTree->viewport()->mapToGlobal(pos)); });
  connect(refreshAction, &QAction::triggered, this, &CategoryWindow::Reload);
  connect(deleteAllAction, &QAction::triggered, this, &CategoryWindow::DeleteAll);
  connect(expandAllAction, &QAction::triggered, categoryTree, &QTreeWidget::expandAll);
  connect(collapseAllAction, &QAction::triggered, categoryTree, &QTreeWidget::collapseAll);
  connect(addSiblingButton, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewSibling); });
  connect(addChildButton, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewChild); });
  connect(editButton, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::Change); });
  connect(deleteButton, &QToolButton::clicked, this, &CategoryWindow::DeleteSelected);
  connect(chooseButton, &QToolButton::clicked, this, &CategoryWindow::Choose);
  connect(categoryTree, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (SelectMode) Choose();
  });
  connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
}

void CategoryWindow::SetSelectMode(bool on) {
  SelectMode = on;
  addSiblingButton->setVisible(!on);
  addChildButton->setVisible(!on);
  editButton->setVisible(!on);
  deleteButton->setVisible(!on);
  deleteAllAction->setVisible(!on);
  deleteAllAction->setEnabled(!on);
  chooseButton->setVisible(on);
}

CategoryNodeData CategoryWindow::SelectedNode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree);
  return item ? CategoryDataOf(item) : CategoryNodeData{};
}

void CategoryWindow::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  LoadCategoryTree(categoryTree, SelectMode, TableName, KeyField);
}

void CategoryWindow::Reload() { LoadCategoryTree(categoryTree, false, TableName, KeyField); }

void CategoryWindow::OpenEditor(int editMode) {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(categoryTree);
  if (editMode == CategoryEdit::Change && !item) return;

  CategoryEditDialog dialog(this);
  dialog.State.EditMode = editMode;
  dialog.State.TableName = TableName;
  dialog.State.KeyField = KeyField;
  const QTreeWidgetItem *parentItem = item ? item->parent() : nullptr;
  switch (editMode) {
    case CategoryEdit::NewSibling:
      dialog.State.ParentId = parentItem ? CategoryDataOf(parentItem).id : -1;
      break;
    case CategoryEdit::NewChild:
      dialog.State.ParentId = item ? CategoryDataOf(item).id : -1;
      break;
    default: {
      const CategoryNodeData node = CategoryDataOf(item);
      dialog.State.NodeId = node.id;
      dialog.State.ParentId = parentItem ? CategoryDataOf(parentItem).id : -1;
      dialog.nameEdit->setText(node.name);
      dialog.codeEdit->setText(node.tablecode);
      break;
    }
  }
  dialog.exec();
  if (dialog.State.Saved) Reload();
}

void CategoryWindow::DeleteSelected() {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(categoryTree);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  if (item->childCount() > 0) {
    ShowHint(CategoryMsg::HasChildren);
    return;
  }
  switch (DeleteCategory(TableName, KeyField, CategoryDataOf(item).id)) {
    case CategoryDelete::Deleted:
      delete item;
      break;
    case CategoryDelete::HasChildren:
      ShowHint(CategoryMsg::HasChildren);
      break;
    case CategoryDelete::Failed:
      ShowHint(CategoryMsg::DeleteFailed);
      break;
  }
}

void CategoryWindow::DeleteAll() {
  if (SelectMode) return;
  if (!AskYesNo(QStringLiteral("是否确定删除所有数据？"))) return;
  if (DeleteAllCategories(TableName, KeyField)) {
    categoryTree->clear();
  } else {
    ShowHint(CategoryMsg::DeleteFailed);
    Reload();
  }
}

void CategoryWindow::Choose() {
  if (!SelectMode) return;
  if (!SelectedCategoryItem(categoryTree)) {
    ShowHint(CategoryMsg::ChooseFirst);
    return;
  }
  Chosen = true;
  accept();
}

void ShowCategoryWindow(QWidget *parent, const QString &tableName, const QString &keyField, const QString &caption) {
  CategoryWindow window(tableName, keyField, caption, parent);
  window.exec();
}

bool ChooseCategory(QWidget *parent, const QString &tableName, const QString &keyField, const QString &caption,
                    CategoryNodeData *chosen) {
  CategoryWindow window(tableName, keyField, caption, parent);
  window.SetSelectMode(true);
  window.exec();
  if (!window.Chosen) return false;
  if (chosen) *chosen = window.SelectedNode();
  return true;
}
