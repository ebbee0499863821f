#pragma once
// The list window shared by the room list (房间目录) and the customer list
// (客户目录): category tree, search bar, the list with its status panels and
// context menu, and the batch delete and batch category update. The
// subclasses give the dialog.
#include "masterdata/masterlist.h"
#include "widgets/listwindow.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class MasterListView;

struct MasterListSetup {
  QString objectName;       // "TForm_AA_Goods"
  QString title;            // 房间目录
  QString typeCaption;      // caption of the category window in choose mode
  QString treeRefreshName;  // object name of the tree's 刷新类别 command
  QString copyCaption;      // "复制商品", empty: no copy command
  QString updateName;       // "N1"
  QString updateCaption;    // 更新商品类别
  int tickPanelWidth = 105;
};

class MasterListWindow : public ListWindow {
  Q_OBJECT
 public:
  MasterListWindow(const MasterKind &kind, const MasterListSetup &setup, QWidget *parent = nullptr);

  const MasterKind &Kind() const { return kind_; }

  ListFilter ListCondition;
  int CurrentRow = 0;
  qint64 CurrentId = 0;
  int TickCount() const;

  void LoadList();
  void Search();
  // The level code of the selected category, "" for the root or none.
  QString SelectedLevelCode() const;
  void AddRecord();
  // Opens the dialog on the selected row (a copy stores through 保存新增).
  void EditRecord();
  void DeleteBatch();
  // Sets the category of the ticked rows (or the selected one); 0: none.
  void UpdateCategoryBatch(qint64 typeId);
  void ChooseCategoryAndUpdate();

 protected:
  // Opens the subclass's dialog: `change` on the selected row, else a new
  // record in the default category.
  virtual void OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) = 0;
  MasterListView *List() const { return listView_; }
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void RefreshPanels();
  void CategoryClicked();
  void SearchFieldChanged();
  // The rows a batch works on, last to first or first to last: the ticked
  // rows, or the selected row when none is ticked.
  QList<int> ConcernedRows(bool lastFirst) const;

  const MasterKind &kind_;
  MasterListSetup setup_;
  bool shown_ = false;
  QComboBox *searchFieldBox_;
  QLineEdit *searchEdit_;
  QTreeWidget *categoryTree_;
  MasterListView *listView_;
};
