#include "app/ui/userlogindialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "app/loginthrottle.h"
#include "app/ui/clicklabel.h"
#include "app/userlogin.h"
#include "core/helpaddresses.h"
#include "core/programexit.h"
#include "core/session.h"
#include "data/database.h"
#include "data/dbtargetcheck.h"
#include "data/messages.h"
#include "widgets/banner.h"

// Builds the fixed-size login window, fills it for its mode, and turns the operator's input into a
// login through AttemptLogin and ApplyLogin. A remembered login shows a masked filler in the
// password field while tokenMode_ is set. Editing the field, typing a key or choosing another name
// clears the filler, and the typed password is checked instead. The window closes only through
// finish(), which stores the result in CurrentSession().loggedIn for ShowLoginDialog to return.
// closeEvent and reject refuse every other way out.
UserLoginDialog::UserLoginDialog(int loginMode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), loginMode_(loginMode) {
  setObjectName(QStringLiteral("Form_XT_UserLogin"));
  setWindowTitle(QStringLiteral("系统登陆"));
  setFixedSize(534, 355);

  bannerImage = new QLabel(this);
  bannerImage->setObjectName(QStringLiteral("Image1"));
  bannerImage->setGeometry(0, 0, 534, 190);
  bannerImage->setScaledContents(true);
  bannerImage->setPixmap(DrawBanner(QSize(534, 190)));

  versionLabel = new QLabel(bannerImage);
  versionLabel->setObjectName(QStringLiteral("LB_Ver"));
  versionLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
  versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  versionLabel->setGeometry(284, 8, 240, 20);

  // Which store this desk works on, so that a desk pointed at the wrong one
  // is noticed before anyone logs in.
  storeLabel = new QLabel(bannerImage);
  storeLabel->setObjectName(QStringLiteral("storeLabel"));
  storeLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  storeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  storeLabel->setGeometry(12, 164, 512, 20);
  // The label shows the store described from the database's target and file path. The tooltip
  // gives the server's description for a server, otherwise the full data file path.
  storeLabel->setText(QStringLiteral("数据：") + DescribeStore(TheDatabase().Target(), TheDatabase().FilePath()));
  storeLabel->setToolTip(TheDatabase().Target().isServer() ? TheDatabase().Target().describe()
                                                           : TheDatabase().FilePath());

  auto *nameCaption = new QLabel(QStringLiteral("姓   名："), this);
  nameCaption->setObjectName(QStringLiteral("Label1"));
  nameCaption->setGeometry(120, 208, 70, 24);
  operatorBox = new QComboBox(this);
  operatorBox->setObjectName(QStringLiteral("BoxOp"));
  operatorBox->setEditable(true);
  // No completer and NoInsert: typed names are neither completed nor added to the list, so the
  // list stays exactly what LoginNames returned.
  operatorBox->setCompleter(nullptr);
  operatorBox->setInsertPolicy(QComboBox::NoInsert);
  operatorBox->setMaxVisibleItems(20);
  operatorBox->setGeometry(195, 206, 200, 26);

  auto *passwordCaption = new QLabel(QStringLiteral("密   码："), this);
  passwordCaption->setObjectName(QStringLiteral("Label2"));
  passwordCaption->setGeometry(120, 246, 70, 24);
  passwordEdit = new QLineEdit(this);
  passwordEdit->setObjectName(QStringLiteral("MaskEdit1"));
  passwordEdit->setEchoMode(QLineEdit::Password);
  // Character code 42 is the asterisk, so the masked text shows as bold asterisks.
  passwordEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; font-weight: bold; }"));
  passwordEdit->setGeometry(195, 244, 200, 26);

  rememberBox = new QCheckBox(this);
  rememberBox->setObjectName(QStringLiteral("CheckBox1"));
  rememberBox->setGeometry(402, 248, 18, 18);
  rememberLabel = new ClickLabel(QStringLiteral("<<记住"), this);
  rememberLabel->setObjectName(QStringLiteral("Label4"));
  rememberLabel->setStyleSheet(QStringLiteral("color: grey;"));
  rememberLabel->setToolTip(QStringLiteral("记住登陆密码"));
  rememberLabel->setGeometry(422, 246, 60, 24);

  okButton = new QPushButton(QStringLiteral("确定(&O)"), this);
  okButton->setObjectName(QStringLiteral("BitBtn1"));
  okButton->setGeometry(195, 286, 90, 30);
  cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancelButton->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton->setGeometry(305, 286, 90, 30);
  // Enter is handled per control below, never by a default button.
  okButton->setAutoDefault(false);
  cancelButton->setAutoDefault(false);

  // The maker's link is shown only when config.ini names a home page.
  const QUrl homePage = HelpAddressesFromConfig().homePage;
  websiteLabel = new ClickLabel(QStringLiteral("官方网站：") + homePage.toString(), this);
  // The label is built even without a home page; it is only hidden then.
  websiteLabel->setVisible(!homePage.isEmpty());
  websiteLabel->setObjectName(QStringLiteral("Label5"));
  websiteLabel->setStyleSheet(QStringLiteral("color: grey; text-decoration: underline;"));
  websiteLabel->setCursor(Qt::PointingHandCursor);
  websiteLabel->setToolTip(QStringLiteral("点击打开官方网站"));
  websiteLabel->setGeometry(12, 328, 400, 20);

  setTabOrder(operatorBox, passwordEdit);
  setTabOrder(passwordEdit, rememberBox);
  setTabOrder(rememberBox, okButton);
  setTabOrder(okButton, cancelButton);

  connect(okButton, &QPushButton::clicked, this, &UserLoginDialog::logIn);
  connect(cancelButton, &QPushButton::clicked, this, &UserLoginDialog::cancel);
  connect(passwordEdit, &QLineEdit::returnPressed, this, &UserLoginDialog::logIn);
  // Clicking the caption next to the small checkbox toggles the checkbox, giving it a larger
  // target.
  connect(rememberLabel, &ClickLabel::clicked, rememberBox, &QCheckBox::toggle);
  connect(websiteLabel, &ClickLabel::clicked, this, [homePage] { QDesktopServices::openUrl(homePage); });
  // The editable combo box's key presses reach its inner line edit, so both are filtered. The
  // password field is filtered so that typing can clear the filler.
  operatorBox->installEventFilter(this);
  operatorBox->lineEdit()->installEventFilter(this);
  passwordEdit->installEventFilter(this);
  // The masked filler of a remembered login is not a password: any edit of
  // the field or another name drops it.
  connect(passwordEdit, &QLineEdit::textEdited, this, [this] {
    if (tokenMode_) {
      tokenMode_ = false;
      passwordEdit->clear();
    }
  });
  // This handler also runs when fillForMode calls setEditText. It does nothing then, because
  // tokenMode_ is still false at that point.
  connect(operatorBox, &QComboBox::editTextChanged, this, [this](const QString &name) {
    if (tokenMode_ && name != rememberedName_) {
      tokenMode_ = false;
      passwordEdit->clear();
    }
  });

  // Runs after the handlers are connected, so their tokenMode_ checks see the state fillForMode
  // leaves behind.
  fillForMode();
}

void UserLoginDialog::fillForMode() {
  // Unlock shows only the current operator, in a disabled box, and hides the remember option. Only
  // the password can be entered.
  if (loginMode_ == LoginUnlock) {
    setWindowTitle(QStringLiteral("离开锁定"));
    operatorBox->addItem(CurrentSession().operatorName);
    operatorBox->setCurrentIndex(0);
    operatorBox->setEnabled(false);
    rememberBox->hide();
    rememberLabel->hide();
    versionLabel->setText(QStringLiteral("V24.0(") + QString::fromUtf8(kEditionName) + QLatin1Char(')'));
    return;
  }
  versionLabel->setText(QStringLiteral("V24.0(") + QString::fromUtf8(kEditionName) + QLatin1Char(')'));
  // An empty first entry lets the box start with no name. logIn refuses an empty name.
  operatorBox->addItem(QString());
  operatorBox->addItems(LoginNames());
  const RememberedLogin remembered = ReadRememberedLogin();
  if (!remembered.name.isEmpty()) {
    rememberedName_ = remembered.name;
    // The name is set before tokenMode_ becomes true, so the editTextChanged handler doesn't clear
    // the filler just being put in place.
    operatorBox->setEditText(remembered.name);
    rememberBox->setChecked(true);
    if (remembered.hasToken) {
      // setText does not emit textEdited, so putting in the filler doesn't trigger the handler
      // that drops it.
      passwordEdit->setText(QStringLiteral("**********"));
      tokenMode_ = true;
    }
  } else {
    // With nothing remembered, the blank first entry is selected.
    operatorBox->setCurrentIndex(0);
  }
}

void UserLoginDialog::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Centring and first focus happen only on the first show. Later shows keep the window where it
  // was.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (QScreen *screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  // Focus goes to the first field still needing input. Unlock needs only the password, and a valid
  // token needs nothing, so OK gets focus. A remembered name without a token needs the password;
  // otherwise the name comes first.
  if (loginMode_ == LoginUnlock)
    passwordEdit->setFocus();
  else if (tokenMode_)
    okButton->setFocus();
  else if (rememberBox->isChecked())
    passwordEdit->setFocus();
  else
    operatorBox->setFocus();
}

bool UserLoginDialog::eventFilter(QObject *watched, QEvent *e) {
  // The key press is not swallowed. After the field is cleared, the typed character goes into the
  // now empty field.
  if (watched == passwordEdit && tokenMode_ && e->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(e);
    // Typing replaces the filler; Enter (and Tab) still leave it standing.
    const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) || key->key() == Qt::Key_Backspace ||
                        key->key() == Qt::Key_Delete;
    if (typing) {
      tokenMode_ = false;
      passwordEdit->clear();
    }
  }
  // Enter in the name box moves to the password field and is consumed, so it never reaches the
  // dialog as a default-button press.
  if ((watched == operatorBox || watched == operatorBox->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      passwordEdit->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void UserLoginDialog::logIn() {
  // For the editable box this is the edit text, so a typed name not in the list is checked too.
  const QString name = operatorBox->currentText();
  if (name.isEmpty()) {
    ShowHint(QStringLiteral("姓名不能为空，请重新选择！"));
    operatorBox->setFocus();
    return;
  }
  // The token is used only while the filler stands and the name is still the remembered one. In
  // that case an empty password is passed and the token is checked instead.
  const bool byToken = tokenMode_ && name == rememberedName_;
  const QString what = loginMode_ == LoginUnlock ? QStringLiteral("解锁") : QStringLiteral("登陆");
  const LoginAttempt attempt =
      AttemptLogin(name, byToken ? QString() : passwordEdit->text(), byToken, what, LoginThrottle::Shared());
  if (attempt.result == LoginAttempt::MustWait) {
    // The wait is rounded up to whole seconds. For example, waitMs 1500 gives (1500+999)/1000 = 2,
    // and waitMs 1 gives 1.
    ShowHint(QStringLiteral("密码错误次数过多，请%1秒后再试！").arg((attempt.waitMs + 999) / 1000));
    passwordEdit->setFocus();
    return;
  }
  if (attempt.result == LoginAttempt::Refused) {
    ShowHint(QStringLiteral("姓名或密码有误，请重新输入！"));
    // In unlock mode the name box is disabled, so focus goes to the password instead.
    if (operatorBox->isEnabled())
      operatorBox->setFocus();
    else
      passwordEdit->setFocus();
    return;
  }
  ApplyLogin(attempt.staff);
  // A remembered login that stays remembered keeps its token.
  if (loginMode_ != LoginUnlock && !(byToken && rememberBox->isChecked()))
    WriteRememberedLogin(rememberBox->isChecked(), attempt.staff.name);
  finish(true);
}

void UserLoginDialog::cancel() {
  // Cancelling an unlock asks first. A "yes" ends the program and closes the window as not logged
  // in; a "no" keeps the window open.
  if (loginMode_ == LoginUnlock) {
    if (!AskYesNo(QStringLiteral("是否确定退出？"))) return;
    EndProgram();
    finish(false);
    return;
  }
  finish(false);
}

void UserLoginDialog::finish(bool ok) {
  // loggedIn is set before done() so ShowLoginDialog reads this result. closingByButton_ is raised
  // only while done() runs, letting closeEvent and reject pass this close through.
  CurrentSession().loggedIn = ok;
  closingByButton_ = true;
  done(ok ? QDialog::Accepted : QDialog::Rejected);
  closingByButton_ = false;
}

void UserLoginDialog::closeEvent(QCloseEvent *e) {
  // Only the two buttons close the window; Alt+F4 and the close box don't.
  if (closingByButton_)
    QDialog::closeEvent(e);
  else
    e->ignore();
}

void UserLoginDialog::reject() {
  // Esc and the window's close command end up here; they are ignored.
  if (closingByButton_) QDialog::reject();
}

bool ShowLoginDialog(int mode, QWidget *owner) {
  // Before the main window is shown the dialog has no parent. After that it belongs to the given
  // owner.
  UserLoginDialog dialog(mode, CurrentSession().mainShown ? owner : nullptr);
  dialog.exec();
  // The return value is whatever finish() last stored in the session.
  return CurrentSession().loggedIn;
}
