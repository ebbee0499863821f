/*
 * Lets the operator set the idle lock time in minutes and whether bills are previewed before
 * printing and after saving. Values start from CurrentSession. The minutes box is run through
 * NormaliseIdleMinutes on focus loss and again in save, which writes the normalised text back
 * before passing the three values to SavePersonalSettings. Success closes the dialog with accept;
 * failure shows a hint and keeps it open. 退出 rejects.
 */
#include "admin/ui/personalsettingsdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/personalsettings.h"
#include "core/session.h"
#include "data/messages.h"

PersonalSettingsDialog::PersonalSettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_MyConfig"));
  setWindowTitle(QStringLiteral("我的设置"));

  auto *label = new QLabel(QStringLiteral("离开锁定时间："), this);
  label->setObjectName(QStringLiteral("Label1"));
  idleMinutesEdit = new QLineEdit(this);
  idleMinutesEdit->setObjectName(QStringLiteral("Edit1"));
  auto *unit = new QLabel(QStringLiteral("分钟（0为不锁定）"), this);
  unit->setObjectName(QStringLiteral("Label2"));
  previewBeforePrintBox = new QCheckBox(QStringLiteral("打印单据前先预览"), this);
  previewBeforePrintBox->setObjectName(QStringLiteral("CheckBox1"));
  previewAfterSaveBox = new QCheckBox(QStringLiteral("保存单据后直接打印预览"), this);
  previewAfterSaveBox->setObjectName(QStringLiteral("CheckBox2"));
  saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
  saveButton->setObjectName(QStringLiteral("BitBtn1"));
  exitButton = new QPushButton(QStringLiteral("退出(&C)"), this);
  exitButton->setObjectName(QStringLiteral("BitBtn2"));
  // Auto-default off keeps Enter from pressing a button; Enter in the minutes box reaches save
  // through returnPressed.
  saveButton->setAutoDefault(false);
  exitButton->setAutoDefault(false);

  auto *grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(idleMinutesEdit, 0, 1);
  grid->addWidget(unit, 0, 2);
  grid->addWidget(previewBeforePrintBox, 1, 0, 1, 3);
  grid->addWidget(previewAfterSaveBox, 2, 0, 1, 3);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(exitButton);
  grid->addLayout(buttons, 3, 0, 1, 3);
  // SetFixedSize fixes the dialog at the layout's size hint, so it cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  idleMinutesEdit->setText(QString::number(CurrentSession().idleMinutes));
  previewBeforePrintBox->setChecked(CurrentSession().printPreview);
  previewAfterSaveBox->setChecked(CurrentSession().printAfterSave);

  idleMinutesEdit->installEventFilter(this);
  connect(idleMinutesEdit, &QLineEdit::returnPressed, this, &PersonalSettingsDialog::save);
  connect(saveButton, &QPushButton::clicked, this, &PersonalSettingsDialog::save);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Rewrites the minutes text on focus loss, then lets the event continue through the base filter.
bool PersonalSettingsDialog::eventFilter(QObject *watched, QEvent *e) {
  if (watched == idleMinutesEdit && e->type() == QEvent::FocusOut)
    idleMinutesEdit->setText(QString::number(NormaliseIdleMinutes(idleMinutesEdit->text())));
  return QDialog::eventFilter(watched, e);
}

void PersonalSettingsDialog::save() {
  const int minutes = NormaliseIdleMinutes(idleMinutesEdit->text());
  // The normalised value is shown before saving, so on failure the box holds what was attempted.
  idleMinutesEdit->setText(QString::number(minutes));
  if (!SavePersonalSettings(minutes, previewBeforePrintBox->isChecked(), previewAfterSaveBox->isChecked())) {
    ShowHint(QStringLiteral("保存失败！"));
    // Focus returns to the minutes box for another try.
    idleMinutesEdit->setFocus();
    return;
  }
  accept();
}
