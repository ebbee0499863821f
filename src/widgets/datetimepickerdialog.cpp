/*
 * Builds the date-time picker dialog and the helpers that run it and write its result into a box.
 * The dialog starts from a preset worked out from the kind, the curtimeto12 setting and the
 * current time. It stores the formatted text only when OK is pressed, so closing it any other way
 * leaves Result() empty and the boxes unchanged.
 */
#include "widgets/datetimepickerdialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/datetimepreset.h"
#include "core/systemsettings.h"

DateTimePickerDialog::DateTimePickerDialog(int kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_DateTime_Select1"));
  setWindowTitle(QStringLiteral("选择时间"));
  const QDateTime preset = PickerPreset(kind, CurrentSettings().curtimeto12, QDateTime::currentDateTime());

  dateEdit = new QDateEdit(preset.date(), this);
  dateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
  dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dateEdit->setCalendarPopup(true);
  timeEdit = new QTimeEdit(preset.time(), this);
  timeEdit->setObjectName(QStringLiteral("DateTimePicker2"));
  timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  okButton = new QPushButton(QStringLiteral("确定(&O)"), this);
  okButton->setObjectName(QStringLiteral("b"));
  okButton->setDefault(true);

  auto *row = new QHBoxLayout;
  row->addWidget(dateEdit);
  row->addWidget(timeEdit);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  layout->addLayout(buttons);
  // SetFixedSize holds the dialog at the size its layout asks for, so the operator cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(okButton, &QPushButton::clicked, this, [this] {
    // The result is stored before accept(), so it is already set when exec() returns.
    result_ = PickerResultText(dateEdit->date(), timeEdit->time());
    accept();
  });
}

QString PickDateTimeText(int kind, QWidget *parent) {
  DateTimePickerDialog dialog(kind, parent);
  // The return value of exec() is not used; the empty or filled result alone tells a cancel from
  // OK.
  dialog.exec();
  return dialog.Result();
}

bool PickDateTime(int kind, QLineEdit *box) {
  // The dialog is parented to the box's top-level window. With a null box it still opens with no
  // parent, and then the call returns false.
  const QString text = PickDateTimeText(kind, box ? box->window() : nullptr);
  if (text.isEmpty() || !box) return false;
  box->setText(text);
  return true;
}

bool PickDateTime(int kind, QComboBox *box) {
  const QString text = PickDateTimeText(kind, box ? box->window() : nullptr);
  if (text.isEmpty() || !box) return false;
  // On a combo box the chosen text goes into the edit text; the item list is left unchanged.
  box->setEditText(text);
  return true;
}
