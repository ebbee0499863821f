/*
 * Only a check-out with curtimeto12 on moves to 12:00 on now's date; every other case returns now
 * as given.
 */
#include "core/datetimepreset.h"

QDateTime PickerPreset(int kind, bool curtimeto12, const QDateTime &now) {
  if (kind == static_cast<int>(StayTimeKind::CheckOut) && curtimeto12) return QDateTime(now.date(), QTime(12, 0, 0));
  return now;
}

QString PickerResultText(const QDate &date, const QTime &time) {
  return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}
