#pragma once
// "更改登陆密码": the logged-in operator changes or clears the own password.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm_XT_UserChangePWD : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_XT_UserChangePWD(QWidget *parent = nullptr);

  QLineEdit *ComboBox1 = nullptr;  // the operator's name, read-only
  QLineEdit *MaskEdit1 = nullptr;  // old password
  QLineEdit *MaskEdit2 = nullptr;  // new password
  QLineEdit *MaskEdit3 = nullptr;  // new password again
  QPushButton *BitBtn1 = nullptr;  // 保存
  QPushButton *BitBtn2 = nullptr;  // 退出
  QPushButton *SpeedButton1 = nullptr;  // 重置密码为空

 public slots:
  void BitBtn1Click();
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool shown_ = false;
};
