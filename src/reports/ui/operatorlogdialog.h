#pragma once
// "操作日志": the log lines of one receipt (bill id and log flag set by the
// caller), with export of the list.
#include <QDialog>

class QTreeWidget;
class QPushButton;

class OperatorLogDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OperatorLogDialog(QWidget *parent = nullptr);

  void SetBillId(qint64 billId) { billId_ = billId; }
  void SetLogFlag(int logFlag) { logFlag_ = logFlag; }
  // Loads the rows; run when the window is shown.
  void FormShow();

  static void Execute(QWidget *parent, qint64 billId, int logFlag);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void SortByColumn(int column);
  qint64 billId_ = 0;
  int logFlag_ = 1;
  bool shown_ = false;
  bool ascending_ = false;
  QTreeWidget *logList_ = nullptr;
  QPushButton *exportButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
};
