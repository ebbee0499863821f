/*
 * Two widgets for picking a category. TForm_AA_Tree_Select1 is a framed tree that emits NodeChosen
 * on a double-click. CategoryDropDown shows that panel in a Qt::Popup frame under a read-only box
 * with an arrow button. The drop-down keeps the chosen id in id_, with 0 meaning none, and reloads
 * the tree whenever it opens or an id is set, using table_ and key_. SetTable must therefore come
 * before SetCategoryId or ShowPopup. A choice, by double-click or by Enter in the tree, sets the
 * box text, closes the popup and emits CategoryChosen.
 */
#include "masterdata/ui/form_aa_tree_select1.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/ui/categorytreeview.h"

TForm_AA_Tree_Select1::TForm_AA_Tree_Select1(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Form_AA_Tree_Select1"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  resize(180, 120);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setFrameShape(QFrame::NoFrame);
  TreeView1->setToolTip(QStringLiteral("提示：双击选择。选择全部则类别为空。"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(TreeView1);
  // A standalone panel starts with the tooltip background; the drop-down switches its own panel to
  // the window colour.
  SetEmbedded(false);
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item) { emit NodeChosen(CategoryDataOf(item)); });
}

void TForm_AA_Tree_Select1::LoadTree(const QString &tableName, const QString &keyField) {
  // The panel always loads with true as the second argument, unlike the edit dialog's reloads.
  LoadCategoryTree(TreeView1, true, tableName, keyField);
}

void TForm_AA_Tree_Select1::SetEmbedded(bool embedded) {
  QPalette pal = TreeView1->palette();
  pal.setColor(QPalette::Base, embedded ? palette().color(QPalette::Window) : palette().color(QPalette::ToolTipBase));
  TreeView1->setPalette(pal);
}

CategoryDropDown::CategoryDropDown(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CategoryDropDown"));
  Box = new QLineEdit(this);
  Box->setObjectName(QStringLiteral("Box"));
  Box->setReadOnly(true);
  DropButton = new QToolButton(this);
  DropButton->setObjectName(QStringLiteral("DropButton"));
  DropButton->setArrowType(Qt::DownArrow);
  // NoFocus keeps the keyboard focus in the box when the arrow is clicked; the focus proxy sends
  // focus given to the widget to the box as well.
  DropButton->setFocusPolicy(Qt::NoFocus);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Box, 1);
  layout->addWidget(DropButton);
  setFocusProxy(Box);

  // As a Qt::Popup the frame closes by itself on a click outside it, so HidePopup is needed only
  // after a choice or a second arrow click.
  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName(QStringLiteral("CategoryPopup"));
  panel_ = new TForm_AA_Tree_Select1(popup_);
  panel_->SetEmbedded(true);
  auto *popupLayout = new QVBoxLayout(popup_);
  popupLayout->setContentsMargins(0, 0, 0, 0);
  popupLayout->addWidget(panel_);

  Box->installEventFilter(this);
  // Filters on both the tree and the box let the drop-down handle Enter in the tree and clicks or
  // F4 in the box.
  panel_->TreeView1->installEventFilter(this);
  connect(DropButton, &QToolButton::clicked, this, [this] {
    if (IsPopupVisible()) HidePopup(); else ShowPopup();
  });
  connect(panel_, &TForm_AA_Tree_Select1::NodeChosen, this, &CategoryDropDown::Choose);
}

void CategoryDropDown::SetTable(const QString &tableName, const QString &keyField) {
  table_ = tableName;
  key_ = keyField;
  panel_->LoadTree(table_, key_);
}

void CategoryDropDown::SetCategoryId(qint64 id) {
  panel_->LoadTree(table_, key_);
  // Ids of 0 or below, or an id not found in the freshly loaded tree, leave id_ at 0 and an empty
  // box. For example, SetCategoryId(7) with no node 7 clears the selection.
  const QTreeWidgetItem *item = id > 0 ? FindCategoryItem(panel_->TreeView1, id) : nullptr;
  id_ = item ? id : 0;
  Box->setText(item ? item->text(0) : QString());
}

QString CategoryDropDown::CategoryName() const { return Box->text(); }

void CategoryDropDown::ShowPopup() {
  panel_->LoadTree(table_, key_);
  // The stored category is made current and scrolled into view so the popup opens at it.
  if (QTreeWidgetItem *current = id_ > 0 ? FindCategoryItem(panel_->TreeView1, id_) : nullptr) {
    panel_->TreeView1->setCurrentItem(current);
    panel_->TreeView1->scrollToItem(current);
  }
  // As wide as the box (at least the panel's own 211 pixels), below it.
  popup_->resize(qMax(width(), 211), 120 + 80);
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen *screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // If the popup would pass the bottom of the usable screen area, it is moved above the box. For
    // example, with a box bottom at y 1000, a popup height of 200 and an area bottom of 1040, 1200
    // > 1040, so the popup is placed at the box's top minus 200.
    if (at.y() + popup_->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
  }
  popup_->move(at);
  popup_->show();
  // Focus goes to the tree so the arrow keys and Enter work straight away.
  panel_->TreeView1->setFocus();
}

void CategoryDropDown::HidePopup() { popup_->hide(); }

bool CategoryDropDown::IsPopupVisible() const { return popup_->isVisible(); }

void CategoryDropDown::Choose(const CategoryNodeData &node) {
  // A node with an id of 0 or below, as the panel's tooltip says for choosing all, clears both the
  // id and the box text.
  id_ = node.id > 0 ? node.id : 0;
  Box->setText(id_ > 0 ? node.name : QString());
  HidePopup();
  emit CategoryChosen(CategoryId(), Box->text());
}

bool CategoryDropDown::eventFilter(QObject *watched, QEvent *event) {
  if (watched == panel_->TreeView1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    QTreeWidgetItem *current = panel_->TreeView1->currentItem();
    // Enter chooses only when the tree has a current item; otherwise the key goes on to the tree.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current) {
      Choose(CategoryDataOf(current));
      return true;
    }
  }
  if (watched == Box) {
    // Any mouse press in the read-only box opens the popup, and the press is consumed so the box
    // does not handle it.
    if (event->type() == QEvent::MouseButtonPress) {
      ShowPopup();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      // F4, or Alt+Down, opens the popup from the keyboard, like a combo box.
      if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
        ShowPopup();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
