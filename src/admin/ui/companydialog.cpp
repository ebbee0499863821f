#include "admin/ui/companydialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/companyinfo.h"
#include "data/messages.h"

namespace {
constexpr int kRemarkLimit = 500;

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  return e;
}
}  // namespace

TFrm_Company::TFrm_Company(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Frm_Company"));
  setWindowTitle(QStringLiteral("公司信息"));

  Edit3 = lineEdit(this, "Edit3", 200);
  Edit1 = lineEdit(this, "Edit1", 50);
  Edit2 = lineEdit(this, "Edit2", 100);
  Edit4 = lineEdit(this, "Edit4", 50);
  Edit5 = lineEdit(this, "Edit5", 10);
  Edit6 = lineEdit(this, "Edit6", 100);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFixedHeight(90);
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = Memo1->toPlainText();
    if (text.size() <= kRemarkLimit) return;
    Memo1->setPlainText(text.left(kRemarkLimit));
    Memo1->moveCursor(QTextCursor::End);
  });

  auto *form = new QFormLayout;
  auto *nameLabel = new QLabel(QStringLiteral("公司名称："), this);
  nameLabel->setObjectName(QStringLiteral("Label3"));
  nameLabel->setStyleSheet(QStringLiteral("color: red;"));
  form->addRow(nameLabel, Edit3);
  form->addRow(QStringLiteral("联系人："), Edit1);
  form->addRow(QStringLiteral("联系电话："), Edit2);
  form->addRow(QStringLiteral("传真："), Edit4);
  form->addRow(QStringLiteral("邮编："), Edit5);
  form->addRow(QStringLiteral("地址："), Edit6);
  form->addRow(QStringLiteral("公司简介："), Memo1);

  BitBtn2 = new QPushButton(QStringLiteral("保存(&S)"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Edit3->setMinimumWidth(320);

  connect(BitBtn2, &QPushButton::clicked, this, &TFrm_Company::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  for (QLineEdit *e : {Edit3, Edit1, Edit2, Edit4, Edit5, Edit6}) e->installEventFilter(this);

  CompanyInfo info;
  if (LoadCompanyInfo(&info)) {
    Edit3->setText(info.username);
    Edit1->setText(info.linkman);
    Edit2->setText(info.phone);
    Edit4->setText(info.fax);
    Edit5->setText(info.zip);
    Edit6->setText(info.adr);
    Memo1->setPlainText(info.remark);
  }
}

void TFrm_Company::PrepareForStartup() {
  setWindowTitle(QStringLiteral("请填写您的公司或个人信息"));
  BitBtn1->setText(QStringLiteral("下次再说(&C)"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  OpenedFromMenu = false;
}

void TFrm_Company::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  Edit3->setFocus();
}

bool TFrm_Company::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter walks the fields in their order down to the description.
      const QList<QWidget *> order = {Edit3, Edit1, Edit2, Edit4, Edit5, Edit6, Memo1};
      const int i = order.indexOf(static_cast<QWidget *>(watched));
      if (i >= 0 && i + 1 < order.size()) {
        order[i + 1]->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TFrm_Company::BitBtn2Click() {
  const QString problem = CompanyNameProblem(Edit3->text());
  if (!problem.isEmpty()) {
    ShowHint(problem);
    Edit3->setFocus();
    return;
  }
  CompanyInfo info;
  info.username = Edit3->text();
  info.linkman = Edit1->text();
  info.phone = Edit2->text();
  info.fax = Edit4->text();
  info.zip = Edit5->text();
  info.adr = Edit6->text();
  info.remark = Memo1->toPlainText();
  if (!SaveCompanyInfo(info)) {
    ShowHint(QStringLiteral("保存失败！"));
    Edit3->setFocus();
    return;
  }
  if (OpenedFromMenu) ShowHint(QStringLiteral("保存成功！"));
  Saved = true;
  accept();
}

bool ShowStartupCompanyDialog() {
  TFrm_Company dialog;
  dialog.PrepareForStartup();
  dialog.exec();
  return dialog.Saved;
}
