#include "receipts/amounts.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "core/floattext.h"
#include "core/moneytext.h"
#include "core/systemsettings.h"

namespace {
const char *const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
// Index n 1..17 is the unit of the n-th integer digit from the right.
const char *const kUnits[] = {"整", "元", "拾",   "佰", "仟", "万", "拾",   "佰", "仟", "亿", "拾",
                              "佰", "仟", "万亿", "拾", "佰", "仟", "亿亿", "角", "分", "负"};
const char *const kColumns[] = {"f1",  "j1",  "y1",  "s1",  "b1",  "q1",  "w1",
                                "sw1", "bw1", "qw1", "yy1", "sy1", "by1", "qy1"};

QString digitCN(int d) { return QString::fromUtf8(kDigits[d]); }
QString unitCN(int n) { return QString::fromUtf8(kUnits[n]); }

// The parser of the capitals: integer digits, fraction digits and sign, or
// nothing when the text is not a plain decimal number.
struct ParsedAmount {
  bool negative = false;
  QString intDigits;
  QString fracDigits;
};

bool parsePlain(const QString &text, ParsedAmount *out) {
  enum { Start, Minus, SingleZero, IntDigits, Point, FracDigits, Rejected };
  int state = Start;
  for (const QChar c : text) {
    if (c == QLatin1Char('-')) {
      if (state != Start) return false;
      out->negative = true;
      state = Minus;
    } else if (c == QLatin1Char('.')) {
      if (state != SingleZero && state != IntDigits) return false;
      state = Point;
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      if (state == Point || state == FracDigits) {
        // Only 角 and 分 are ever used; further digits are not kept.
        if (out->fracDigits.size() < 10) out->fracDigits += c;
        state = FracDigits;
      } else if (state == Start || state == Minus || state == IntDigits) {
        out->intDigits += c;
        state = (c == QLatin1Char('0') && state != IntDigits) ? SingleZero : IntDigits;
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  return state == SingleZero || state == IntDigits || state == FracDigits;
}
}  // namespace

QString AmtTextToCN(const QString &text) {
  if (text.size() >= 31) return {};
  ParsedAmount a;
  if (!parsePlain(text, &a)) return {};
  // More than 17 integer digits have no unit in the table.
  if (a.intDigits.size() > 17) return {};

  const int jiao = a.fracDigits.size() >= 1 ? a.fracDigits[0].digitValue() : 0;
  const int fen = a.fracDigits.size() >= 2 ? a.fracDigits[1].digitValue() : 0;
  const bool hasFraction = jiao != 0 || fen != 0;
  const bool zeroInteger = a.intDigits == QLatin1String("0");

  QString r;
  if (a.negative) r += unitCN(20);

  const int len = a.intDigits.size();
  auto digitAtPlace = [&](int n) { return n <= len ? a.intDigits[len - n].digitValue() : 0; };
  bool zeroPending = false;
  for (int i = 0; i < len; ++i) {
    const int n = len - i;
    const int p = (n - 1) % 4;
    const int d = a.intDigits[i].digitValue();
    if (d != 0) {
      if (zeroPending) {
        r += digitCN(0);
        zeroPending = false;
      }
      r += digitCN(d) + unitCN(n);
    } else if (p != 0) {
      zeroPending = true;
    } else {
      if (zeroInteger && !hasFraction) r += digitCN(0);  // 0 gives 零元整
      if (!(zeroInteger && hasFraction)) {
        if (n == 1) {
          r += unitCN(1);
        } else if (digitAtPlace(n + 1) != 0 || digitAtPlace(n + 2) != 0 || digitAtPlace(n + 3) != 0) {
          r += unitCN(n);  // 万, 亿, 万亿, 亿亿 only for a group that is not all zeros
        }
      }
      zeroPending = false;  // a zero run that ends at a group end is not spoken
    }
  }

  if (!hasFraction) {
    r += unitCN(0);
  } else {
    if (jiao != 0)
      r += digitCN(jiao) + unitCN(18);
    else if (!zeroInteger)
      r += digitCN(0);
    if (fen != 0) r += digitCN(fen) + unitCN(19);
  }
  return r;
}

QString AmtToCN(double amount) { return AmtTextToCN(GeneralFloatText(amount)); }

double ReceivedAmount(double amount) {
  if (!std::isfinite(amount)) return amount;
  return ParseNumberText(FixedFloatText(amount, 2)).value_or(amount);
}

QString DigitColumnName(int position) {
  if (position < 0 || position >= kDigitColumnCount) return {};
  return QString::fromLatin1(kColumns[position]);
}

QString AmtDigitWith(int position, double amount, const QString &amtunit) {
  const QString t = amtunit + FixedFloatText(amount, 2);
  const int L = t.size();
  auto at = [&](int oneBased) { return (oneBased >= 1 && oneBased <= L) ? QString(t[oneBased - 1]) : QString(); };
  switch (position) {
    case 0:
      return at(L);
    case 1:
      return at(L - 1);
    case 2:
      return at(L - 3);  // the decimal point at L - 2 is skipped
    case 13:
      return L >= 15 ? t.left(L - 14) : QString();
    default:
      if (position >= 3 && position <= 12) return L >= position + 2 ? at(L - position - 1) : QString();
      return {};
  }
}

QString AmtDigit(int position, double amount) { return AmtDigitWith(position, amount, CurrentSettings().amtunit); }

QString FormatAmtWith(double amount, int amtpoint) { return AmountText(amount, amtpoint); }

QString FormatAmt(double amount) { return FormatAmtWith(amount, CurrentSettings().amtpoint); }

double Round6(double value) {
  if (!std::isfinite(value)) return value;
  return ParseNumberText(FixedFloatText(value, 6)).value_or(value);
}

std::optional<double> ParseAmountText(const QString &text) {
  // Typed amounts are plain decimals: an exponent ("1e5") counts as letters.
  static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  if (!plain.match(text.trimmed()).hasMatch()) return std::nullopt;
  return ParseNumberText(text);
}
