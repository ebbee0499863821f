#include "printing/fielddisplay.h"

#include <QSet>
#include <functional>

#include "printing/printfields.h"
#include "printing/report/reportdata.h"
#include "printing/report/reportexpr.h"

namespace {

const QString &LinePrefix() {
  static const QString prefix = QStringLiteral("明细");
  return prefix;
}

bool IsHeaderField(const QString &name) {
  static const QSet<QString> fields = [] {
    const QStringList all = HeaderFieldAliases();
    return QSet<QString>(all.begin(), all.end());
  }();
  return fields.contains(name);
}

bool IsLineField(const QString &name) {
  static const QSet<QString> fields = [] {
    const QStringList all = LineFieldAliases();
    return QSet<QString>(all.begin(), all.end());
  }();
  return fields.contains(name);
}

// The characters of a name in an expression, as the expression parser reads them.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '#'; }

int WordEnd(const QString &s, int at) {
  while (at < s.size() && IsWordChar(s[at])) ++at;
  return at;
}

QChar NextNonSpace(const QString &s, int at) {
  while (at < s.size() && s[at].isSpace()) ++at;
  return at < s.size() ? s[at] : QChar();
}

// A plain name can stand for a field only where the parser would not take
// it for a call, a data set or part of a longer name.
bool EndsPlainName(const QString &s, int at) {
  if (at < s.size() && IsWordChar(s[at])) return false;
  const QChar next = NextNonSpace(s, at);
  return next != '(' && next != '.';
}

// Rewrites the words of one expression (the text between its brackets);
// quoted parts pass unchanged. `word` gets the expression, the word's start
// and end, and returns the replacement and where to go on, or an empty
// string to keep the word.
using WordRewrite = std::function<QString(const QString &, int, int, int *)>;

QString RewriteExpression(const QString &s, const WordRewrite &word) {
  QString out;
  int i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c == '\'' || c == '"') {
      int close = s.indexOf(c, i + 1);
      if (close < 0) close = s.size() - 1;
      out += s.mid(i, close - i + 1);
      i = close + 1;
    } else if (IsWordChar(c)) {
      const int end = WordEnd(s, i);
      int next = end;
      // A word after a dot belongs to what stands before it; a word that
      // starts with a digit is a number.
      const bool free = !(i > 0 && s[i - 1] == '.') && !c.isDigit();
      const QString replaced = free ? word(s, i, end, &next) : QString();
      if (replaced.isEmpty()) {
        out += s.mid(i, end - i);
        i = end;
      } else {
        out += replaced;
        i = next;
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Applies the rewrite to every [expression] of a memo text, found as the
// report engine finds them; the literal text between them is kept.
QString RewriteMemo(const QString &text, const WordRewrite &word) {
  QString out;
  int pos = 0;
  while (pos < text.size()) {
    const int open = text.indexOf('[', pos);
    if (open < 0) break;
    const int close = report::ClosingBracket(text, open);
    if (close < 0) break;
    out += text.mid(pos, open + 1 - pos);
    out += RewriteExpression(text.mid(open + 1, close - open - 1), word);
    out += ']';
    pos = close + 1;
  }
  return out + text.mid(pos);
}

}  // namespace

QString DisplayText(const QString &memoText) {
  return RewriteMemo(memoText, [](const QString &s, int start, int end, int *next) {
    const QString dataSet = s.mid(start, end - start);
    const bool header = dataSet == QLatin1String(report::kHeaderDataSet);
    if (!header && dataSet != QLatin1String(report::kLineDataSet)) return QString();
    if (end + 1 >= s.size() || s[end] != '.' || s[end + 1] != '"') return QString();
    const int close = s.indexOf('"', end + 2);
    if (close < 0 || !EndsPlainName(s, close + 1)) return QString();
    const QString field = s.mid(end + 2, close - end - 2);
    if (header ? !IsHeaderField(field) : !IsLineField(field)) return QString();
    *next = close + 1;
    return header ? field : LinePrefix() + '.' + field;
  });
}

QString StoredText(const QString &shownText) {
  return RewriteMemo(shownText, [](const QString &s, int start, int end, int *next) {
    const QString name = s.mid(start, end - start);
    if (name == LinePrefix() && end + 1 < s.size() && s[end] == '.') {
      const int fieldEnd = WordEnd(s, end + 1);
      const QString field = s.mid(end + 1, fieldEnd - end - 1);
      if (!IsLineField(field) || !EndsPlainName(s, fieldEnd)) return QString();
      *next = fieldEnd;
      return QStringLiteral("%1.\"%2\"").arg(QLatin1String(report::kLineDataSet), field);
    }
    if (!IsHeaderField(name) || !EndsPlainName(s, end)) return QString();
    *next = end;
    return QStringLiteral("%1.\"%2\"").arg(QLatin1String(report::kHeaderDataSet), name);
  });
}
