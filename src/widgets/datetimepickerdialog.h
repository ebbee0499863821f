#pragma once
// The date-time picker of the check-in and check-out boxes.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class DateTimePickerDialog : public QDialog {
  Q_OBJECT
 public:
  // kind 0: check-in, 1: check-out (starts at 12:00 when curtimeto12 is on).
  explicit DateTimePickerDialog(int kind, QWidget *parent = nullptr);
  // "yyyy-MM-dd HH:mm" after OK; empty when closed otherwise.
  QString Result() const { return result_; }

 private:
  QDateEdit *dateEdit;
  QTimeEdit *timeEdit;
  QPushButton *okButton;
  QString result_;
};

// Shows the picker modally; the chosen text, or empty text when cancelled.
QString PickDateTimeText(int kind, QWidget *parent);
// Puts the chosen text into the box; a cancelled picker leaves it unchanged.
// Returns true when the box was changed.
bool PickDateTime(int kind, QLineEdit *box);
bool PickDateTime(int kind, QComboBox *box);
