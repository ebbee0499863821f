#include "data/billnumbering.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include "data/database.h"

namespace {
// Serials longer than this are not serials of a rule (qint64 range).
constexpr int kMaxSerialDigits = 18;

bool isIdentifier(const QString &name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(name).hasMatch();
}

// GLOB pattern matching `text` literally.
QString globEscaped(const QString &text) {
  QString t;
  for (QChar c : text) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
      t += QLatin1Char('[') + QString(c) + QLatin1Char(']');
    else
      t += c;
  }
  return t;
}

// Characters as SQLite's length() counts them.
int characterCount(const QString &text) { return static_cast<int>(text.toUcs4().size()); }

QString serialText(qint64 serial, int width) {
  const QString digits = QString::number(serial);
  if (digits.size() > width) return digits;
  return PadSerial(serial).right(width);
}
}  // namespace

QStringList CodeTypes() {
  return {QStringLiteral("年"),     QStringLiteral("年月"),   QStringLiteral("月年"),
          QStringLiteral("年月日"), QStringLiteral("月日年"), QStringLiteral("自定义")};
}

QString CodeDatePart(const QString &codetype, const QString &dateSeparator, const QDate &date) {
  const QString y = date.toString(QStringLiteral("yyyy"));
  const QString m = date.toString(QStringLiteral("MM"));
  const QString d = date.toString(QStringLiteral("dd"));
  const QString &s = dateSeparator;
  if (codetype == QStringLiteral("年")) return y;
  if (codetype == QStringLiteral("年月")) return y + s + m;
  if (codetype == QStringLiteral("月年")) return m + s + y;
  if (codetype == QStringLiteral("年月日")) return y + s + m + s + d;
  if (codetype == QStringLiteral("月日年")) return m + s + d + s + y;
  return {};
}

QString CodePrefix(const QString &billmark, const QString &codetype, const QString &separator, bool dateseparator,
                   const QDate &date) {
  const QString datePart = CodeDatePart(codetype, dateseparator ? separator : QString(), date);
  if (datePart.isEmpty()) return billmark + separator;
  return billmark + separator + datePart + separator;
}

qint64 TrailingSerial(const QString &code, int width) {
  if (code.size() < width) return 0;
  const QString tail = code.right(width);
  int start = tail.size();
  while (start > 0 && tail[start - 1] >= QLatin1Char('0') && tail[start - 1] <= QLatin1Char('9')) --start;
  const QString digits = tail.mid(start);
  if (digits.isEmpty() || digits.size() > kMaxSerialDigits) return -1;
  return digits.toLongLong();
}

QString PadSerial(qint64 number) {
  const QString digits = QString::number(number);
  if (digits.size() > 15) return digits;
  return QString(15 - digits.size(), QLatin1Char('0')) + digits;
}

QString NextCode(BillRule rule) { return NextCode(rule, QDate::currentDate()); }

QString NextCode(BillRule rule, const QDate &today) {
  try {
    const QString ruleSql = QStringLiteral(
        "select billmark,codetype,separator,startno,tablename,dateseparator,notype "
        "from xt_billconfig where billconfigid=?");
    QSqlQuery q = ExecSql(OnServer() ? ruleSql + QStringLiteral(" for update") : ruleSql, {int(rule)});
    if (!q.next()) return {};
    const QString mark = q.value(0).toString();
    const QString codetype = q.value(1).toString();
    const QString separator = q.value(2).toString();
    const QString startno = q.value(3).toString();
    const QString table = q.value(4).toString();
    const bool dateseparator = IsYes(q.value(5));
    const bool notype = IsYes(q.value(6));
    q.finish();
    if (!isIdentifier(table)) return {};

    // Only the length of startno counts; an empty one would allow no serial
    // at all, so it counts as the default "0001".
    const int W = startno.isEmpty() ? 4 : startno.size();
    const QString K = table.startsWith(QLatin1String("aa_")) ? QStringLiteral("tablecode") : QStringLiteral("billcode");
    const CodeShape shape = RuleCodeShape(mark, codetype, separator, dateseparator, notype, today);

    const SerialQuery search = HighestSerialQuery(table, K, shape);
    const QVariant found = QueryValue(search.sql, search.binds);
    const qint64 highest = found.isNull() ? 0 : found.toLongLong();

    qint64 next = highest >= 1 ? highest + 1 : 1;
    QString code = shape.prefix + serialText(next, W);
    const QString exists = QStringLiteral("select 1 from %2 where %1=? limit 1").arg(K, table);
    for (int guard = 0; guard < 100000 && QueryValue(exists, {code}).isValid(); ++guard) {
      ++next;
      code = shape.prefix + serialText(next, W);
    }
    return code;
  } catch (const DbError &) {
    return {};
  }
}

CodeShape RuleCodeShape(const QString &billmark, const QString &codetype, const QString &separator, bool dateseparator,
                        bool notype, const QDate &today) {
  CodeShape shape;
  shape.prefix = CodePrefix(billmark, codetype, separator, dateseparator, today);
  shape.prefixLength = characterCount(shape.prefix);
  const QString datePart = CodeDatePart(codetype, dateseparator ? separator : QString(), today);
  if (notype || datePart.isEmpty()) {
    shape.fixedStart = shape.prefix;
    shape.prefixRegex = RegexEscaped(shape.prefix);
    return shape;
  }
  // The serial runs on across days: the date digits may be any digits.
  shape.fixedStart = billmark + separator;
  QString datePattern;
  QString dateRegex;
  for (QChar c : datePart) {
    datePattern += c.isDigit() ? QStringLiteral("[0-9]") : globEscaped(QString(c));
    dateRegex += c.isDigit() ? QStringLiteral("[0-9]") : RegexEscaped(QString(c));
  }
  shape.prefixPattern = globEscaped(shape.fixedStart) + datePattern + globEscaped(separator);
  shape.prefixRegex = RegexEscaped(shape.fixedStart) + dateRegex + RegexEscaped(separator);
  return shape;
}

void LockNumberingRule(BillRule rule) {
  if (OnServer())
    QueryValue(QStringLiteral("select 1 from xt_billconfig where billconfigid=? for update"), {int(rule)});
}

SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape) {
  return HighestSerialQuery(table, column, shape, CurrentEngine());
}

SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape, SqlEngine engine) {
  SerialQuery q;
  if (engine == SqlEngine::Postgres) {
    // The prefix, then one to eighteen digits and nothing else.
    q.sql = QStringLiteral("select max(cast(substr(%1,?) as bigint)) from %2 where %1 ~ ?").arg(column, table);
    q.binds << shape.prefixLength + 1
            << QStringLiteral("^") + shape.prefixRegex + QStringLiteral("[0-9]{1,%1}$").arg(kMaxSerialDigits);
    return q;
  }
  q.binds << shape.prefixLength + 1;
  QStringList where;
  if (!shape.fixedStart.isEmpty()) {
    // An index range: every code that begins with the fixed start.
    where << QStringLiteral("%1>=? and %1<?");
    q.binds << shape.fixedStart << shape.fixedStart + QString::fromUcs4(U"\U0010FFFF", 1);
  }
  if (!shape.prefixPattern.isEmpty()) {
    where << QStringLiteral("%1 glob ?");
    q.binds << shape.prefixPattern + QStringLiteral("*");
  }
  // The serial is everything after the prefix and must be digits only; a
  // serial that outgrew its width is read whole (after 99 comes 100).
  where << QStringLiteral("length(%1)>? and length(%1)<=? and substr(%1,?) not glob '*[^0-9]*'");
  q.binds << shape.prefixLength << shape.prefixLength + kMaxSerialDigits << shape.prefixLength + 1;
  q.sql =
      (QStringLiteral("select max(cast(substr(%1,?) as integer)) from %2 where ") + where.join(QStringLiteral(" and ")))
          .arg(column, table);
  return q;
}
