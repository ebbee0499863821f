/*
 * Writes doubles as receipt text by first reducing each one to 15 significant decimal digits and
 * the exponent of its first digit, then placing those digits. The general form picks E notation by
 * that exponent. The fixed form rounds on the 15-digit decimal string rather than on the binary
 * value.
 */
#include "core/floattext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace {
// The value to 15 significant digits: its digit string (no sign, at least one
// digit, trailing zeros removed) and the decimal exponent of the first digit.
struct Decimal15 {
  bool negative = false;
  QString digits;  // "0" for zero
  int exponent = 0;
};

Decimal15 toDecimal15(double value) {
  Decimal15 d;
  if (value == 0.0) {
    d.digits = QStringLiteral("0");
    return d;
  }
  char buf[64];
  // One digit before the point and 14 after gives 15 significant digits; a carry from snprintf's
  // rounding already shows in the exponent read below.
  std::snprintf(buf, sizeof buf, "%.14e", value);  // -d.dddddddddddddde±XX
  QString text = QString::fromLatin1(buf);
  if (text.startsWith(QLatin1Char('-'))) {
    d.negative = true;
    text.remove(0, 1);
  }
  const int e = text.indexOf(QLatin1Char('e'));
  d.exponent = text.mid(e + 1).toInt();
  // Keep only the digits: the C library writes the locale's decimal mark.
  for (QChar c : text.left(e))
    if (c.isDigit()) d.digits += c;
  while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0'))) d.digits.chop(1);
  return d;
}
}  // namespace

QString GeneralFloatText(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  const Decimal15 d = toDecimal15(value);
  if (d.digits == QLatin1String("0")) return QStringLiteral("0");
  const QString sign = d.negative ? QStringLiteral("-") : QString();
  // Exponents of 15 and up, or below -5, take E notation: 1.5e-6 has digits "15" and exponent -6,
  // so it gives "1.5E-6".
  if (d.exponent >= 15 || d.exponent < -5) {
    QString m = d.digits.left(1);
    if (d.digits.size() > 1) m += QLatin1Char('.') + d.digits.mid(1);
    return sign + m + QLatin1Char('E') + QString::number(d.exponent);
  }
  // Exponent -4 with digits "15" gives "0.", three zeros, then "15": "0.00015".
  if (d.exponent < 0) return sign + QStringLiteral("0.") + QString(-d.exponent - 1, QLatin1Char('0')) + d.digits;
  const int intLen = d.exponent + 1;
  // 1500 has digits "15" and exponent 3, so intLen 4 pads two zeros; 12.5 (digits "125", exponent
  // 1) is split below into "12.5".
  if (d.digits.size() <= intLen) return sign + d.digits + QString(intLen - d.digits.size(), QLatin1Char('0'));
  return sign + d.digits.left(intLen) + QLatin1Char('.') + d.digits.mid(intLen);
}

QString FixedFloatText(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (!std::isfinite(value)) return GeneralFloatText(value);
  const Decimal15 d = toDecimal15(value);
  // Lay the digits out as integer digits + exactly `decimals + 1` fraction
  // digits, then round on the last one.
  QString intPart, fracPart;
  if (d.digits == QLatin1String("0")) {
    intPart = QStringLiteral("0");
  } else if (d.exponent >= 0) {
    const int intLen = d.exponent + 1;
    QString all = d.digits + QString(qMax(0, intLen - d.digits.size()), QLatin1Char('0'));
    intPart = all.left(intLen);
    fracPart = all.mid(intLen);
  } else {
    intPart = QStringLiteral("0");
    fracPart = QString(-d.exponent - 1, QLatin1Char('0')) + d.digits;
  }
  // 0.125 with 2 decimals has digits "125" and exponent -1, so fracPart is "125" and its last
  // digit 5 rounds up.
  fracPart = (fracPart + QString(decimals + 1, QLatin1Char('0'))).left(decimals + 1);
  const bool roundUp = fracPart.at(decimals) >= QLatin1Char('5');
  QString kept = intPart + fracPart.left(decimals);  // all digits, no point
  // The carry runs from the right: "012" becomes "013", so "0.13"; 9.996 with 2 decimals keeps
  // "999", all three turn to 0 and a 1 is prepended, giving "10.00".
  if (roundUp) {
    int i = kept.size() - 1;
    while (i >= 0) {
      if (kept[i] == QLatin1Char('9')) {
        kept[i] = QLatin1Char('0');
        --i;
      } else {
        kept[i] = QChar(kept[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) kept.prepend(QLatin1Char('1'));
  }
  const int intLen = kept.size() - decimals;
  QString text = kept.left(intLen);
  while (text.size() > 1 && text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
  if (decimals > 0) text += QLatin1Char('.') + kept.mid(intLen);
  bool allZero = true;
  for (QChar c : kept)
    if (c != QLatin1Char('0')) allZero = false;
  // A negative value that rounds to all zeros, such as -0.001 with 2 decimals, prints "0.00"
  // without a sign.
  return (d.negative && !allZero ? QStringLiteral("-") : QString()) + text;
}

std::optional<double> ParseNumberText(const QString &text) {
  // The pattern turns away inf, nan, thousands separators and a lone point before conversion;
  // QLocale::c() reads "." whatever the system locale.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  const QString t = text.trimmed();
  if (!number.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}
