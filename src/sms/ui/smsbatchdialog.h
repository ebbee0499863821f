#pragma once
// "批量发送短信": one message per chosen receipt, reviewed in a list and
// queued together.
#include <QDialog>
#include <QList>

#include "sms/smsrecords.h"

class QLabel;
class QProgressBar;
class QTimer;
class QPushButton;
class QTreeWidget;

class TForm_SM_Send2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SM_Send2(QWidget *parent = nullptr);
  // The receipts to use (checked ones, or the selected one), set before showing.
  QList<qint64> SaleIds;

  void FormShow();
  void SendClick();

  QTreeWidget *ListView1 = nullptr;
  QLabel *StatusBar1 = nullptr;
  QPushButton *SpBtSend = nullptr;
  QPushButton *SpBtExport = nullptr;
  QPushButton *SpBtClose = nullptr;
  // What became of the queued batch: sent / failed / remaining, and a way to
  // give up what is not sent yet.
  QProgressBar *SendProgress = nullptr;
  QLabel *SendProgressText = nullptr;
  QPushButton *CancelSending = nullptr;
  void RefreshProgress();
  void CancelClick();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QList<BatchSmsRow> rows_;
  QList<qint64> queued_;  // keys of the rows the last "发送短信" queued
  QTimer *progressTimer_ = nullptr;
  bool shown_ = false;
};
