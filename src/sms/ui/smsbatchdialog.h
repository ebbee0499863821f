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

class SmsBatchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SmsBatchDialog(QWidget *parent = nullptr);
  // The receipts to use (checked ones, or the selected one), set before showing.
  QList<qint64> SaleIds;

  void FormShow();
  // "发送短信": queues every listed message.
  void QueueAll();

  // Rereads what became of the queued batch.
  void RefreshProgress();
  // "取消发送": gives up what is not sent yet.
  void CancelRemaining();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QList<BatchSmsRow> rows_;
  QList<qint64> queued_;  // keys of the rows the last "发送短信" queued
  QTimer *progressTimer_ = nullptr;
  bool shown_ = false;

  QTreeWidget *messageList_ = nullptr;
  QLabel *statusLabel_ = nullptr;
  QPushButton *sendButton_ = nullptr;
  QPushButton *exportButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
  // What became of the queued batch: sent / failed / remaining, and a way to
  // give up what is not sent yet.
  QProgressBar *progressBar_ = nullptr;
  QLabel *progressLabel_ = nullptr;
  QPushButton *cancelButton_ = nullptr;
};
