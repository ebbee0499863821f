#pragma once
// "短信参数设置": the SMS account, send type, message formats, short company
// name, signature and the gateway.
#include <QDialog>

#include "sms/smssettings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TForm_SM_Config : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SM_Config(QWidget *parent = nullptr);
  void FormShow();
  void BitBtn4Click();  // save
  bool Saved = false;

  QTabWidget *PageControl1 = nullptr;
  QGroupBox *GroupBox1 = nullptr;
  QComboBox *BoxSendType = nullptr;
  QComboBox *BoxDefaulttemplet = nullptr;
  QLineEdit *Edit3 = nullptr;
  QLineEdit *MaskEdit2 = nullptr;
  QGroupBox *GroupBox2 = nullptr;
  QTabWidget *PageControl2 = nullptr;
  QPlainTextEdit *Memo[6] = {};
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QGroupBox *RadioGroup1 = nullptr;
  QRadioButton *Gateway[2] = {};
  QPushButton *BitBtn4 = nullptr;
  QPushButton *BitBtn1 = nullptr;
  // Gateway addresses, one per gateway, and the connection test.
  QLineEdit *GatewayAddress[2] = {};
  QPushButton *TestConnection = nullptr;
  QLabel *TestResult = nullptr;
  void TestConnectionClick();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  SmsConfigRow row_;
  bool shown_ = false;
  bool loaded_ = false;
  // The addresses as typed, checked; false with a message and the focus on
  // the field in error.
  bool readAddresses(QString out[2]);
};
