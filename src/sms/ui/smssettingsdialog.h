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

class SmsSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SmsSettingsDialog(QWidget *parent = nullptr);
  void FormShow();
  // "保存(&S)": checks the gateway addresses and stores the settings.
  void Save();
  // "测试连接": asks the chosen gateway for the balance with the typed account.
  void TestConnection();
  bool Saved = false;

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

  QTabWidget *pages_ = nullptr;
  QGroupBox *accountBox_ = nullptr;
  QComboBox *sendTypeBox_ = nullptr;
  QComboBox *defaultTemplateBox_ = nullptr;
  QLineEdit *userEdit_ = nullptr;
  QLineEdit *passwordEdit_ = nullptr;
  QGroupBox *templateBox_ = nullptr;
  QTabWidget *templateTabs_ = nullptr;
  QPlainTextEdit *templateEdits_[6] = {};
  QLineEdit *companyNameEdit_ = nullptr;
  QLineEdit *signatureEdit_ = nullptr;
  QGroupBox *gatewayGroup_ = nullptr;
  QRadioButton *gatewayButtons_[2] = {};
  QPushButton *saveButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
  // Gateway addresses, one per gateway, and the connection test.
  QLineEdit *gatewayAddressEdits_[2] = {};
  QPushButton *testButton_ = nullptr;
  QLabel *testResult_ = nullptr;
};
