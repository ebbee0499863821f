/*
 * A dialog in which the logged-in operator changes their login password or resets it to empty. The
 * constructor builds the fields and fills the name from the current session. An event filter turns
 * Enter into a move to the next field. The first show centres the dialog and focuses the
 * old-password field. The save and clear slots pass the field texts to ChangeLoginPassword or
 * ClearLoginPassword, then turn each returned outcome into a hint and a refocus, or into closing
 * the dialog.
 */
#include "admin/ui/changepwddialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "admin/loginpassword.h"
#include "core/session.h"
#include "data/messages.h"

namespace {
// Makes a masked edit. The style sheet replaces the platform's own mask character with a fixed
// one.
QLineEdit *passwordEdit(const QString &name, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  return e;
}
}  // namespace

// The flags leave only a title and a close button, with no minimise or maximise, and ask for a
// non-resizable frame.
TForm_XT_UserChangePWD::TForm_XT_UserChangePWD(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_UserChangePWD"));
  setWindowTitle(QStringLiteral("更改登陆密码"));

  // This is a plain line edit made read-only and greyed. It only displays the session's operator
  // name, which is set at the end of the constructor.
  ComboBox1 = new QLineEdit(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setReadOnly(true);
  ComboBox1->setStyleSheet(QStringLiteral("QLineEdit { background: #e0e0e0; }"));
  MaskEdit1 = passwordEdit(QStringLiteral("MaskEdit1"), this);
  MaskEdit2 = passwordEdit(QStringLiteral("MaskEdit2"), this);
  MaskEdit3 = passwordEdit(QStringLiteral("MaskEdit3"), this);

  BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  SpeedButton1 = new QPushButton(QStringLiteral("重置密码为空"), this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setFlat(true);
  SpeedButton1->setAutoDefault(false);
  SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: blue; text-decoration: underline; }"));
  SpeedButton1->setCursor(Qt::PointingHandCursor);

  auto *grid = new QGridLayout(this);
  const QStringList labels = {QStringLiteral("姓名："), QStringLiteral("旧密码："), QStringLiteral("新密码："),
                              QStringLiteral("重复新密码：")};
  const QList<QLineEdit *> edits = {ComboBox1, MaskEdit1, MaskEdit2, MaskEdit3};
  // Labels and edits are paired by index, so both lists must stay the same length (four each). The
  // labels get the object names Label1 to Label4.
  for (int i = 0; i < edits.size(); ++i) {
    auto *label = new QLabel(labels[i], this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edits[i]->setMinimumWidth(180);
    grid->addWidget(label, i, 0);
    grid->addWidget(edits[i], i, 1);
    // Enter moves on instead of pressing a button.
    edits[i]->installEventFilter(this);
  }
  // Rows 0–3 hold the fields. The reset link sits under them in the right column, and the button
  // row spans both columns in row 5.
  grid->addWidget(SpeedButton1, 4, 1, Qt::AlignRight);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 5, 0, 1, 2);
  // The dialog's size follows the layout's size hint and cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // The Tab chain runs old password → new → repeat → save → exit.
  setTabOrder(MaskEdit1, MaskEdit2);
  setTabOrder(MaskEdit2, MaskEdit3);
  setTabOrder(MaskEdit3, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserChangePWD::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QPushButton::clicked, this, &TForm_XT_UserChangePWD::SpeedButton1Click);

  // ChangeLoginPassword and ClearLoginPassword receive this same session name, not this field's
  // text.
  ComboBox1->setText(CurrentSession().operatorName);
}

// shown_ makes the centring and the initial focus happen only on the first show, so a later
// re-show keeps the position. Example: an available area centred at (960,520) and a 300×200 dialog
// (rect centre (149,99)) moves the dialog to (811,421).
void TForm_XT_UserChangePWD::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  MaskEdit1->setFocus();
}

// Returning true consumes Enter, so the default button is not pressed while a field has focus.
// From the repeat field, focus lands on Save rather than saving at once. All other keys and
// objects go to the base filter.
bool TForm_XT_UserChangePWD::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == ComboBox1) {
        MaskEdit1->setFocus();
        return true;
      }
      if (watched == MaskEdit1) {
        MaskEdit2->setFocus();
        return true;
      }
      if (watched == MaskEdit2) {
        MaskEdit3->setFocus();
        return true;
      }
      if (watched == MaskEdit3) {
        BitBtn1->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// All checks (repeat match, length, old password) are made by ChangeLoginPassword. Each error puts
// focus back on the field to retype, and a plain failure leaves the dialog open. The switch has no
// default, so an outcome not listed here shows nothing.
void TForm_XT_UserChangePWD::BitBtn1Click() {
  switch (ChangeLoginPassword(CurrentSession().operatorName, MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text())) {
    case PasswordChange::RepeatDiffers:
      ShowHint(QStringLiteral("两次新密码不一致，请重新输入！"));
      MaskEdit2->setFocus();
      return;
    case PasswordChange::TooLong:
      ShowHint(QStringLiteral("新密码内容太长，请重新输入！"));
      MaskEdit2->setFocus();
      return;
    case PasswordChange::OldWrong:
      ShowHint(QStringLiteral("旧密码错误！"));
      MaskEdit1->setFocus();
      return;
    case PasswordChange::Failed:
      ShowHint(QStringLiteral("修改密码失败！"));
      return;
    case PasswordChange::Changed:
      ShowHint(QStringLiteral("修改密码成功！"));
      accept();
      return;
  }
}

// Runs only after a Yes answer. Only the old-password field is read and the new-password fields
// are ignored. A successful reset does not close the dialog. Any outcome other than OldWrong or
// Changed gets the generic failure hint.
void TForm_XT_UserChangePWD::SpeedButton1Click() {
  if (!AskYesNo(QStringLiteral("是否确定重置登陆密码为空？"))) return;
  // Removing the password needs the old one, like changing it.
  switch (ClearLoginPassword(CurrentSession().operatorName, MaskEdit1->text())) {
    case PasswordChange::OldWrong:
      ShowHint(QStringLiteral("旧密码错误！"));
      MaskEdit1->setFocus();
      return;
    case PasswordChange::Changed:
      ShowHint(QStringLiteral("重置密码成功！"));
      return;
    default:
      ShowHint(QStringLiteral("重置密码失败！"));
      return;
  }
}
