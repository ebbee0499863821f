#include "receipts/formula.h"

#include <cmath>

#include "core/floattext.h"

namespace {
const QString kPrefix = QStringLiteral("公式错误");
const QString kEmpty = QStringLiteral("公式错误，公式为空！");
const QString kIllegal = QStringLiteral("公式错误，公式含有非法运算符！");
const QString kNoClosing = QStringLiteral("公式错误，没有配对的”)“！");
const QString kMulAtEdge = QStringLiteral("公式错误，首或尾字符是*/运算符！");
const QString kMulTrailing = QStringLiteral("公式错误，尾字符是”+-*/”运算符！");
const QString kAddAtEnd = QStringLiteral("公式错误，尾字符是“+-”运算符！");
const QString kAddTrailing = QStringLiteral("公式错误，尾字符是+-运算符！");
const QString kDivZero = QStringLiteral("公式错误，除数为零，无意义！");
const QString kGeneral = QStringLiteral("公式错误！");

// A failed conversion anywhere inside ends the evaluation with kGeneral.
struct ConversionFailed {};

double toNumber(const QString &text) {
  const auto v = ParseNumberText(text);
  if (!v) throw ConversionFailed{};
  return *v;
}

QString numberText(double v) {
  if (!std::isfinite(v)) throw ConversionFailed{};
  return GeneralFloatText(v);
}

bool isAddSub(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }
bool isMulDiv(QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('/'); }
bool isOperator(QChar c) { return isAddSub(c) || isMulDiv(c); }

int findFrom(const QString &t, int from, bool (*pred)(QChar)) {
  for (int i = from; i < t.size(); ++i)
    if (pred(t[i])) return i;
  return -1;
}

// Products and quotients, left to right. A "-" right after * or / negates
// that one product, and so does a sign in front of the left operand that
// follows another operator or starts the text ("1--2*3", "1+-2*3"); the
// product's sign is then merged into the operator in front of it, so "3+2*-1"
// gives 3-2, "1--2*-3" gives 1-6 and "-2*-3" gives 6.
bool evalProducts(QString &t, QString *message) {
  for (;;) {
    const int l = findFrom(t, 0, isMulDiv);
    if (l < 0) return true;
    if (l == 0 || l == t.size() - 1) {
      *message = kMulAtEdge;
      return false;
    }
    int b = -1;  // last + or - before l
    for (int i = l - 1; i >= 0; --i)
      if (isAddSub(t[i])) {
        b = i;
        break;
      }
    // A sign that is not a binary operator belongs to the left operand.
    if (b >= 0 && (b == 0 || isOperator(t[b - 1]))) --b;
    const QString left = t.mid(b + 1, l - b - 1);
    int k = findFrom(t, l + 1, isOperator);
    if (k == t.size() - 1) {
      *message = kMulTrailing;
      return false;
    }
    bool negate = false;
    if (t[l + 1] == QLatin1Char('-')) {
      t.remove(l + 1, 1);
      negate = true;
      k = findFrom(t, l + 1, isOperator);
    }
    if (k < 0) k = t.size();
    const QString right = t.mid(l + 1, k - l - 1);
    if (t[l] == QLatin1Char('/') && right == QLatin1String("0")) {
      *message = kDivZero;
      return false;
    }
    const double a = toNumber(left);
    double c = toNumber(right);
    if (negate) c = -c;
    double r = t[l] == QLatin1Char('*') ? a * c : a / c;
    QString head = t.left(b + 1);
    if (r < 0) {
      r = -r;
      if (head.endsWith(QLatin1Char('+')))
        head[head.size() - 1] = QLatin1Char('-');
      else if (head.endsWith(QLatin1Char('-')))
        head[head.size() - 1] = QLatin1Char('+');
      else
        head += QLatin1Char('-');
    }
    t = head + numberText(r) + t.mid(k);
  }
}

// Sums and differences, left to right; a leading sign belongs to the first
// number, and "+-" / "--" take the following number negative.
QString evalSums(QString t) {
  for (;;) {
    const int j = findFrom(t, 1, isAddSub);
    if (j < 0) return numberText(toNumber(t));
    if (j == t.size() - 1) return kAddAtEnd;
    int k = findFrom(t, j + 1, isAddSub);
    if (k == t.size() - 1) return kAddTrailing;
    bool negate = false;
    if (t[j + 1] == QLatin1Char('-')) {
      t.remove(j + 1, 1);
      negate = true;
      k = findFrom(t, j + 1, isAddSub);
    }
    if (k < 0) k = t.size();
    const double a = toNumber(t.left(j));
    double c = toNumber(t.mid(j + 1, k - j - 1));
    if (negate) c = -c;
    const double r = t[j] == QLatin1Char('+') ? a + c : a - c;
    t = numberText(r) + t.mid(k);
  }
}

QString evaluate(const QString &formula) {
  QString t;
  for (QChar c : formula)
    if (!c.isSpace()) t += c;
  if (t.isEmpty()) return kEmpty;
  static const QString allowed = QStringLiteral("0123456789()*+-./[]{}");
  for (QChar c : t)
    if (!allowed.contains(c)) return kIllegal;
  t.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char('{'), QLatin1Char('('));
  t.replace(QLatin1Char(']'), QLatin1Char(')')).replace(QLatin1Char('}'), QLatin1Char(')'));

  for (int open = t.lastIndexOf(QLatin1Char('(')); open >= 0; open = t.lastIndexOf(QLatin1Char('('))) {
    const int close = t.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0) return kNoClosing;
    const QString inner = evaluate(t.mid(open + 1, close - open - 1));
    if (IsFormulaError(inner)) return inner;
    t = t.left(open) + inner + t.mid(close + 1);
  }

  QString message;
  if (!evalProducts(t, &message)) return message;
  return evalSums(t);
}
}  // namespace

bool IsFormulaError(const QString &result) { return result.startsWith(kPrefix); }

QString EvalFormula(const QString &formula) {
  try {
    return evaluate(formula);
  } catch (const ConversionFailed &) {
    return kGeneral;
  }
}

std::optional<double> FormulaValue(const QString &formula) {
  const QString r = EvalFormula(formula);
  if (IsFormulaError(r)) return std::nullopt;
  return ParseNumberText(r);
}
