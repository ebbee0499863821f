#pragma once
// The starting values and the result text of the check-in / check-out
// date-time picker.
#include <QDateTime>
#include <QString>

enum class StayTimeKind { CheckIn = 0, CheckOut = 1 };

// Today, at the current time; a check-out starts at 12:00:00 when the
// curtimeto12 switch is on.
QDateTime PickerPreset(int kind, bool curtimeto12, const QDateTime &now);

// "yyyy-MM-dd HH:mm", the text the picker puts into the box.
QString PickerResultText(const QDate &date, const QTime &time);
