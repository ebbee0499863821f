#pragma once
// The category dialog (分类资料): a new sibling, a new child, or a change of
// a category's name and code.
#include <QDialog>

#include "masterdata/categoryedit.h"

class QLineEdit;
class QPushButton;

class CategoryEditDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CategoryEditDialog(QWidget *parent = nullptr);

  // EditMode, NodeId, ParentId, TableName, KeyField are set by the opener
  // (and, for a change, SetFields); Saved tells it to reload.
  CategoryEdit State;

  // The name and code a change starts from.
  void SetFields(const QString &name, const QString &code);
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
  QLineEdit *nameEdit_ = nullptr;
  QLineEdit *codeEdit_ = nullptr;
  QPushButton *saveNewButton_ = nullptr;
  QPushButton *saveCloseButton_ = nullptr;
  QPushButton *cancelButton_ = nullptr;
};
