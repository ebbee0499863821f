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

class StaffListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StaffListWindow(QWidget *parent = nullptr);

  QToolButton *addButton;
  QToolButton *editButton;
  QToolButton *deleteButton;
  QTreeWidget *listView;
  QLabel *totalPanel;       // 总记录：
  QLabel *currentRowPanel;  // 当前行：
  QAction *refreshAction;   // 刷新
  QAction *exportAction;    // 导出Excel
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
  QToolButton *closeButton_;
  QStatusBar *statusBar_;
  QMenu *contextMenu_;
};

class StaffEditDialog : public SmallListEditBase {
  Q_OBJECT
 public:
  StaffEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr);

  QLineEdit *codeEdit;      // 编号
  QLineEdit *nameEdit;      // 姓名
  QLineEdit *nameCodeEdit;  // 助记码
  QComboBox *typeBox;       // 类型
  QCheckBox *loginFlagBox;  // 登陆标志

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
