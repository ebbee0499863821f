/*
 * The company (or personal) information form. The constructor builds seven fields with length caps
 * and fills them from LoadCompanyInfo when that succeeds. An event filter moves focus down the
 * fields on Enter. save() checks the company name with CompanyNameProblem, writes all fields
 * through SaveCompanyInfo and sets Saved before accepting. PrepareForStartup must be called before
 * the dialog is shown to give it the start-up caption and button text and to remove the close
 * button. ShowStartupCompanyDialog does exactly that and reports Saved.
 */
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
// The maximum description length in characters. QPlainTextEdit has no built-in limit, so the
// textChanged handler below enforces it.
constexpr int kRemarkLimit = 500;

// The length caps are enforced by the edit itself. The object names Edit1–Edit6 do not follow the
// field order on screen.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  return e;
}
}  // namespace

CompanyDialog::CompanyDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Frm_Company"));
  setWindowTitle(QStringLiteral("公司信息"));

  companyNameEdit = lineEdit(this, "Edit3", 200);
  contactEdit = lineEdit(this, "Edit1", 50);
  phoneEdit = lineEdit(this, "Edit2", 100);
  faxEdit = lineEdit(this, "Edit4", 50);
  zipEdit = lineEdit(this, "Edit5", 10);
  addressEdit = lineEdit(this, "Edit6", 100);
  descriptionMemo = new QPlainTextEdit(this);
  descriptionMemo->setObjectName(QStringLiteral("Memo1"));
  descriptionMemo->setFixedHeight(90);
  // Typing or pasting past the cap keeps the first 500 characters; a 520-character paste loses its
  // last 20. setPlainText emits textChanged again, but the text is then within the limit, so the
  // handler returns. Replacing the text also clears the memo's undo history.
  connect(descriptionMemo, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = descriptionMemo->toPlainText();
    if (text.size() <= kRemarkLimit) return;
    descriptionMemo->setPlainText(text.left(kRemarkLimit));
    descriptionMemo->moveCursor(QTextCursor::End);
  });

  auto *form = new QFormLayout;
  auto *nameLabel = new QLabel(QStringLiteral("公司名称："), this);
  nameLabel->setObjectName(QStringLiteral("Label3"));
  // Only the company name is checked when saving, and only its label is red.
  nameLabel->setStyleSheet(QStringLiteral("color: red;"));
  form->addRow(nameLabel, companyNameEdit);
  form->addRow(QStringLiteral("联系人："), contactEdit);
  form->addRow(QStringLiteral("联系电话："), phoneEdit);
  form->addRow(QStringLiteral("传真："), faxEdit);
  form->addRow(QStringLiteral("邮编："), zipEdit);
  form->addRow(QStringLiteral("地址："), addressEdit);
  form->addRow(QStringLiteral("公司简介："), descriptionMemo);

  saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
  saveButton->setObjectName(QStringLiteral("BitBtn2"));
  exitButton = new QPushButton(QStringLiteral("退出(&C)"), this);
  exitButton->setObjectName(QStringLiteral("BitBtn1"));
  // With autoDefault off on both buttons, Enter in a field presses neither button; the event
  // filter handles Enter instead.
  exitButton->setAutoDefault(false);
  saveButton->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(exitButton);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  companyNameEdit->setMinimumWidth(320);

  connect(saveButton, &QPushButton::clicked, this, &CompanyDialog::save);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  // The filter is not installed on the memo, so Enter inside the description inserts a line break.
  for (QLineEdit *e : {companyNameEdit, contactEdit, phoneEdit, faxEdit, zipEdit, addressEdit})
    e->installEventFilter(this);

  // If loading fails, every field stays empty.
  CompanyInfo info;
  if (LoadCompanyInfo(&info)) {
    companyNameEdit->setText(info.name);
    contactEdit->setText(info.linkman);
    phoneEdit->setText(info.phone);
    faxEdit->setText(info.fax);
    zipEdit->setText(info.zip);
    addressEdit->setText(info.address);
    descriptionMemo->setPlainText(info.remark);
  }
}

// setWindowFlags without WindowCloseButtonHint removes the close button. It also hides the widget,
// so this must run before exec(). Clearing OpenedFromMenu suppresses the success hint.
void CompanyDialog::PrepareForStartup() {
  setWindowTitle(QStringLiteral("请填写您的公司或个人信息"));
  exitButton->setText(QStringLiteral("下次再说(&C)"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  OpenedFromMenu = false;
}

// Unlike the password dialog, focus returns to the company name on every show.
void CompanyDialog::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  companyNameEdit->setFocus();
}

bool CompanyDialog::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter walks the fields in their order down to the description.
      const QList<QWidget *> order = {companyNameEdit, contactEdit, phoneEdit,      faxEdit,
                                      zipEdit,         addressEdit, descriptionMemo};
      // Enter in the address field moves into the description. The description itself has no
      // successor and is never filtered, so nothing is consumed for it.
      const int i = order.indexOf(static_cast<QWidget *>(watched));
      if (i >= 0 && i + 1 < order.size()) {
        order[i + 1]->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

// An empty problem string means the name is acceptable. On a validation or write failure the
// dialog stays open with focus on the name. Saved becomes true only just before accept().
void CompanyDialog::save() {
  const QString problem = CompanyNameProblem(companyNameEdit->text());
  if (!problem.isEmpty()) {
    ShowHint(problem);
    companyNameEdit->setFocus();
    return;
  }
  CompanyInfo info;
  info.name = companyNameEdit->text();
  info.linkman = contactEdit->text();
  info.phone = phoneEdit->text();
  info.fax = faxEdit->text();
  info.zip = zipEdit->text();
  info.address = addressEdit->text();
  info.remark = descriptionMemo->toPlainText();
  if (!SaveCompanyInfo(info)) {
    ShowHint(QStringLiteral("保存失败！"));
    companyNameEdit->setFocus();
    return;
  }
  if (OpenedFromMenu) ShowHint(QStringLiteral("保存成功！"));
  Saved = true;
  accept();
}

// Runs modally. It returns false for any close without a successful save, such as "下次再说" or Esc.
bool ShowStartupCompanyDialog() {
  CompanyDialog dialog;
  dialog.PrepareForStartup();
  dialog.exec();
  return dialog.Saved;
}
