/*
 * Converts a numeric cell value into the text the sheet would show. FormattedNumberText first
 * reduces the format to a FormatShape, either by classifying a built-in format id or by parsing
 * the first section of a custom code. Date and time shapes then go to SerialDateText, general
 * shapes to GeneralNumberText, and every other shape to fixed-decimal rendering with zero padding,
 * sign and percent handling.
 */
#include "masterdata/import/cellformat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

struct FormatShape {
  bool date = false;
  bool time = false;
  bool percent = false;
  int decimals = -1;  // -1: general
  int intZeros = 0;   // "0000" pads the integer part
};

// The first section of a format code with quoted texts, escapes and
// bracketed parts ([Red], [$-804]) taken out.
QString bareFormat(const QString &code) {
  QString out;
  bool quoted = false;
  bool bracket = false;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) quoted = false;
      continue;
    }
    if (bracket) {
      if (c == QLatin1Char(']')) bracket = false;
      // Elapsed time codes [h] [mm] [ss] still make a time.
      else if (QStringLiteral("hHmMsS").contains(c))
        out += c;
      continue;
    }
    // A backslash, '_' or '*' consumes the character after it, so that character never counts as a
    // format letter; ';' ends the first section.
    if (c == QLatin1Char('"'))
      quoted = true;
    else if (c == QLatin1Char('['))
      bracket = true;
    else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
      ++i;
    else if (c == QLatin1Char(';'))
      break;
    else
      out += c;
  }
  return out;
}

FormatShape shapeOfCode(const QString &code) {
  FormatShape s;
  const QString bare = bareFormat(code);
  // The General format and the text format '@' keep the default general shape.
  if (bare.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || bare == QLatin1String("@")) return s;
  const QString lower = bare.toLower();
  const bool hasY = lower.contains(QLatin1Char('y'));
  const bool hasD = lower.contains(QLatin1Char('d'));
  const bool hasH = lower.contains(QLatin1Char('h'));
  const bool hasS = lower.contains(QLatin1Char('s'));
  const bool hasM = lower.contains(QLatin1Char('m'));
  // Any of y, d, h, s or m makes a date/time shape. m alone reads as a month, but next to h or s
  // it counts toward time, so 'mm:ss' is time only and 'yyyy-mm-dd' is date only.
  if (hasY || hasD || hasH || hasS || hasM) {
    s.time = hasH || hasS;
    s.date = hasY || hasD || (hasM && !s.time);
    return s;
  }
  s.percent = bare.contains(QLatin1Char('%'));
  const int dot = bare.indexOf(QLatin1Char('.'));
  const QString intPart = dot < 0 ? bare : bare.left(dot);
  // Example: '#,##0.00' gives intZeros 1 and decimals 2, while '0000' gives intZeros 4 and
  // decimals 0.
  s.intZeros = int(intPart.count(QLatin1Char('0')));
  s.decimals = 0;
  if (dot >= 0)
    for (int i = dot + 1; i < bare.size() && (bare.at(i) == QLatin1Char('0') || bare.at(i) == QLatin1Char('#')); ++i)
      ++s.decimals;
  // A code with neither '0' nor '#', such as plain literal text, falls back to general.
  if (!bare.contains(QLatin1Char('0')) && !bare.contains(QLatin1Char('#'))) s.decimals = -1;
  return s;
}

FormatShape shapeOfBuiltin(int id) {
  FormatShape s;
  // Ids outside every group listed here, 0 among them, keep the general shape.
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58)) {
    s.date = true;
    if (id == 54 || id == 55 || id == 56) {  // CJK time formats share this range
      s.date = false;
      s.time = true;
    }
  } else if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47)) {
    s.time = true;
  } else if (id == 22) {
    s.date = s.time = true;
  } else if (id == 1 || id == 3 || id == 37 || id == 38) {
    s.decimals = 0;
    s.intZeros = 1;
  } else if (id == 2 || id == 4 || id == 39 || id == 40) {
    s.decimals = 2;
    s.intZeros = 1;
  } else if (id == 9 || id == 10) {
    s.percent = true;
    s.decimals = id == 9 ? 0 : 2;
    s.intZeros = 1;
  }
  return s;
}

}  // namespace

QString GeneralNumberText(double value) {
  if (!std::isfinite(value)) return {};
  // Whole numbers below 1e15 print as integers, so a long phone number loses no digits to exponent
  // form.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
  QString t = QString::number(value, 'g', 15);
  // Using 'g' with 15 significant digits can switch to exponent form; inside [1e-5, 1e15) the
  // value is rewritten in fixed form with 10 decimals, and trailing zeros are then cut.
  if (t.contains(QLatin1Char('e')) && std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15) {
    t = QString::number(value, 'f', 10);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

QString SerialDateText(double serial, bool date1904, bool withDate, bool withTime) {
  // Negative or non-finite serials, and those above the upper bound, are shown as plain numbers
  // instead.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return GeneralNumberText(serial);
  qint64 days = qint64(std::floor(serial));
  // The fraction of the day is rounded to whole seconds, and rounding up to 86400 rolls over into
  // the next day.
  qint64 seconds = qint64(std::llround((serial - double(days)) * 86400.0));
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  QDate date;
  // In the 1900 system, serial 1 gives 1900-01-01 and serial 61 gives 1900-03-01.
  if (date1904) date = QDate(1904, 1, 1).addDays(days);
  // Serial 60 is the 29th of February 1900 that never was; the days before
  // it count from the last day of 1899.
  else
    date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
  const QTime time = QTime(0, 0).addSecs(int(seconds));
  if (withDate && withTime) return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (withTime) return time.toString(QStringLiteral("hh:mm:ss"));
  // With neither flag set, the date alone is returned.
  return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FormattedNumberText(double value, int formatId, const QString &formatCode, bool date1904) {
  const FormatShape s = formatCode.isEmpty() ? shapeOfBuiltin(formatId) : shapeOfCode(formatCode);
  if (s.date || s.time) return SerialDateText(value, date1904, s.date, s.time);
  if (s.decimals < 0 || !std::isfinite(value)) return GeneralNumberText(value);
  const double shown = s.percent ? value * 100.0 : value;
  // The absolute value is rendered so the sign can be added after padding: -0.5 under '0.0%'
  // becomes '50.0', then '-50.0%'.
  QString t = QString::number(std::fabs(shown), 'f', s.decimals);
  const int dot = t.indexOf(QLatin1Char('.'));
  const int intLen = dot < 0 ? int(t.size()) : dot;
  if (intLen < s.intZeros) t.prepend(QString(s.intZeros - intLen, QLatin1Char('0')));
  // With no '0' before the point, as in '#.00', the leading zero is dropped, so 0.25 prints as
  // '.25'.
  if (s.intZeros == 0 && t.startsWith(QLatin1String("0")) && t.size() > 1 && dot >= 0 && shown != 0) t.remove(0, 1);
  // The minus is added only when a nonzero digit remains, so -0.001 under '0.00' prints '0.00'.
  if (shown < 0 && t.contains(QRegularExpression(QStringLiteral("[1-9]")))) t.prepend(QLatin1Char('-'));
  if (s.percent) t += QLatin1Char('%');
  return t;
}
