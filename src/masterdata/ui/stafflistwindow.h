#pragma once
// The staff list 员工目录 (a tab of the main window) and the staff dialog
// 员工资料. Only administrators add, change, delete or export staff.
#include "masterdata/staffstore.h"
#include "masterdata/ui/smalllisteditbase.h"
#include "widgets/listwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class SmallListSorter;

class StaffListWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit StaffListWindow(QWidget *parent = nullptr);

  SmallListSorter *Sorter;

  qint64 CurrentId = 0;
  int CurrentRow = 0;

  void Reload();
  void OpenEditor(bool changeMode);
  void DeleteSelected();
  void ExportList();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void RefreshPanels();
  bool loaded_ = false;
  QTreeWidget *listView_;
};

class StaffEditDialog : public SmallListEditBase {
  Q_OBJECT
 public:
  StaffEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr);

 protected:
  void LoadFrom(QTreeWidgetItem *row) override;
  bool IsChanged() const override;
  bool SaveRow(bool changeMode, QTreeWidgetItem *row) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  StaffRow Entered() const;
  StaffRow old_;
  QLineEdit *codeEdit_;      // 编号
  QLineEdit *nameEdit_;      // 姓名
  QLineEdit *nameCodeEdit_;  // 助记码
  QComboBox *typeBox_;       // 类型
  QCheckBox *loginFlagBox_;  // 登陆标志
};

// Writes a staff row into a list row (caption code; cells name, mnemonic
// code, type; hidden key and login flag).
void SetStaffListRow(QTreeWidgetItem *item, const StaffRow &row);
StaffRow StaffListRow(const QTreeWidgetItem *item);
