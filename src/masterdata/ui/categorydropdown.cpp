/*
 * A category tree that picks a node by double-click (CategoryTreePanel) and a combo-like box
 * (CategoryDropDown) showing the pick. The box holds a panel inside a Qt::Popup frame. Each time
 * the popup opens it reloads the tree from the table set by SetTable. A double-click, or Enter in
 * the tree, goes through Choose. Choose stores the key, shows the name, hides the popup and emits
 * CategoryChosen.
 */
#include "masterdata/ui/categorydropdown.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/ui/categorytreeview.h"

CategoryTreePanel::CategoryTreePanel(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Form_AA_Tree_Select1"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  resize(180, 120);
  categoryTree_ = new QTreeWidget(this);
  categoryTree_->setObjectName(QStringLiteral("TreeView1"));
  categoryTree_->setHeaderHidden(true);
  categoryTree_->setColumnCount(1);
  categoryTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  categoryTree_->setFrameShape(QFrame::NoFrame);
  categoryTree_->setToolTip(QStringLiteral("提示：双击选择。选择全部则类别为空。"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(categoryTree_);
  // Free-standing panels start in the tool-tip colour. The drop-down switches its own copy to the
  // window colour.
  SetEmbedded(false);
  connect(categoryTree_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item) { emit NodeChosen(CategoryDataOf(item)); });
}

void CategoryTreePanel::LoadTree(const QString &tableName, const QString &keyField) {
  LoadCategoryTree(categoryTree_, true, tableName, keyField);
}

void CategoryTreePanel::SetEmbedded(bool embedded) {
  QPalette pal = categoryTree_->palette();
  pal.setColor(QPalette::Base, embedded ? palette().color(QPalette::Window) : palette().color(QPalette::ToolTipBase));
  categoryTree_->setPalette(pal);
}

CategoryDropDown::CategoryDropDown(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CategoryDropDown"));
  box_ = new QLineEdit(this);
  box_->setObjectName(QStringLiteral("Box"));
  box_->setReadOnly(true);
  dropButton_ = new QToolButton(this);
  dropButton_->setObjectName(QStringLiteral("DropButton"));
  dropButton_->setArrowType(Qt::DownArrow);
  dropButton_->setFocusPolicy(Qt::NoFocus);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box_, 1);
  layout->addWidget(dropButton_);
  // Focus given to the drop-down goes to the line.
  setFocusProxy(box_);

  // A Qt::Popup window closes on a click outside it.
  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName(QStringLiteral("CategoryPopup"));
  panel_ = new CategoryTreePanel(popup_);
  panel_->SetEmbedded(true);
  auto *popupLayout = new QVBoxLayout(popup_);
  popupLayout->setContentsMargins(0, 0, 0, 0);
  popupLayout->addWidget(panel_);

  // Clicks and keys on the read-only line, and Enter in the tree, are caught in eventFilter.
  box_->installEventFilter(this);
  panel_->Tree()->installEventFilter(this);
  connect(dropButton_, &QToolButton::clicked, this, [this] {
    if (IsPopupVisible())
      HidePopup();
    else
      ShowPopup();
  });
  connect(panel_, &CategoryTreePanel::NodeChosen, this, &CategoryDropDown::Choose);
}

void CategoryDropDown::SetTable(const QString &tableName, const QString &keyField) {
  table_ = tableName;
  key_ = keyField;
  panel_->LoadTree(table_, key_);
}

void CategoryDropDown::SetCategoryId(qint64 id) {
  // Reloading first means the key is looked up in the current table. An unknown key leaves id 0
  // and an empty line.
  panel_->LoadTree(table_, key_);
  const QTreeWidgetItem *item = id > 0 ? FindCategoryItem(panel_->Tree(), id) : nullptr;
  id_ = item ? id : 0;
  box_->setText(item ? item->text(0) : QString());
}

QString CategoryDropDown::CategoryName() const { return box_->text(); }

void CategoryDropDown::ShowPopup() {
  // Reloading on every opening shows categories added since the last one.
  panel_->LoadTree(table_, key_);
  if (QTreeWidgetItem *current = id_ > 0 ? FindCategoryItem(panel_->Tree(), id_) : nullptr) {
    panel_->Tree()->setCurrentItem(current);
    panel_->Tree()->scrollToItem(current);
  }
  // As wide as the box (at least the panel's own 211 pixels), below it.
  popup_->resize(qMax(width(), 211), 120 + 80);
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen *screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // A popup that would pass the bottom of the screen opens above the box. With the box bottom at
    // 900, a screen bottom of 1000 and a height of 200, it ends at 1100, so its top moves to 200
    // above the box's top.
    if (at.y() + popup_->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
  }
  popup_->move(at);
  popup_->show();
  // Focus in the tree lets the arrow keys and Enter work at once.
  panel_->Tree()->setFocus();
}

void CategoryDropDown::HidePopup() { popup_->hide(); }

bool CategoryDropDown::IsPopupVisible() const { return popup_->isVisible(); }

void CategoryDropDown::Choose(const CategoryNodeData &node) {
  // Any key of 0 or below, the root included, clears the choice and the text.
  id_ = node.id > 0 ? node.id : 0;
  box_->setText(id_ > 0 ? node.name : QString());
  HidePopup();
  emit CategoryChosen(CategoryId(), box_->text());
}

bool CategoryDropDown::eventFilter(QObject *watched, QEvent *event) {
  if (watched == panel_->Tree() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    QTreeWidgetItem *current = panel_->Tree()->currentItem();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current) {
      Choose(CategoryDataOf(current));
      return true;
    }
  }
  if (watched == box_) {
    // The press is consumed, so the read-only line only opens the list.
    if (event->type() == QEvent::MouseButtonPress) {
      ShowPopup();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      // F4 or Alt+Down open the list from the keyboard.
      if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
        ShowPopup();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
