/*
 * Declares a fixed dialog with a read-only operator name field, three password fields, and save,
 * exit and clear-password buttons. It has slots that save or clear the password, plus show and
 * key-event overrides.
 */
#pragma once
// "更改登陆密码": the logged-in operator changes or clears the own password.
#include <QDialog>

class QLineEdit;
class QPushButton;

class ChangePasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ChangePasswordDialog(QWidget *parent = nullptr);

 public slots:
  void save();
  void clearPassword();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QLineEdit *operatorNameEdit = nullptr;  // read-only
  QLineEdit *oldPasswordEdit = nullptr;
  QLineEdit *newPasswordEdit = nullptr;
  QLineEdit *repeatPasswordEdit = nullptr;
  QPushButton *saveButton = nullptr;
  QPushButton *exitButton = nullptr;
  QPushButton *clearPasswordButton = nullptr;  // 重置密码为空
  bool shown_ = false;
};
