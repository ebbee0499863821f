/*
 * Lets the logged-in operator change or clear their own login password. The name field only shows
 * the session's operator; save and clearPassword pass CurrentSession().operatorName, not the
 * field, to ChangeLoginPassword or ClearLoginPassword and turn each result into a hint and a focus
 * move. An event filter on the four edits makes Enter step down the fields, and the first show
 * centres the dialog and focuses the old password.
 */
#include "admin/ui/changepassworddialog.h"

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
// A masked edit for one password; the caller places it in the grid.
QLineEdit *passwordEdit(const QString &name, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  return e;
}
}  // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_UserChangePWD"));
  setWindowTitle(QStringLiteral("更改登陆密码"));

  // Read-only and grey: the operator can't be changed here.
  operatorNameEdit = new QLineEdit(this);
  operatorNameEdit->setObjectName(QStringLiteral("ComboBox1"));
  operatorNameEdit->setReadOnly(true);
  operatorNameEdit->setStyleSheet(QStringLiteral("QLineEdit { background: #e0e0e0; }"));
  oldPasswordEdit = passwordEdit(QStringLiteral("MaskEdit1"), this);
  newPasswordEdit = passwordEdit(QStringLiteral("MaskEdit2"), this);
  repeatPasswordEdit = passwordEdit(QStringLiteral("MaskEdit3"), this);

  saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
  saveButton->setObjectName(QStringLiteral("BitBtn1"));
  exitButton = new QPushButton(QStringLiteral("退出(&C)"), this);
  exitButton->setObjectName(QStringLiteral("BitBtn2"));
  clearPasswordButton = new QPushButton(QStringLiteral("重置密码为空"), this);
  clearPasswordButton->setObjectName(QStringLiteral("SpeedButton1"));
  clearPasswordButton->setFlat(true);
  // Not auto-default, so this button never becomes the default when focused and Enter does not
  // clear the password.
  clearPasswordButton->setAutoDefault(false);
  clearPasswordButton->setStyleSheet(QStringLiteral("QPushButton { color: blue; text-decoration: underline; }"));
  clearPasswordButton->setCursor(Qt::PointingHandCursor);

  auto *grid = new QGridLayout(this);
  const QStringList labels = {QStringLiteral("姓名："), QStringLiteral("旧密码："), QStringLiteral("新密码："),
                              QStringLiteral("重复新密码：")};
  const QList<QLineEdit *> edits = {operatorNameEdit, oldPasswordEdit, newPasswordEdit, repeatPasswordEdit};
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
  grid->addWidget(clearPasswordButton, 4, 1, Qt::AlignRight);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(exitButton);
  grid->addLayout(buttons, 5, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // The chain starts at the old password and ends at the exit button; the name field is not linked
  // into it.
  setTabOrder(oldPasswordEdit, newPasswordEdit);
  setTabOrder(newPasswordEdit, repeatPasswordEdit);
  setTabOrder(repeatPasswordEdit, saveButton);
  setTabOrder(saveButton, exitButton);

  connect(saveButton, &QPushButton::clicked, this, &ChangePasswordDialog::save);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(clearPasswordButton, &QPushButton::clicked, this, &ChangePasswordDialog::clearPassword);

  operatorNameEdit->setText(CurrentSession().operatorName);
}

void ChangePasswordDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Centring and focusing happen only on the first show; later shows keep the dialog where it was.
  if (shown_) return;
  shown_ = true;
  // Centres on the primary screen's free area; with no screen the dialog stays where the window
  // system placed it.
  if (QScreen *screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  oldPasswordEdit->setFocus();
}

bool ChangePasswordDialog::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == operatorNameEdit) {
        oldPasswordEdit->setFocus();
        // Consuming the key stops the dialog from pressing its default button.
        return true;
      }
      if (watched == oldPasswordEdit) {
        newPasswordEdit->setFocus();
        return true;
      }
      if (watched == newPasswordEdit) {
        repeatPasswordEdit->setFocus();
        return true;
      }
      if (watched == repeatPasswordEdit) {
        saveButton->setFocus();
        // Enter on the repeat field only focuses Save, so nothing is saved until Save itself is
        // pressed.
        return true;
      }
    }
  }
  // Other keys and other watched objects go on to normal handling.
  return QDialog::eventFilter(watched, event);
}

void ChangePasswordDialog::save() {
  switch (ChangeLoginPassword(CurrentSession().operatorName, oldPasswordEdit->text(), newPasswordEdit->text(),
                              repeatPasswordEdit->text())) {
    case PasswordChange::RepeatDiffers:
      ShowHint(QStringLiteral("两次新密码不一致，请重新输入！"));
      newPasswordEdit->setFocus();
      return;
    case PasswordChange::TooLong:
      ShowHint(QStringLiteral("新密码内容太长，请重新输入！"));
      newPasswordEdit->setFocus();
      return;
    case PasswordChange::OldWrong:
      ShowHint(QStringLiteral("旧密码错误！"));
      oldPasswordEdit->setFocus();
      return;
    // Failed leaves every field as typed and the focus where it was.
    case PasswordChange::Failed:
      ShowHint(QStringLiteral("修改密码失败！"));
      return;
    case PasswordChange::Changed:
      ShowHint(QStringLiteral("修改密码成功！"));
      // The fields are not cleared; accept closes the dialog.
      accept();
      return;
  }
}

void ChangePasswordDialog::clearPassword() {
  if (!AskYesNo(QStringLiteral("是否确定重置登陆密码为空？"))) return;
  // Removing the password needs the old one, like changing it.
  switch (ClearLoginPassword(CurrentSession().operatorName, oldPasswordEdit->text())) {
    case PasswordChange::OldWrong:
      ShowHint(QStringLiteral("旧密码错误！"));
      oldPasswordEdit->setFocus();
      return;
    case PasswordChange::Changed:
      ShowHint(QStringLiteral("重置密码成功！"));
      // After a successful reset the dialog stays open.
      return;
    // Failed, and any other result, shows the failure hint.
    default:
      ShowHint(QStringLiteral("重置密码失败！"));
      return;
  }
}
