#pragma once
// "发送短信": queues one message for each recipient line, optionally for a
// receipt (the receipt query's single-SMS command).
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class SmsSendDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SmsSendDialog(QWidget *parent = nullptr);
  // Set before showing.
  bool ReceiptAttached = false;
  qint64 SaleId = 0;
  QString BillCode;

  void FormShow();
  // "发送(&S)": queues one message per recipient line.
  void Send();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void ImportText();
  void ImportCustomers();
  bool shown_ = false;

  QGroupBox *recipientsBox_ = nullptr;
  QPlainTextEdit *recipientsEdit_ = nullptr;
  QPushButton *importCustomersButton_ = nullptr;
  QPushButton *importTextButton_ = nullptr;
  QPushButton *clearRecipientsButton_ = nullptr;
  QGroupBox *contentBox_ = nullptr;
  QLabel *charCountLabel_ = nullptr;
  QPlainTextEdit *contentEdit_ = nullptr;
  QPushButton *clearContentButton_ = nullptr;
  QComboBox *templateBox_ = nullptr;
  QComboBox *phraseBox_ = nullptr;
  QPushButton *sendButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
};
