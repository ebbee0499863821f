#pragma once
// The customer picker 选择客户: tick customers, 确定 hands them to the caller.
#include <QDialog>

#include "masterdata/masterlist.h"

class QLineEdit;
class QTreeWidget;
class MasterListView;

class CustomerPickerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CustomerPickerDialog(QWidget *parent = nullptr);

  ListFilter ListCondition;
  bool Chosen = false;

  void LoadList();
  void Search();
  // The ticked customers, in list order.
  QVector<MasterRow> TickedRows() const;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QString SelectedLevelCode() const;
  bool shown_ = false;
  QLineEdit *keywordEdit_;
  QTreeWidget *categoryTree_;
  MasterListView *listView_;
};

// Opens the picker maximized; true with the ticked customers in *rows when
// the operator confirmed a non-empty list.
bool PickCustomers(QWidget *parent, QVector<MasterRow> *rows);
