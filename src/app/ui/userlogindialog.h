#pragma once
// The login window: at start-up (mode 1), to change the operator (mode 2)
// and to unlock the screen (mode 3, name fixed to the current operator).
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ClickLabel;

enum LoginModes { LoginAtStart = 1, LoginChangeOperator = 2, LoginUnlock = 3 };

class TForm_XT_UserLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_XT_UserLogin(int loginMode, QWidget *parent = nullptr);
  int LoginMode() const { return loginMode_; }

 public slots:
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;
  void reject() override;

 private:
  void FormShow();
  void finish(bool ok);

  int loginMode_;
  bool shownOnce_ = false;
  bool closingByButton_ = false;
  bool tokenMode_ = false;    // the password field holds the remembered login's filler
  QString rememberedName_;
  QLabel *Image1;
  QLabel *LB_Ver;
  QComboBox *BoxOp;
  QLineEdit *MaskEdit1;
  QCheckBox *CheckBox1;
  ClickLabel *Label4;
  ClickLabel *Label5;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};

// Shows the login window modally in the given mode and returns CurrentSession().loggedIn. Once
// the main window is shown it owns the window; before that it stands alone.
bool ShowLoginDialog(int mode, QWidget *owner);
