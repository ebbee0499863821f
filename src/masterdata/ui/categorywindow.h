#pragma once
// The category window: manages one category table (room or customer
// categories), or, in select mode, lets the operator choose a category.
#include <QDialog>

#include "masterdata/categorytree.h"

class QAction;
class QToolButton;
class QTreeWidget;

class CategoryWindow : public QDialog {
  Q_OBJECT
 public:
  CategoryWindow(const QString &tableName, const QString &keyField, const QString &caption, QWidget *parent = nullptr);

  QString TableName;
  QString KeyField;
  bool SelectMode = false;
  bool Chosen = false;

  // Select mode as the opener sets it: the editing commands go, 开始更新 comes.
  void SetSelectMode(bool on);
  // The node the operator works on (the root "全部" has id -1); id -1 and an
  // empty name when nothing is selected.
  CategoryNodeData SelectedNode() const;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void Reload();
  void OpenEditor(int editMode);
  void DeleteSelected();
  void DeleteAll();
  void Choose();
  bool loaded_ = false;
  QToolButton *addSiblingButton_;
  QToolButton *addChildButton_;
  QToolButton *editButton_;
  QToolButton *deleteButton_;
  QToolButton *chooseButton_;
  QTreeWidget *categoryTree_;
  QAction *deleteAllAction_;
};

// Opens the window in management mode.
void ShowCategoryWindow(QWidget *parent, const QString &tableName, const QString &keyField, const QString &caption);

// Opens the window in select mode. True when the operator chose a node; its
// data in *chosen (the root "全部", id -1, means no category).
bool ChooseCategory(QWidget *parent, const QString &tableName, const QString &keyField, const QString &caption,
                    CategoryNodeData *chosen);
