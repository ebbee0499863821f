/*
 * Dialog for the name and code of one category node. Checks, saving and change tracking are left
 * to State. State.Start takes the field values at the first show as the unchanged baseline, so
 * SetFields must come before that show. "保存新增" saves and stays open, "保存退出" saves and closes, and
 * every way of leaving goes through CanClose.
 */
#include "masterdata/ui/categoryeditdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/messages.h"

namespace {
QPushButton *Button(QWidget *parent, const char *name, const QString &text) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}
}  // namespace

CategoryEditDialog::CategoryEditDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_AA_Tree_Edit1"));
  setWindowTitle(QStringLiteral("分类资料"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto *nameLabel = new QLabel(QStringLiteral("名称："), this);
  nameLabel->setObjectName(QStringLiteral("Label4"));
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("Edit1"));
  nameEdit_->setMaxLength(50);
  auto *codeLabel = new QLabel(QStringLiteral("编号："), this);
  codeLabel->setObjectName(QStringLiteral("Label1"));
  codeEdit_ = new QLineEdit(this);
  codeEdit_->setObjectName(QStringLiteral("Edit2"));
  codeEdit_->setMaxLength(50);
  // An empty code on a new node is left for the system to number.
  codeEdit_->setPlaceholderText(QStringLiteral("新增时系统自动编号"));
  nameLabel->setBuddy(nameEdit_);
  codeLabel->setBuddy(codeEdit_);
  nameEdit_->setMinimumWidth(220);

  saveNewButton_ = Button(this, "BitBtn1", QStringLiteral("保存新增(&S)"));
  saveCloseButton_ = Button(this, "BitBtn2", QStringLiteral("保存退出(&A)"));
  cancelButton_ = Button(this, "BitBtn3", QStringLiteral("取消退出(&C)"));

  auto *fields = new QGridLayout;
  fields->addWidget(nameLabel, 0, 0);
  fields->addWidget(nameEdit_, 0, 1);
  fields->addWidget(codeLabel, 1, 0);
  fields->addWidget(codeEdit_, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(saveNewButton_);
  buttons->addWidget(saveCloseButton_);
  buttons->addWidget(cancelButton_);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  // The dialog keeps the size its layout needs.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter walks from field to field instead of pressing a button.
  nameEdit_->installEventFilter(this);
  codeEdit_->installEventFilter(this);

  connect(saveNewButton_, &QPushButton::clicked, this, [this] { SaveData(); });
  connect(saveCloseButton_, &QPushButton::clicked, this, [this] {
    // The dialog closes only when the save succeeded.
    if (SaveData()) done(QDialog::Accepted);
  });
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    // Cancelled is set before reject. A changed form can still ask to save, and answering Cancel
    // keeps the dialog open.
    State.Cancelled = true;
    reject();
  });
}

void CategoryEditDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A show event comes on each showing, but the baseline and the first focus are set only once.
  if (started_) return;
  started_ = true;
  State.Start(nameEdit_->text(), codeEdit_->text());
  nameEdit_->setFocus();
}

bool CategoryEditDialog::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == nameEdit_) {
        codeEdit_->setFocus();
        return true;
      }
      if (watched == codeEdit_) {
        // Focus goes to the first enabled, visible button without pressing it. The key is consumed
        // even when none qualifies, so Enter never triggers a default button.
        for (QPushButton *b : {saveNewButton_, saveCloseButton_, cancelButton_}) {
          if (b->isEnabled() && b->isVisible()) {
            b->setFocus();
            break;
          }
        }
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CategoryEditDialog::SetFields(const QString &name, const QString &code) {
  nameEdit_->setText(name);
  codeEdit_->setText(code);
}

bool CategoryEditDialog::SaveData() {
  const CategorySaveResult result = State.Save(nameEdit_->text(), codeEdit_->text());
  if (!result.Ok()) {
    ShowHint(result.message);
    (result.focusCode ? codeEdit_ : nameEdit_)->setFocus();
    return false;
  }
  // After a save where State asks for it, the name is cleared so the next node can be typed at
  // once.
  if (State.ClearNameAfterSave()) {
    nameEdit_->clear();
    nameEdit_->setFocus();
  }
  return true;
}

bool CategoryEditDialog::CanClose() {
  if (!State.IsChanged(nameEdit_->text(), codeEdit_->text())) return true;
  // The save button of the current mode decides: when it is disabled, changes are dropped without
  // asking.
  const QPushButton *saveButton = State.EditMode == CategoryEdit::NewSibling ? saveNewButton_ : saveCloseButton_;
  if (!saveButton->isEnabled()) return true;
  // Yes closes only when the save works, No closes without saving, and Cancel keeps the dialog
  // open.
  switch (AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))) {
    case MsgAnswer::Yes:
      return SaveData();
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void CategoryEditDialog::reject() {
  // Esc and the cancel button both come here, so neither drops changes without asking.
  if (CanClose()) QDialog::reject();
}
