/*
 * Edits one category table, or lets the operator pick a node from it. Toolbar buttons open
 * CategoryEditDialog for a new sibling, a new child or a change, and the tree is reread when the
 * dialog reports Saved. Deletes go through DeleteCategory and DeleteAllCategories. The tree is
 * first loaded in showEvent, and SelectMode at that moment decides whether the root node is shown.
 * For that reason ChooseCategory switches to select mode before exec, which hides the editing
 * commands and uses 开始更新 or a double-click to accept.
 */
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
#include "widgets/listcommands.h"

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
  addSiblingButton_ = FlatToolButton(panel, "SpBtAdd1", QStringLiteral("新增同级"));
  addChildButton_ = FlatToolButton(panel, "SpBtAdd2", QStringLiteral("新增下级"));
  editButton_ = FlatToolButton(panel, "SpBtEdit", QStringLiteral("修改"));
  deleteButton_ = FlatToolButton(panel, "SpBtDelete", QStringLiteral("删除"));
  chooseButton_ = FlatToolButton(panel, "SpeedButton1", QStringLiteral("开始更新"));
  QToolButton *closeButton = FlatToolButton(panel, "SpBtClose", QStringLiteral("退出"));
  // Starts hidden because management is the default mode. SetSelectMode shows it.
  chooseButton_->hide();
  top->addWidget(addSiblingButton_);
  top->addWidget(addChildButton_);
  top->addWidget(editButton_);
  top->addWidget(deleteButton_);
  top->addStretch(1);
  top->addWidget(chooseButton_);
  top->addWidget(closeButton);

  categoryTree_ = new QTreeWidget(this);
  categoryTree_->setObjectName(QStringLiteral("TreeView1"));
  categoryTree_->setHeaderHidden(true);
  categoryTree_->setColumnCount(1);
  // Several nodes can be selected, but every command acts on the single item chosen by
  // SelectedCategoryItem.
  categoryTree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  categoryTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  categoryTree_->setToolTip(QStringLiteral("单击右键操作"));
  categoryTree_->setContextMenuPolicy(Qt::CustomContextMenu);

  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu1"));
  menu->addAction(NewRefreshCommand(this, this, QStringLiteral("N6"), [this] { Reload(); }));
  deleteAllAction_ = NewListCommand(this, QStringLiteral("N4"), QStringLiteral("全部删除"), [this] { DeleteAll(); });
  menu->addAction(deleteAllAction_);
  menu->addSeparator();
  menu->addAction(
      NewListCommand(this, QStringLiteral("N8"), QStringLiteral("展开全部"), [this] { categoryTree_->expandAll(); }));
  menu->addAction(NewListCommand(this, QStringLiteral("N9"), QStringLiteral("只显示第一级"),
                                 [this] { categoryTree_->collapseAll(); }));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(categoryTree_, 1);

  connect(categoryTree_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint &pos) { menu->popup(categoryTree_->viewport()->mapToGlobal(pos)); });
  connect(addSiblingButton_, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewSibling); });
  connect(addChildButton_, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewChild); });
  connect(editButton_, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::Change); });
  connect(deleteButton_, &QToolButton::clicked, this, &CategoryWindow::DeleteSelected);
  connect(chooseButton_, &QToolButton::clicked, this, &CategoryWindow::Choose);
  connect(categoryTree_, &QTreeWidget::itemDoubleClicked, this, [this] {
    // In management mode a double-click does nothing.
    if (SelectMode) Choose();
  });
  connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
}

void CategoryWindow::SetSelectMode(bool on) {
  SelectMode = on;
  addSiblingButton_->setVisible(!on);
  addChildButton_->setVisible(!on);
  editButton_->setVisible(!on);
  deleteButton_->setVisible(!on);
  deleteAllAction_->setVisible(!on);
  // Disabled as well as hidden, so the action cannot be triggered from outside the menu either.
  deleteAllAction_->setEnabled(!on);
  chooseButton_->setVisible(on);
}

CategoryNodeData CategoryWindow::SelectedNode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_);
  return item ? CategoryDataOf(item) : CategoryNodeData{};
}

void CategoryWindow::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Loads only on the first show, so hiding and showing the window again keeps the current tree.
  if (loaded_) return;
  loaded_ = true;
  LoadCategoryTree(categoryTree_, SelectMode, TableName, KeyField);
}

void CategoryWindow::Reload() { LoadCategoryTree(categoryTree_, false, TableName, KeyField); }

void CategoryWindow::OpenEditor(int editMode) {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_);
  // A change needs a selected node. A new sibling or child with nothing selected gets ParentId -1.
  if (editMode == CategoryEdit::Change && !item) return;

  CategoryEditDialog dialog(this);
  dialog.State.EditMode = editMode;
  dialog.State.TableName = TableName;
  dialog.State.KeyField = KeyField;
  const QTreeWidgetItem *parentItem = item ? item->parent() : nullptr;
  switch (editMode) {
    case CategoryEdit::NewSibling:
      // A sibling shares the selected item's parent. Selecting a top-level item, or nothing, gives
      // ParentId -1.
      dialog.State.ParentId = parentItem ? CategoryDataOf(parentItem).id : -1;
      break;
    case CategoryEdit::NewChild:
      // A child hangs under the selected item. With nothing selected it gets ParentId -1, the same
      // as a sibling of a top-level node.
      dialog.State.ParentId = item ? CategoryDataOf(item).id : -1;
      break;
    default: {
      const CategoryNodeData node = CategoryDataOf(item);
      dialog.State.NodeId = node.id;
      dialog.State.ParentId = parentItem ? CategoryDataOf(parentItem).id : -1;
      // The code field starts from the node's tablecode.
      dialog.SetFields(node.name, node.tablecode);
      break;
    }
  }
  dialog.exec();
  // The tree is reread only when the dialog saved something. Otherwise the expansion state stays
  // as it was.
  if (dialog.State.Saved) Reload();
}

void CategoryWindow::DeleteSelected() {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  // The confirmation comes first. A node with loaded children is refused here without touching the
  // table, and DeleteCategory can still report HasChildren from the table itself.
  if (item->childCount() > 0) {
    ShowHint(CategoryMsg::HasChildren);
    return;
  }
  switch (DeleteCategory(TableName, KeyField, CategoryDataOf(item).id)) {
    case CategoryDelete::Deleted:
      // Deleting the QTreeWidgetItem takes it out of the tree, so no reload is needed after a
      // successful delete.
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
    categoryTree_->clear();
  } else {
    ShowHint(CategoryMsg::DeleteFailed);
    // After a failed delete-all, the tree is reread so it shows what the table actually holds.
    Reload();
  }
}

void CategoryWindow::Choose() {
  if (!SelectMode) return;
  if (!SelectedCategoryItem(categoryTree_)) {
    ShowHint(CategoryMsg::ChooseFirst);
    return;
  }
  // Chosen is set before accept, which lets ChooseCategory tell this apart from 退出, Escape or the
  // title bar, all of which reject.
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
  // This must come before exec, because the first showEvent reads SelectMode to load the tree with
  // the root.
  window.SetSelectMode(true);
  window.exec();
  if (!window.Chosen) return false;
  // The selection is read after exec returns, while the window still exists. A null chosen only
  // reports the outcome.
  if (chosen) *chosen = window.SelectedNode();
  return true;
}
