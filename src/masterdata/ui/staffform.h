#pragma once
// The staff list 员工目录 (a tab of the main window) and the staff dialog
// 员工资料. Only administrators add, change, delete or export staff.
#include <QWidget>

#include "masterdata/staffstore.h"
#include "masterdata/ui/smalllisteditbase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class SmallListSorter;

class TForm_AA_Staff : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_AA_Staff(QWidget *parent = nullptr);

  QToolButton *SpBtAdd;
  QToolButton *SpBtEdit;
  QToolButton *SpBtDelete;
  QToolButton *SpBtClose;
  QTreeWidget *ListView1;
  QStatusBar *StatusBar1;
  QLabel *Panel0;  // 总记录：
  QLabel *Panel1;  // 当前行：
  QMenu *PopupMenu1;
  QAction *N6;  // 刷新
  QAction *N8;  // 导出Excel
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
};

class TForm_AA_Staff_Edit1 : public SmallListEditBase {
  Q_OBJECT
 public:
  TForm_AA_Staff_Edit1(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr);

  QLabel *Label4;
  QLineEdit *Edit1;  // 编号
  QLabel *Label3;
  QLineEdit *Edit5;  // 姓名
  QLabel *Label5;
  QLineEdit *Edit2;  // 助记码
  QLabel *Label6;
  QComboBox *ComboBox1;  // 类型
  QCheckBox *CheckBox1;  // 登陆标志

 protected:
  void LoadFrom(QTreeWidgetItem *row) override;
  bool IsChanged() const override;
  bool SaveRow(bool changeMode, QTreeWidgetItem *row) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  StaffRow Entered() const;
  StaffRow old_;
};

// Writes a staff row into a list row (caption code; cells name, mnemonic
// code, type; hidden key and login flag).
void SetStaffListRow(QTreeWidgetItem *item, const StaffRow &row);
StaffRow StaffListRow(const QTreeWidgetItem *item);
