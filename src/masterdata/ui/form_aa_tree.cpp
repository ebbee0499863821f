/*
 * A dialog that shows a category tree for one table and key field. In normal use it adds, edits
 * and deletes nodes; in select mode it lets the user pick one. The constructor builds the toolbar,
 * the context menu and their connections, and the tree is filled only on the first show. Adding
 * and editing open a modal TForm_AA_Tree_Edit1: its State carries the mode, table, key and node
 * and parent ids, and the tree is reloaded when State.Saved comes back set. ShowCategoryWindow and
 * ChooseCategory are the entry points, and ChooseCategory must switch on select mode before exec.
 */
#include "masterdata/ui/form_aa_tree.h"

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
#include "masterdata/ui/categorytreeview.h"
#include "masterdata/ui/form_aa_tree_edit1.h"


TForm_AA_Tree::TForm_AA_Tree(const QString &tableName, const QString &keyField, const QString &caption,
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
  SpBtAdd1 = SpeedButton(panel, "SpBtAdd1", QStringLiteral("新增同级"));
  SpBtAdd2 = SpeedButton(panel, "SpBtAdd2", QStringLiteral("新增下级"));
  SpBtEdit = SpeedButton(panel, "SpBtEdit", QStringLiteral("修改"));
  SpBtDelete = SpeedButton(panel, "SpBtDelete", QStringLiteral("删除"));
  SpeedButton1 = SpeedButton(panel, "SpeedButton1", QStringLiteral("开始更新"));
  SpBtClose = SpeedButton(panel, "SpBtClose", QStringLiteral("退出"));
  // SpeedButton1 is the choose button; it stays hidden until SetSelectMode(true) and leads to
  // Choose.
  SpeedButton1->hide();
  top->addWidget(SpBtAdd1);
  top->addWidget(SpBtAdd2);
  top->addWidget(SpBtEdit);
  top->addWidget(SpBtDelete);
  top->addStretch(1);
  top->addWidget(SpeedButton1);
  top->addWidget(SpBtClose);

  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setToolTip(QStringLiteral("单击右键操作"));
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N6 = MenuItem(this, "N6", QStringLiteral("刷新"));
  N6->setShortcut(QKeySequence(Qt::Key_F5));
  N4 = MenuItem(this, "N4", QStringLiteral("全部删除"));
  N8 = MenuItem(this, "N8", QStringLiteral("展开全部"));
  N9 = MenuItem(this, "N9", QStringLiteral("只显示第一级"));
  PopupMenu1->addAction(N6);
  PopupMenu1->addAction(N4);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(N8);
  PopupMenu1->addAction(N9);
  addAction(N6);  // F5 works without opening the menu

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(TreeView1, 1);

  // customContextMenuRequested gives the position in viewport coordinates, so it is mapped from
  // the viewport, not from the tree widget, to place the menu under the cursor.
  connect(TreeView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos)); });
  connect(N6, &QAction::triggered, this, &TForm_AA_Tree::Reload);
  connect(N4, &QAction::triggered, this, &TForm_AA_Tree::DeleteAll);
  connect(N8, &QAction::triggered, TreeView1, &QTreeWidget::expandAll);
  connect(N9, &QAction::triggered, TreeView1, &QTreeWidget::collapseAll);
  connect(SpBtAdd1, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewSibling); });
  connect(SpBtAdd2, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::NewChild); });
  connect(SpBtEdit, &QToolButton::clicked, this, [this] { OpenEditor(CategoryEdit::Change); });
  connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_Tree::DeleteSelected);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_Tree::Choose);
  // A double-click chooses only in select mode; in edit mode it does nothing beyond the tree's own
  // expand and collapse.
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (SelectMode) Choose();
  });
  connect(SpBtClose, &QToolButton::clicked, this, &QDialog::reject);
}

// Call before the dialog is first shown, because showEvent passes SelectMode to the one-time load.
// Edit buttons and 全部删除 are hidden in select mode, and the action is also disabled so it cannot be
// triggered at all.
void TForm_AA_Tree::SetSelectMode(bool on) {
  SelectMode = on;
  SpBtAdd1->setVisible(!on);
  SpBtAdd2->setVisible(!on);
  SpBtEdit->setVisible(!on);
  SpBtDelete->setVisible(!on);
  N4->setVisible(!on);
  N4->setEnabled(!on);
  SpeedButton1->setVisible(on);
}

CategoryNodeData TForm_AA_Tree::SelectedNode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(TreeView1);
  // With no selection this returns a default-constructed CategoryNodeData, so callers must not
  // take its id as a real node.
  return item ? CategoryDataOf(item) : CategoryNodeData{};
}

void TForm_AA_Tree::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // loaded_ keeps a re-show, for example after the dialog is hidden and opened again, from
  // reloading and losing the expansion state.
  if (loaded_) return;
  loaded_ = true;
  LoadCategoryTree(TreeView1, SelectMode, TableName, KeyField);
}

void TForm_AA_Tree::Reload() { LoadCategoryTree(TreeView1, false, TableName, KeyField); }

void TForm_AA_Tree::OpenEditor(int editMode) {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(TreeView1);
  // A new sibling or child may be added without a selection, but a change needs a node to edit.
  if (editMode == CategoryEdit::Change && !item) return;

  TForm_AA_Tree_Edit1 dialog(this);
  dialog.State.EditMode = editMode;
  dialog.State.TableName = TableName;
  dialog.State.KeyField = KeyField;
  const QTreeWidgetItem *parentItem = item ? item->parent() : nullptr;
  // For a selected B under A, NewSibling gets A's id and NewChild gets B's id. For a top-level C,
  // NewSibling gets -1, and with nothing selected both new modes get -1.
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
      // The fields are filled before exec so that the edit dialog's showEvent records these values
      // as its starting point for change detection.
      dialog.Edit1->setText(node.name);
      dialog.Edit2->setText(node.tablecode);
      break;
    }
  }
  dialog.exec();
  // The tree is reloaded only after at least one save, since the dialog may have saved several new
  // nodes or none.
  if (dialog.State.Saved) Reload();
}

void TForm_AA_Tree::DeleteSelected() {
  if (SelectMode) return;
  QTreeWidgetItem *item = SelectedCategoryItem(TreeView1);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  // A node with child items is refused here, after the confirmation. DeleteCategory can still
  // report HasChildren if the stored data has children the tree does not show.
  if (item->childCount() > 0) {
    ShowHint(CategoryMsg::HasChildren);
    return;
  }
  switch (DeleteCategory(TableName, KeyField, CategoryDataOf(item).id)) {
    case CategoryDelete::Deleted:
      // On success only this item is removed from the tree, without a reload, so the rest of the
      // tree keeps its expansion.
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

void TForm_AA_Tree::DeleteAll() {
  if (SelectMode) return;
  if (!AskYesNo(QStringLiteral("是否确定删除所有数据？"))) return;
  if (DeleteAllCategories(TableName, KeyField)) {
    TreeView1->clear();
  } else {
    ShowHint(CategoryMsg::DeleteFailed);
    // After a failed delete-all the tree is reloaded, because some rows may already be gone.
    Reload();
  }
}

void TForm_AA_Tree::Choose() {
  if (!SelectMode) return;
  if (!SelectedCategoryItem(TreeView1)) {
    ShowHint(CategoryMsg::ChooseFirst);
    return;
  }
  // Chosen is what lets ChooseCategory tell a choice apart from closing with 退出 or Escape.
  Chosen = true;
  accept();
}

void ShowCategoryWindow(QWidget *parent, const QString &tableName, const QString &keyField,
                        const QString &caption) {
  TForm_AA_Tree window(tableName, keyField, caption, parent);
  window.exec();
}

bool ChooseCategory(QWidget *parent, const QString &tableName, const QString &keyField, const QString &caption,
                    CategoryNodeData *chosen) {
  TForm_AA_Tree window(tableName, keyField, caption, parent);
  window.SetSelectMode(true);
  window.exec();
  if (!window.Chosen) return false;
  // chosen may be null when the caller only needs to know whether something was picked.
  if (chosen) *chosen = window.SelectedNode();
  return true;
}
