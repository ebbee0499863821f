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
#include "core/helpaddresses.h"
#include "core/programexit.h"
#include "core/session.h"
#include "widgets/banner.h"
#include "app/ui/clicklabel.h"
#include "app/userlogin.h"
#include "data/messages.h"

TForm_XT_UserLogin::TForm_XT_UserLogin(int loginMode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), loginMode_(loginMode) {
  setObjectName(QStringLiteral("Form_XT_UserLogin"));
  setWindowTitle(QStringLiteral("系统登陆"));
  setFixedSize(534, 355);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 534, 190);
  Image1->setScaledContents(true);
  Image1->setPixmap(DrawBanner(QSize(534, 190)));

  LB_Ver = new QLabel(Image1);
  LB_Ver->setObjectName(QStringLiteral("LB_Ver"));
  LB_Ver->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
  LB_Ver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LB_Ver->setGeometry(284, 8, 240, 20);

  auto *Label1 = new QLabel(QStringLiteral("姓   名："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(120, 208, 70, 24);
  BoxOp = new QComboBox(this);
  BoxOp->setObjectName(QStringLiteral("BoxOp"));
  BoxOp->setEditable(true);
  BoxOp->setCompleter(nullptr);
  BoxOp->setInsertPolicy(QComboBox::NoInsert);
  BoxOp->setMaxVisibleItems(20);
  BoxOp->setGeometry(195, 206, 200, 26);

  auto *Label2 = new QLabel(QStringLiteral("密   码："), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(120, 246, 70, 24);
  MaskEdit1 = new QLineEdit(this);
  MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
  MaskEdit1->setEchoMode(QLineEdit::Password);
  MaskEdit1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; font-weight: bold; }"));
  MaskEdit1->setGeometry(195, 244, 200, 26);

  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(402, 248, 18, 18);
  Label4 = new ClickLabel(QStringLiteral("<<记住"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setStyleSheet(QStringLiteral("color: grey;"));
  Label4->setToolTip(QStringLiteral("记住登陆密码"));
  Label4->setGeometry(422, 246, 60, 24);

  BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(195, 286, 90, 30);
  BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(305, 286, 90, 30);
  // Enter is handled per control below, never by a default button.
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);

  // The maker's link is shown only when config.ini names a home page.
  const QUrl homePage = HelpAddressesFromConfig().homePage;
  Label5 = new ClickLabel(QStringLiteral("官方网站：") + homePage.toString(), this);
  Label5->setVisible(!homePage.isEmpty());
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setStyleSheet(QStringLiteral("color: grey; text-decoration: underline;"));
  Label5->setCursor(Qt::PointingHandCursor);
  Label5->setToolTip(QStringLiteral("点击打开官方网站"));
  Label5->setGeometry(12, 328, 400, 20);

  setTabOrder(BoxOp, MaskEdit1);
  setTabOrder(MaskEdit1, CheckBox1);
  setTabOrder(CheckBox1, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn2Click);
  connect(MaskEdit1, &QLineEdit::returnPressed, this, &TForm_XT_UserLogin::BitBtn1Click);
  connect(Label4, &ClickLabel::clicked, CheckBox1, &QCheckBox::toggle);
  connect(Label5, &ClickLabel::clicked, this,
          [homePage] { QDesktopServices::openUrl(homePage); });
  BoxOp->installEventFilter(this);
  BoxOp->lineEdit()->installEventFilter(this);
  MaskEdit1->installEventFilter(this);
  // The masked filler of a remembered login is not a password: any edit of
  // the field or another name drops it.
  connect(MaskEdit1, &QLineEdit::textEdited, this, [this] {
    if (tokenMode_) {
      tokenMode_ = false;
      MaskEdit1->clear();
    }
  });
  connect(BoxOp, &QComboBox::editTextChanged, this, [this](const QString &name) {
    if (tokenMode_ && name != rememberedName_) {
      tokenMode_ = false;
      MaskEdit1->clear();
    }
  });

  FormShow();
}

void TForm_XT_UserLogin::FormShow() {
  if (loginMode_ == LoginUnlock) {
    setWindowTitle(QStringLiteral("离开锁定"));
    BoxOp->addItem(CurrentSession().operatorName);
    BoxOp->setCurrentIndex(0);
    BoxOp->setEnabled(false);
    CheckBox1->hide();
    Label4->hide();
    LB_Ver->setText(QStringLiteral("V24.0(") + QString::fromUtf8(kEditionName) + QLatin1Char(')'));
    return;
  }
  LB_Ver->setText(QStringLiteral("V24.0(") + QString::fromUtf8(kEditionName) + QLatin1Char(')'));
  BoxOp->addItem(QString());
  BoxOp->addItems(LoginNames());
  const RememberedLogin remembered = ReadRememberedLogin();
  if (!remembered.name.isEmpty()) {
    rememberedName_ = remembered.name;
    BoxOp->setEditText(remembered.name);
    CheckBox1->setChecked(true);
    if (remembered.hasToken) {
      MaskEdit1->setText(QStringLiteral("**********"));
      tokenMode_ = true;
    }
  } else {
    BoxOp->setCurrentIndex(0);
  }
}

void TForm_XT_UserLogin::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  if (loginMode_ == LoginUnlock)
    MaskEdit1->setFocus();
  else if (tokenMode_)
    BitBtn1->setFocus();
  else if (CheckBox1->isChecked())
    MaskEdit1->setFocus();
  else
    BoxOp->setFocus();
}

bool TForm_XT_UserLogin::eventFilter(QObject *watched, QEvent *e) {
  if (watched == MaskEdit1 && tokenMode_ && e->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(e);
    // Typing replaces the filler; Enter (and Tab) still leave it standing.
    const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                        key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (typing) {
      tokenMode_ = false;
      MaskEdit1->clear();
    }
  }
  if ((watched == BoxOp || watched == BoxOp->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      MaskEdit1->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TForm_XT_UserLogin::BitBtn1Click() {
  const QString name = BoxOp->currentText();
  if (name.isEmpty()) {
    ShowHint(QStringLiteral("姓名不能为空，请重新选择！"));
    BoxOp->setFocus();
    return;
  }
  const bool byToken = tokenMode_ && name == rememberedName_;
  const QString what = loginMode_ == LoginUnlock ? QStringLiteral("解锁") : QStringLiteral("登陆");
  const LoginAttempt attempt =
      AttemptLogin(name, byToken ? QString() : MaskEdit1->text(), byToken, what, LoginThrottle::Shared());
  if (attempt.result == LoginAttempt::MustWait) {
    ShowHint(QStringLiteral("密码错误次数过多，请%1秒后再试！").arg((attempt.waitMs + 999) / 1000));
    MaskEdit1->setFocus();
    return;
  }
  if (attempt.result == LoginAttempt::Refused) {
    ShowHint(QStringLiteral("姓名或密码有误，请重新输入！"));
    if (BoxOp->isEnabled())
      BoxOp->setFocus();
    else
      MaskEdit1->setFocus();
    return;
  }
  ApplyLogin(attempt.staff);
  // A remembered login that stays remembered keeps its token.
  if (loginMode_ != LoginUnlock && !(byToken && CheckBox1->isChecked()))
    WriteRememberedLogin(CheckBox1->isChecked(), attempt.staff.name);
  finish(true);
}

void TForm_XT_UserLogin::BitBtn2Click() {
  if (loginMode_ == LoginUnlock) {
    if (!AskYesNo(QStringLiteral("是否确定退出？"))) return;
    EndProgram();
    finish(false);
    return;
  }
  finish(false);
}

void TForm_XT_UserLogin::finish(bool ok) {
  CurrentSession().loggedIn = ok;
  closingByButton_ = true;
  done(ok ? QDialog::Accepted : QDialog::Rejected);
  closingByButton_ = false;
}

void TForm_XT_UserLogin::closeEvent(QCloseEvent *e) {
  // Only the two buttons close the window; Alt+F4 and the close box don't.
  if (closingByButton_)
    QDialog::closeEvent(e);
  else
    e->ignore();
}

void TForm_XT_UserLogin::reject() {
  // Esc and the window's close command end up here; they are ignored.
  if (closingByButton_) QDialog::reject();
}

bool ShowLoginDialog(int mode, QWidget *owner) {
  TForm_XT_UserLogin dialog(mode, CurrentSession().mainShown ? owner : nullptr);
  dialog.exec();
  return CurrentSession().loggedIn;
}
