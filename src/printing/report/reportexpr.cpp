/*
 * Evaluates the bracketed expressions inside memo text and formats their values. ExpandMemo finds
 * each [...] with ClosingBracket, evaluates its inside with a recursive-descent Parser, and
 * formats the value with FormatValue. Failures are written into the text and returned. The parser
 * handles sums, products, unary minus, parentheses, quoted text, field references, numbers,
 * function calls and the names PAGE#, PAGE, DATE and TIME, reading fields at the context's current
 * rows. HTML memos have character references decoded after expansion.
 */
#include "printing/report/reportexpr.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace report {

namespace {

// Only numeric QVariant types count, so a field holding "3" as text is not numeric.
bool IsNumeric(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

double ToNumber(const QVariant &v, bool *ok) {
  if (IsNumeric(v)) {
    *ok = true;
    return v.toDouble();
  }
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) {
    *ok = true;
    return 0;
  }
  return s.toDouble(ok);
}

QString PlainText(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    const double d = v.toDouble();
    // Whole values below 1e15 print without decimals (12.0 gives "12"); others print with 15
    // significant digits, so 0.1 + 0.2 gives "0.3".
    if (std::fabs(d) < 1e15 && d == std::floor(d)) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
  }
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd");
  return v.toString();
}

// Precedence runs expr (+, -) over term (*, /) over unary (-) over primary. Only the first error
// is kept, and depth_ counts nesting so a deep expression fails instead of recursing without end.
class Parser {
 public:
  Parser(const QString &text, const ExprContext &ctx) : s_(text), ctx_(ctx) {}

  QVariant parse(QString *error) {
    QVariant v = expr();
    skipSpace();
    // Text left after a complete expression is an error, e.g. "1 2".
    if (error_.isEmpty() && pos_ < s_.size()) fail(QStringLiteral("无法识别的内容：%1").arg(s_.mid(pos_)));
    if (!error_.isEmpty()) {
      *error = error_;
      return QVariant();
    }
    return v;
  }

 private:
  void fail(const QString &message) {
    if (error_.isEmpty()) error_ = message;
  }
  void skipSpace() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }
  bool take(QChar c) {
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // '+' adds only when both sides are numeric; otherwise it joins their text, so 'No. ' + 5 gives
  // "No. 5" and a text field "3" + 4 gives "34".
  QVariant expr() {
    QVariant left = term();
    for (;;) {
      // Once an error is set, parsing stops consuming input.
      if (!error_.isEmpty()) return QVariant();
      if (take('+')) {
        const QVariant right = term();
        if (IsNumeric(left) && IsNumeric(right))
          left = left.toDouble() + right.toDouble();
        else
          left = PlainText(left) + PlainText(right);
      } else if (take('-')) {
        // Unlike '+', minus always works on numbers.
        left = arith(left, term(), '-');
      } else {
        return left;
      }
    }
  }

  QVariant term() {
    QVariant left = unary();
    for (;;) {
      if (!error_.isEmpty()) return QVariant();
      if (take('*'))
        left = arith(left, unary(), '*');
      else if (take('/'))
        left = arith(left, unary(), '/');
      else
        return left;
    }
  }

  // Both sides are converted with ToNumber, so '' * 3 gives 0. Division by zero is an error rather
  // than an infinity.
  QVariant arith(const QVariant &a, const QVariant &b, char op) {
    bool okA = false, okB = false;
    const double x = ToNumber(a, &okA), y = ToNumber(b, &okB);
    if (!okA || !okB) {
      // Names the operand that failed: b when a converted, else a.
      fail(QStringLiteral("不是数字：%1").arg(okA ? PlainText(b) : PlainText(a)));
      return QVariant();
    }
    if (op == '-') return x - y;
    if (op == '*') return x * y;
    if (y == 0) {
      fail(QStringLiteral("除数为零"));
      return QVariant();
    }
    return x / y;
  }

  QVariant unary() {
    // Chains of minus signs count toward the same depth limit as parentheses.
    if (take('-')) {
      if (++depth_ > kMaxDepth) {
        fail(QStringLiteral("表达式嵌套过深"));
        return QVariant();
      }
      bool ok = false;
      const double v = ToNumber(unary(), &ok);
      if (!ok) fail(QStringLiteral("不是数字"));
      --depth_;
      return -v;
    }
    return primary();
  }

  QString identifier() {
    skipSpace();
    const int start = pos_;
    while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == '_' || s_[pos_] == '#')) ++pos_;
    return s_.mid(start, pos_ - start);
  }

  QVariant fieldValue(const QString &dataSet, const QString &field) {
    const DataSet *ds = ctx_.dataSets.value(dataSet);
    if (!ds) {
      // The case-insensitive fallback keeps the last matching data set in iteration order.
      for (auto it = ctx_.dataSets.begin(); it != ctx_.dataSets.end(); ++it)
        if (it.key().compare(dataSet, Qt::CaseInsensitive) == 0) ds = it.value();
    }
    if (!ds) {
      fail(QStringLiteral("未知数据集：%1").arg(dataSet));
      return QVariant();
    }
    const int index = ds->fieldIndex(field);
    if (index < 0) {
      fail(QStringLiteral("未知字段：%1.\"%2\"").arg(dataSet, field));
      return QVariant();
    }
    // The row comes from currentRow under the data set's own name; a missing entry gives -1 and so
    // an empty value.
    return ds->value(ctx_.currentRow.value(ds->name(), -1), index);
  }

  // After the data set name and the dot: "field name".
  QVariant fieldAfterDot(const QString &dataSet) {
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '"') {
      fail(QStringLiteral("字段名应写在双引号中：%1").arg(dataSet));
      return QVariant();
    }
    // The field name runs to the next double quote; there is no escape for a quote inside it.
    const int end = s_.indexOf('"', pos_ + 1);
    if (end < 0) {
      fail(QStringLiteral("字段名缺少右引号"));
      return QVariant();
    }
    const QString field = s_.mid(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return fieldValue(dataSet, field);
  }

  QVariant primary() {
    skipSpace();
    if (pos_ >= s_.size()) {
      fail(QStringLiteral("表达式不完整"));
      return QVariant();
    }
    const QChar c = s_[pos_];
    if (c == '(') {
      // A damaged template must not exhaust the stack.
      if (++depth_ > kMaxDepth) {
        fail(QStringLiteral("括号嵌套过深"));
        return QVariant();
      }
      ++pos_;
      QVariant v = expr();
      if (!take(')')) fail(QStringLiteral("缺少右括号"));
      --depth_;
      return v;
    }
    if (c == '\'') {  // 'text', '' inside stands for one apostrophe
      QString out;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) {
          fail(QStringLiteral("文字缺少右引号"));
          return QVariant();
        }
        if (s_[pos_] == '\'') {
          // E.g. 'it''s' yields it's.
          if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
            out += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          return out;
        }
        out += s_[pos_++];
      }
    }
    // Reads the <dataset."field"> form.
    if (c == '<') {
      ++pos_;
      const QString ds = identifier();
      if (ds.isEmpty() || !take('.')) {
        fail(QStringLiteral("字段引用应写成 <数据集.\"字段\">"));
        return QVariant();
      }
      QVariant v = fieldAfterDot(ds);
      if (!take('>')) fail(QStringLiteral("字段引用缺少 >"));
      return v;
    }
    // Only digits and dots are read, so ".5" parses, "1.2.3" fails and exponents are not read.
    if (c.isDigit() || c == '.') {
      const int start = pos_;
      while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == '.')) ++pos_;
      bool ok = false;
      const double v = s_.mid(start, pos_ - start).toDouble(&ok);
      if (!ok) fail(QStringLiteral("不是数字：%1").arg(s_.mid(start, pos_ - start)));
      return v;
    }
    const QString name = identifier();
    if (name.isEmpty()) {
      fail(QStringLiteral("无法识别的内容：%1").arg(s_.mid(pos_)));
      return QVariant();
    }
    // A name followed by a dot is read as the dataset."field" form without angle brackets.
    if (take('.')) return fieldAfterDot(name);
    if (take('(')) {
      if (++depth_ > kMaxDepth) {
        fail(QStringLiteral("括号嵌套过深"));
        return QVariant();
      }
      QVariantList args;
      if (!take(')')) {
        do {
          args << expr();
          if (!error_.isEmpty()) return QVariant();
        } while (take(','));
        if (!take(')')) {
          fail(QStringLiteral("函数 %1 缺少右括号").arg(name));
          return QVariant();
        }
      }
      --depth_;
      return call(name, args);
    }
    // Built-in names ignore case.
    const QString key = name.toUpper();
    if (key == "PAGE#" || key == "PAGE") return ctx_.page;
    // DATE yields a QDate, so a date display format applies to it; TIME yields text.
    if (key == "DATE") return ctx_.now.date();
    if (key == "TIME") return ctx_.now.time().toString("hh:mm:ss");
    fail(QStringLiteral("未知名称：%1").arg(name));
    return QVariant();
  }

  // Registered names match ignoring case, and the handler receives the registered spelling. A
  // known function without a handler, or with one that returns false, gives empty text, not an
  // error.
  QVariant call(const QString &name, const QVariantList &args) {
    for (const UserFunction &f : ctx_.functions) {
      if (f.name.toUpper() != name.toUpper()) continue;
      QVariant result;
      if (ctx_.handler && ctx_.handler(f.name, args, &result)) return result;
      return QString();
    }
    fail(QStringLiteral("未知函数：%1").arg(name));
    return QVariant();
  }

  static constexpr int kMaxDepth = 100;
  QString s_;
  int pos_ = 0;
  int depth_ = 0;
  const ExprContext &ctx_;
  QString error_;
};

}  // namespace

// Counts nested brackets from `open` and skips anything inside single or double quotes. For
// example, in "[A + ']']" the quoted bracket is ignored and the last character matches. Returns -1
// when no match is found.
int ClosingBracket(const QString &text, int open) {
  int depth = 0;
  QChar quote;
  for (int i = open; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '[')
      ++depth;
    else if (c == ']' && --depth == 0)
      return i;
  }
  return -1;
}

// When `error` is given, it is always written: empty on success.
QVariant Evaluate(const QString &expression, const ExprContext &context, QString *error) {
  QString localError;
  Parser parser(expression, context);
  QVariant v = parser.parse(&localError);
  if (error) *error = localError;
  return v;
}

QString FormatValue(const QVariant &value, const DisplayFormat &format) {
  if (format.kind == DisplayFormat::Number) {
    // A blank non-numeric value prints nothing in a number format.
    if (!IsNumeric(value) && value.toString().trimmed().isEmpty()) return QString();
    bool ok = false;
    const double d = ToNumber(value, &ok);
    // Text that is not a number prints as it is.
    if (!ok) return PlainText(value);
    const int point = format.pattern.indexOf('.');
    // Decimals are the pattern's characters after the point, e.g. "#,##0.00" gives 2; a pattern
    // without a point gives 0.
    const int decimals = point < 0 ? 0 : format.pattern.size() - point - 1;
    QString out = QString::number(d, 'f', decimals);
    // A comma turns on C-locale group separators, e.g. 12345.5 with "#,##0.00" gives "12,345.50".
    if (format.pattern.contains(',')) {
      QLocale c = QLocale::c();
      c.setNumberOptions(QLocale::DefaultNumberOptions);
      out = c.toString(d, 'f', decimals);
    }
    return out;
  }
  if (format.kind == DisplayFormat::Date) {
    // Date values are used directly; text is tried in three layouts, and text that fits none falls
    // through to plain text.
    QDateTime dt;
    if (value.typeId() == QMetaType::QDateTime)
      dt = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
      dt = value.toDate().startOfDay();
    else {
      const QString s = value.toString().trimmed();
      for (const char *p : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        dt = QDateTime::fromString(s, QString::fromLatin1(p));
        if (dt.isValid()) break;
      }
    }
    if (dt.isValid()) return dt.toString(format.pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format.pattern);
  }
  return PlainText(value);
}

QString DecodeCharacterReferences(const QString &text) {
  if (!text.contains('&')) return text;
  // Matches decimal references of up to 7 digits, hex references of up to 6, and the named
  // references amp, lt, gt, quot, apos and nbsp.
  static const QRegularExpression ref(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
  QString out;
  int last = 0;
  auto it = ref.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    const QString body = m.captured(1);
    if (body.startsWith('#')) {
      bool ok = false;
      const uint code = (body.size() > 1 && (body[1] == 'x' || body[1] == 'X')) ? body.mid(2).toUInt(&ok, 16)
                                                                                : body.mid(1).toUInt(&ok, 10);
      // Values beyond Unicode or in the surrogate range are kept as written, e.g. &#55296; stays
      // literal.
      if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1);
      } else {
        out += m.captured(0);
      }
    } else if (body == "amp")
      out += '&';
    else if (body == "lt")
      out += '<';
    else if (body == "gt")
      out += '>';
    else if (body == "quot")
      out += '"';
    else if (body == "apos")
      out += '\'';
    else
      out += QChar(0x00A0);
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out;
}

// Text between expressions is copied as it is; each expression is replaced by its formatted value.
ExpandResult ExpandMemo(const QString &text, const DisplayFormat &format, bool html, const ExprContext &context) {
  ExpandResult result;
  int pos = 0;
  while (pos < text.size()) {
    const int open = text.indexOf('[', pos);
    if (open < 0) break;
    const int close = ClosingBracket(text, open);
    if (close < 0) break;  // an unmatched "[" stays literal text
    result.text += text.mid(pos, open - pos);
    QString error;
    const QVariant v = Evaluate(text.mid(open + 1, close - open - 1), context, &error);
    // A failing expression leaves its message in the printed text as well as in the error list.
    if (!error.isEmpty()) {
      result.errors << error;
      result.text += QStringLiteral("{错误：%1}").arg(error);
    } else {
      result.text += FormatValue(v, format);
    }
    pos = close + 1;
  }
  result.text += text.mid(pos);
  // Decoding comes after expansion, so references in field values are decoded as well as those in
  // the template text.
  if (html) result.text = DecodeCharacterReferences(result.text);
  return result;
}

}  // namespace report
