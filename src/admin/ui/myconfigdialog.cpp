/*
 * Edits the operator's idle lock minutes and two print-preview switches in a fixed-size dialog
 * seeded from CurrentSession. The minutes text passes through NormaliseIdleMinutes both when the
 * edit loses focus and at save, so what is shown is what gets stored. BitBtn1Click hands all three
 * values to SaveMyConfig and accepts only on success. 退出 rejects without saving.
 */
#include "admin/ui/myconfigdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/myconfig.h"
#include "core/session.h"
#include "data/messages.h"

TForm_XT_MyConfig::TForm_XT_MyConfig(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_MyConfig"));
  setWindowTitle(QStringLiteral("我的设置"));

  auto *label = new QLabel(QStringLiteral("离开锁定时间："), this);
  label->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  auto *unit = new QLabel(QStringLiteral("分钟（0为不锁定）"), this);
  unit->setObjectName(QStringLiteral("Label2"));
  CheckBox1 = new QCheckBox(QStringLiteral("打印单据前先预览"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("保存单据后直接打印预览"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Without auto-default, Enter does not press a button; Enter in Edit1 saves through
  // returnPressed instead.
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);

  auto *grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(unit, 0, 2);
  grid->addWidget(CheckBox1, 1, 0, 1, 3);
  grid->addWidget(CheckBox2, 2, 0, 1, 3);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 3, 0, 1, 3);
  // The dialog takes the layout's size and cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  Edit1->setText(QString::number(CurrentSession().idleMinutes));
  CheckBox1->setChecked(CurrentSession().printPreview);
  CheckBox2->setChecked(CurrentSession().printAfterSave);

  Edit1->installEventFilter(this);
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm_XT_MyConfig::BitBtn1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_MyConfig::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the base result, so the focus-out still reaches Edit1 after its text is rewritten.
bool TForm_XT_MyConfig::eventFilter(QObject *watched, QEvent *e) {
  if (watched == Edit1 && e->type() == QEvent::FocusOut)
    Edit1->setText(QString::number(NormaliseIdleMinutes(Edit1->text())));
  return QDialog::eventFilter(watched, e);
}

void TForm_XT_MyConfig::BitBtn1Click() {
  const int minutes = NormaliseIdleMinutes(Edit1->text());
  Edit1->setText(QString::number(minutes));
  // On failure the dialog stays open with the normalised minutes shown and focus back in the edit.
  if (!SaveMyConfig(minutes, CheckBox1->isChecked(), CheckBox2->isChecked())) {
    ShowHint(QStringLiteral("保存失败！"));
    Edit1->setFocus();
    return;
  }
  accept();
}
