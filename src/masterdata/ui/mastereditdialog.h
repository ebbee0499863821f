#pragma once
// The dialog shared by the room dialog (房间资料) and the customer dialog
// (客户资料): one field per data column with the category box after the
// mnemonic code, previous/next record, 保存新增 / 保存退出 / 取消退出 and the
// close check. It works on the list window's list directly: a save rewrites
// or appends the list row.
#include <QDialog>

#include "masterdata/masterrecord.h"

class QLabel;
class QPushButton;
class CategoryDropDown;
class MasterListView;

struct MasterFieldSetup {
  QString objectName;  // "Edit1" …
  QString label;       // 房号： …
  int maxLength = 50;
  bool combo = false;  // an editable combo box (单位) instead of an edit
};

class MasterEditDialog : public QDialog {
  Q_OBJECT
 public:
  // `fields` in kind.fields order; `codeHint` is the code field's hint.
  MasterEditDialog(const MasterKind &kind, const QString &objectName, const QString &title, const QSize &size,
                   const QList<MasterFieldSetup> &fields, const QString &codeHint, MasterListView *list,
                   QWidget *parent = nullptr);

  MasterRecordEdit State;
  MasterListView *List;
  qint64 DefaultTypeId = 0;
  QString DefaultTypeName;

  void SetChangeMode(bool change) { State.ChangeMode = change; }
  QString FieldText(int field) const;
  void SetFieldText(int field, const QString &text);
  QStringList FieldValues() const;
  qint64 TypeId() const;

  // Fills the fields from the list's selected row (change mode) or empties
  // them for a new record.
  void LoadFromList();
  // Saves as a new record (asNew) or in the current mode; shows the message
  // and focuses the field at fault when the save fails.
  bool SaveData(bool asNew);
  void PreviousRecord();
  void NextRecord();
  bool IsChanged() const;

 public slots:
  void reject() override;

 protected:
  QList<QWidget *> Fields;  // QLineEdit, or QComboBox for a combo field
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Field filling when the operator leaves field `field`.
  virtual void FieldLeft(int field) = 0;

 private:
  bool CanClose();
  void MoveFocusAfter(QWidget *widget);
  void Step(int delta);
  const MasterKind &kind_;
  bool started_ = false;
  bool closing_ = false;
  CategoryDropDown *categoryBox_ = nullptr;
  QPushButton *previousButton_ = nullptr;
  QPushButton *nextButton_ = nullptr;
  QPushButton *saveNewButton_ = nullptr;
  QPushButton *saveCloseButton_ = nullptr;
  QPushButton *cancelButton_ = nullptr;
};
