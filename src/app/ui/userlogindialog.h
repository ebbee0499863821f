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

class UserLoginDialog : public QDialog {
  Q_OBJECT
 public:
  explicit UserLoginDialog(int loginMode, QWidget *parent = nullptr);
  int LoginMode() const { return loginMode_; }

 public slots:
  void logIn();
  void cancel();

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;
  void reject() override;

 private:
  void fillForMode();
  void finish(bool ok);

  int loginMode_;
  bool shownOnce_ = false;
  bool closingByButton_ = false;
  bool tokenMode_ = false;  // the password field holds the remembered login's filler
  QString rememberedName_;
  QLabel *bannerImage;
  QLabel *versionLabel;
  QLabel *storeLabel;  // the store in use: the data file or the server
  QComboBox *operatorBox;
  QLineEdit *passwordEdit;
  QCheckBox *rememberBox;
  ClickLabel *rememberLabel;
  ClickLabel *websiteLabel;
  QPushButton *okButton;
  QPushButton *cancelButton;
};

// Shows the login window modally in the given mode and returns CurrentSession().loggedIn. Once
// the main window is shown it owns the window; before that it stands alone.
bool ShowLoginDialog(int mode, QWidget *owner);
