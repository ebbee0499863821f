#pragma once
// "发送短信": queues one message for each recipient line, optionally for a
// receipt (the receipt query's single-SMS command).
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm_SM_Send1 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SM_Send1(QWidget *parent = nullptr);
  // Set before showing.
  bool ReceiptAttached = false;
  qint64 SaleId = 0;
  QString BillCode;

  void FormShow();
  void BitBtn4Click();  // send

  QGroupBox *GroupBox1 = nullptr;
  QPlainTextEdit *RichEdit1 = nullptr;
  QPushButton *SpeedButton1 = nullptr;
  QPushButton *SpeedButton4 = nullptr;
  QPushButton *SpeedButton2 = nullptr;
  QGroupBox *GroupBox2 = nullptr;
  QLabel *LB_CharCnt = nullptr;
  QPlainTextEdit *RichEdit2 = nullptr;
  QPushButton *SpeedButton3 = nullptr;
  QComboBox *BoxDefaulttemplet = nullptr;
  QComboBox *BoxPhrase = nullptr;
  QPushButton *BitBtn4 = nullptr;
  QPushButton *BitBtn1 = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void ImportText();
  void ImportCustomers();
  bool shown_ = false;
};
