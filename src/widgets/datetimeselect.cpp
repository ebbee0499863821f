/*
 * Builds TForm_XT_DateTime_Select1, a date-time picker dialog, and the helpers that run it modally
 * and put its text into a line edit or a combo box. The starting date and time come from
 * PickerPreset, using the kind, the curtimeto12 setting and the current time. Only the OK button
 * fills result_, so closing the dialog any other way gives empty text and the boxes are not
 * touched.
 */
#include "widgets/datetimeselect.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/datetimepreset.h"
#include "core/systemsettings.h"

TForm_XT_DateTime_Select1::TForm_XT_DateTime_Select1(int kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form_XT_DateTime_Select1"));
  setWindowTitle(QStringLiteral("选择时间"));
  const QDateTime preset = PickerPreset(kind, CurrentSettings().curtimeto12, QDateTime::currentDateTime());

  DateTimePicker1 = new QDateEdit(preset.date(), this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker2 = new QTimeEdit(preset.time(), this);
  DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
  DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  b = new QPushButton(QStringLiteral("确定(&O)"), this);
  b->setObjectName(QStringLiteral("b"));
  b->setDefault(true);

  auto *row = new QHBoxLayout;
  row->addWidget(DateTimePicker1);
  row->addWidget(DateTimePicker2);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(b);
  layout->addLayout(buttons);
  // SetFixedSize holds the dialog at the size its layout asks for, so the operator cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(b, &QPushButton::clicked, this, [this] {
    // The result is stored before accept(), so it is already set when exec() returns.
    result_ = PickerResultText(DateTimePicker1->date(), DateTimePicker2->time());
    accept();
  });
}

QString PickDateTimeText(int kind, QWidget *parent) {
  TForm_XT_DateTime_Select1 dialog(kind, parent);
  // The return value of exec() is not used; an empty Result() is what marks a cancel.
  dialog.exec();
  return dialog.Result();
}

bool PickDateTime(int kind, QLineEdit *box) {
  // The dialog is parented to the box's top-level window. A null box still shows the dialog,
  // unparented, and then the call returns false.
  const QString text = PickDateTimeText(kind, box ? box->window() : nullptr);
  if (text.isEmpty() || !box) return false;
  box->setText(text);
  return true;
}

bool PickDateTime(int kind, QComboBox *box) {
  const QString text = PickDateTimeText(kind, box ? box->window() : nullptr);
  if (text.isEmpty() || !box) return false;
  // setEditText changes only the combo box's edit text, not its items.
  box->setEditText(text);
  return true;
}
