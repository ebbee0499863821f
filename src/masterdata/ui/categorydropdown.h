#pragma once
// The small category tree that drops down under the category box of the
// room and customer dialogs (CategoryTreePanel), and CategoryDropDown,
// the combo-like box that owns one.
#include <QFrame>

#include "masterdata/categorytree.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;

class CategoryTreePanel : public QFrame {
  Q_OBJECT
 public:
  explicit CategoryTreePanel(QWidget *parent = nullptr);

  // Loads the table into the tree, with the root "全部".
  void LoadTree(const QString &tableName, const QString &keyField);
  // Embedded copies use the window colour; the free-standing panel the
  // tool-tip colour.
  void SetEmbedded(bool embedded);
  QTreeWidget *Tree() const { return categoryTree_; }

 signals:
  // A node was double-clicked; the root "全部" (id -1) means no category.
  void NodeChosen(const CategoryNodeData &node);

 private:
  QTreeWidget *categoryTree_ = nullptr;
};

class CategoryDropDown : public QWidget {
  Q_OBJECT
 public:
  explicit CategoryDropDown(QWidget *parent = nullptr);

  void SetTable(const QString &tableName, const QString &keyField);
  // Shows the category with this key; 0 or -1 (and an unknown key) show none.
  void SetCategoryId(qint64 id);
  // The key to store: 0 when no category is chosen.
  qint64 CategoryId() const { return id_ > 0 ? id_ : 0; }
  QString CategoryName() const;

  void ShowPopup();
  void HidePopup();
  bool IsPopupVisible() const;
  CategoryTreePanel *Panel() const { return panel_; }
  // The line showing the chosen category ("Box").
  QLineEdit *Editor() const { return box_; }

 signals:
  void CategoryChosen(qint64 id, const QString &name);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void Choose(const CategoryNodeData &node);
  QString table_;
  QString key_;
  qint64 id_ = 0;
  QFrame *popup_;
  CategoryTreePanel *panel_;
  QLineEdit *box_ = nullptr;
  QToolButton *dropButton_ = nullptr;
};
