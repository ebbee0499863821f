/*
 * Shows a read-only list of failed records in a small modal dialog. Execute builds the dialog on
 * the stack and fills its text box through SetText. It then blocks in exec until the exit button
 * accepts the dialog or the user closes it, and the dialog is destroyed when Execute returns.
 */
#include "widgets/showbillinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_AA_ShowBillInfo::TForm_AA_ShowBillInfo(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_AA_ShowBillInfo"));
  setWindowTitle(QStringLiteral("提示"));
  auto *words = new QHBoxLayout;
  words->addWidget(new QLabel(QStringLiteral("以下为")));
  auto *failed = new QLabel(QStringLiteral("失败"));
  failed->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  words->addWidget(failed);
  words->addWidget(new QLabel(QStringLiteral("的记录：")));
  words->addStretch();
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(words);
  layout->addWidget(Memo1);
  layout->addLayout(buttons);
  resize(360, 300);
  // Focus starts on the exit button, which is also the default button, so Enter closes the dialog
  // straight away.
  BitBtn1->setFocus();
}

void TForm_AA_ShowBillInfo::SetText(const QString &text) { Memo1->setPlainText(text); }

void TForm_AA_ShowBillInfo::Execute(QWidget *parent, const QString &text) {
  TForm_AA_ShowBillInfo form(parent);
  form.SetText(text);
  form.exec();
}
