#pragma once
// The check-in / check-out picker the entry frames open from the drop-down
// arrow of their time boxes. The picker dialog belongs to the settings area
// and is installed with SetEntryDateTimePicker; until it is, the arrow does
// nothing and the time is typed.
#include <QString>
#include <functional>

class QWidget;

// kind 0 check-in, 1 check-out; returns "yyyy-MM-dd HH:mm", or empty when the
// user closed the picker without choosing.
using EntryDateTimePicker = std::function<QString(int kind, QWidget *box)>;
void SetEntryDateTimePicker(EntryDateTimePicker picker);
QString RunEntryDateTimePicker(int kind, QWidget *box);
