/*
 * A modal dialog with a name field, a code field and three buttons for entering or changing one
 * category. The opener fills State, and for a change also both fields, before exec. showEvent then
 * records the starting values once. SaveData hands the texts to State.Save and reports the
 * outcome. Every way of closing except 保存退出 passes through reject, which uses State.IsChanged to
 * offer unsaved edits for saving.
 */
#include "masterdata/ui/form_aa_tree_edit1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/messages.h"

namespace {
// Creates a push button and sets its object name so it can be found by name.
QPushButton *Button(QWidget *parent, const char *name, const QString &text) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}
}  // namespace

TForm_AA_Tree_Edit1::TForm_AA_Tree_Edit1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_AA_Tree_Edit1"));
  setWindowTitle(QStringLiteral("分类资料"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label4 = new QLabel(QStringLiteral("名称："), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(50);
  Label1 = new QLabel(QStringLiteral("编号："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaxLength(50);
  Edit2->setPlaceholderText(QStringLiteral("新增时系统自动编号"));
  Label4->setBuddy(Edit1);
  Label1->setBuddy(Edit2);
  Edit1->setMinimumWidth(220);

  BitBtn1 = Button(this, "BitBtn1", QStringLiteral("保存新增(&S)"));
  BitBtn2 = Button(this, "BitBtn2", QStringLiteral("保存退出(&A)"));
  BitBtn3 = Button(this, "BitBtn3", QStringLiteral("取消退出(&C)"));

  auto *fields = new QGridLayout;
  fields->addWidget(Label4, 0, 0);
  fields->addWidget(Edit1, 0, 1);
  fields->addWidget(Label1, 1, 0);
  fields->addWidget(Edit2, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter walks from field to field instead of pressing a button.
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);

  // 保存新增 saves and keeps the dialog open for the next entry. 保存退出 closes only if the save
  // succeeded, and done() skips reject, so no change prompt follows.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { SaveData(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    if (SaveData()) done(QDialog::Accepted);
  });
  connect(BitBtn3, &QPushButton::clicked, this, [this] {
    // reject still runs CanClose, so cancelling may still ask whether to save unsaved edits.
    State.Cancelled = true;
    reject();
  });
}

void TForm_AA_Tree_Edit1::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // started_ makes Start run once, on the first show, after the opener has set the fields, so
  // IsChanged compares against what the user first saw.
  if (started_) return;
  started_ = true;
  State.Start(Edit1->text(), Edit2->text());
  Edit1->setFocus();
}

bool TForm_AA_Tree_Edit1::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter in the name field moves to the code field. Returning true consumes the key so the
      // dialog's default button is not pressed.
      if (watched == Edit1) {
        Edit2->setFocus();
        return true;
      }
      if (watched == Edit2) {
        // From the code field, focus goes to the first button, in the order BitBtn1, BitBtn2,
        // BitBtn3, that is both enabled and visible. The key is consumed even if no button
        // qualifies.
        for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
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

bool TForm_AA_Tree_Edit1::SaveData() {
  const CategorySaveResult result = State.Save(Edit1->text(), Edit2->text());
  if (!result.Ok()) {
    ShowHint(result.message);
    (result.focusCode ? Edit2 : Edit1)->setFocus();
    return false;
  }
  // When State says so, the name is cleared after a good save, ready for the next new entry.
  if (State.ClearNameAfterSave()) {
    Edit1->clear();
    Edit1->setFocus();
  }
  return true;
}

bool TForm_AA_Tree_Edit1::CanClose() {
  if (!State.IsChanged(Edit1->text(), Edit2->text())) return true;
  // NewSibling is judged by 保存新增 and other modes by 保存退出. If that button is disabled, the dialog
  // closes without asking.
  const QPushButton *saveButton = State.EditMode == CategoryEdit::NewSibling ? BitBtn1 : BitBtn2;
  if (!saveButton->isEnabled()) return true;
  switch (AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))) {
    case MsgAnswer::Yes:
      // Yes closes only if the save succeeds, No discards, and any other answer keeps the dialog
      // open.
      return SaveData();
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void TForm_AA_Tree_Edit1::reject() {
  if (CanClose()) QDialog::reject();
}
