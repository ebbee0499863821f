#pragma once
// The category dialog (分类资料): a new sibling, a new child, or a change of
// a category's name and code.
#include <QDialog>

#include "masterdata/categoryedit.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm_AA_Tree_Edit1 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AA_Tree_Edit1(QWidget *parent = nullptr);

  // EditMode, NodeId, ParentId, TableName, KeyField are set by the opener
  // (and, for a change, Edit1 and Edit2); Saved tells it to reload.
  CategoryEdit State;

  QLabel *Label4;
  QLineEdit *Edit1;
  QLabel *Label1;
  QLineEdit *Edit2;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

  // Saves the two fields; shows the message and focuses the field at fault
  // when it fails.
  bool SaveData();

 public slots:
  // Escape, the title bar and 取消退出 pass here: unsaved changes are offered
  // for saving first.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool CanClose();
  bool started_ = false;
};
