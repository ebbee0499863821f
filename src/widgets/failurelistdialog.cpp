/*
 * Builds the failure-list dialog: a heading line with a red, bold 失败, a read-only memo filled by
 * SetText, and an exit button that accepts. Execute is the one-call entry point. It builds the
 * dialog on the stack, fills in the text and blocks until the dialog is closed.
 */
#include "widgets/failurelistdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FailureListDialog::FailureListDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_AA_ShowBillInfo"));
  setWindowTitle(QStringLiteral("提示"));
  auto *words = new QHBoxLayout;
  words->addWidget(new QLabel(QStringLiteral("以下为")));
  auto *failed = new QLabel(QStringLiteral("失败"));
  failed->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  words->addWidget(failed);
  words->addWidget(new QLabel(QStringLiteral("的记录：")));
  words->addStretch();
  // The memo, the labels and the button are created without a parent; adding them to this dialog's
  // layout makes the dialog their parent.
  failuresMemo = new QPlainTextEdit;
  failuresMemo->setObjectName(QStringLiteral("Memo1"));
  failuresMemo->setReadOnly(true);
  exitButton = new QPushButton(QStringLiteral("退出(&C)"));
  exitButton->setObjectName(QStringLiteral("BitBtn1"));
  exitButton->setDefault(true);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exitButton);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(words);
  layout->addWidget(failuresMemo);
  layout->addLayout(buttons);
  resize(360, 300);
  // The focus starts on the exit button rather than inside the memo.
  exitButton->setFocus();
}

void FailureListDialog::SetText(const QString &text) { failuresMemo->setPlainText(text); }

void FailureListDialog::Execute(QWidget *parent, const QString &text) {
  FailureListDialog form(parent);
  form.SetText(text);
  // exec() blocks; the dialog is destroyed when Execute returns.
  form.exec();
}
