#pragma once
// The customer picker 选择客户: tick customers, 确定 hands them to the caller.
#include <QDialog>

#include "masterdata/masterlist.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class MasterListView;

class TForm_AA_Company_Select1 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AA_Company_Select1(QWidget *parent = nullptr);

  ListFilter ListCondition;
  bool Chosen = false;

  QPushButton *ToolButton1;  // 确定
  QPushButton *ToolButton2;  // 退出
  QLineEdit *Edit3;
  QPushButton *SpeedButton1;  // 查询
  QTreeWidget *TreeView1;
  MasterListView *ListView1;
  QAction *MenuItem1;  // 刷新
  QAction *N2;
  QAction *N3;
  QAction *N13;

  void LoadList();
  void Search();
  // The ticked customers, in list order.
  QVector<MasterRow> TickedRows() const;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QString SelectedLevelCode() const;
  bool shown_ = false;
};

// Opens the picker maximized; true with the ticked customers in *rows when
// the operator confirmed a non-empty list.
bool PickCustomers(QWidget *parent, QVector<MasterRow> *rows);
