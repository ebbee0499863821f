#pragma once
// The receipt query "单据查询": today's, this month's or all receipts,
// narrowed by a quick search or the advanced query, with the selected
// receipt's lines below. From the list the operator prints, copies,
// modifies and deletes receipts, sends SMS, reads a receipt's log, prints
// blank forms, exports the list and configures its columns.
#include "core/queryhooks.h"
#include "data/gridconfig.h"
#include "reports/querycondition.h"
#include "widgets/listwindow.h"

class CheckableListView;
class QComboBox;
class QLineEdit;
class QMenu;
class QStandardItemModel;
class QTableView;
class ReceiptListModel;

class ReceiptQueryWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ReceiptQueryWindow(QWidget *parent = nullptr);

  // Today's receipts, the first search field, focus on the search text.
  void FormShow();
  // Runs the current condition again.
  void LoadList();
  void SetCondition(const SqlCondition &condition);
  const SqlCondition &Condition() const { return condition_; }

  qint64 CurrentId() const { return currentId_; }
  int CopyBillType() const { return copyBillType_; }
  int CurrentRow() const { return currentRow_; }
  int TickCount() const;
  ReceiptListModel *ListModel() const { return model_; }
  QStandardItemModel *LineModel() const { return lineModel_; }

  // Commands of the buttons and the pop-up menu.
  // "查询": the quick search of the chosen field.
  void Search();
  // "高级查询": the condition of the advanced query dialog.
  void AdvancedSearch();
  void PrintWithStyle(int styleId);
  void CopyReceipt();
  void ModifyReceipt();
  void DeleteReceipts();
  void ShowReceiptLog();
  void ExportList();
  void ConfigureColumns();
  void SendSingleSms();
  void SendBatchSms();
  void PrintBlankForms();
  // Header click: sorts by the column, flipping the direction every time.
  void SortByColumn(int column);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void BuildColumns();
  void SelectRow(int row);
  void OnCurrentRowChanged(int row);
  void LoadLines();
  void UpdatePanels();
  void RangeChanged();
  void SearchFieldChanged();
  // "打印": offers the print styles under the button.
  void ShowPrintStyles();
  // The ticked rows, or the selected one when none is ticked.
  QList<int> RowsToHandle() const;
  QList<ReceiptRef> Refs(const QList<int> &rows) const;
  QueryRange Range() const;

  ReceiptListModel *model_ = nullptr;
  QStandardItemModel *lineModel_ = nullptr;
  QList<AppliedColumn> lineColumns_;
  SqlCondition condition_;
  qint64 currentId_ = 0;
  int copyBillType_ = 0;  // billtype of the selected receipt
  int currentRow_ = 0;
  bool shown_ = false;
  int sortColumn_ = -1;
  bool sortAsText_ = true;
  bool sortFlip_ = false;

  QComboBox *rangeBox_ = nullptr;
  QComboBox *searchFieldBox_ = nullptr;
  QLineEdit *searchEdit_ = nullptr;
  CheckableListView *receiptList_ = nullptr;
  QTableView *lineList_ = nullptr;   // lines of the current receipt
  QMenu *listMenu_ = nullptr;        // pop-up of the list and of "其它操作"
  QMenu *printStyleMenu_ = nullptr;  // built by "打印"
};
