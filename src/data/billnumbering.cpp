#include "data/billnumbering.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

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
    const QVariantList r = QueryRow(OnServer() ? ruleSql + QStringLiteral(" for update") : ruleSql, {int(rule)});
    if (r.size() < 7) return {};
    const QString mark = r[0].toString();
    const QString codetype = r[1].toString();
    const QString separator = r[2].toString();
    const QString startno = r[3].toString();
    const QString table = r[4].toString();
    const bool dateseparator = IsYes(r[5]);
    const bool notype = IsYes(r[6]);
    if (!isIdentifier(table)) return {};

    // Only the length of startno counts; an empty one would allow no serial
    // at all, so it counts as the default "0001".
    const int W = startno.isEmpty() ? 4 : startno.size();
    const QString K = table.startsWith(QLatin1String("aa_")) ? QStringLiteral("tablecode") : QStringLiteral("billcode");
    const CodeShape shape = RuleCodeShape(mark, codetype, separator, dateseparator, notype, today);

    // The longest stored code, from the end of the code-length index.
    const int longest = QueryValue(QStringLiteral("select max(length(%1)) from %2").arg(K, table)).toInt();
    const SerialQuery search = HighestSerialQuery(table, K, shape, longest);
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

SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape, int longestCode) {
  return HighestSerialQuery(table, column, shape, CurrentEngine(), longestCode);
}

SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape, SqlEngine engine,
                               int longestCode) {
  SerialQuery q;
  const bool server = engine == SqlEngine::Postgres;
  const int serialStart = shape.prefixLength + 1;
  if (shape.prefixPattern.isEmpty()) {
    // Every code of the shape lies between prefix + "0" and prefix + ":"
    // (the character after "9") and has a digits-only serial. Among the
    // codes of one length the highest serial is the last code in byte
    // order; serials of different lengths (after 99 comes 100, or a code
    // typed with leading zeros) are compared as numbers.
    const QString code = server ? column + QStringLiteral(" collate \"C\"") : column;
    const QString digitsOnly =
        server ? QStringLiteral("substr(%1,%2) ~ '^[0-9]+$'") : QStringLiteral("substr(%1,%2) not glob '*[^0-9]*'");
    const QString probe =
        QStringLiteral(
            "select (select cast(substr(%1,%2) as %3) from %4 where length(%1)=%5 and %6>=(select lo from "
            "bounds) and %6<(select hi from bounds) and ") +
        digitsOnly + QStringLiteral(" order by %6 desc limit 1) v");
    const int mostDigits =
        longestCode < 0 ? kMaxSerialDigits : std::clamp(longestCode - shape.prefixLength, 0, kMaxSerialDigits);
    if (mostDigits == 0) {
      q.sql = QStringLiteral("select null");
      return q;
    }
    QStringList probes;
    for (int digits = 1; digits <= mostDigits; ++digits) {
      probes << probe.arg(column)
                    .arg(serialStart)
                    .arg(server ? QStringLiteral("bigint") : QStringLiteral("integer"), table)
                    .arg(shape.prefixLength + digits)
                    .arg(code);
    }
    // The bounds are bound once and read by every probe.
    q.binds << shape.prefix + QLatin1Char('0') << shape.prefix + QLatin1Char(':');
    q.sql = QStringLiteral("with bounds(lo,hi) as (select ?,?) select max(v) from (") +
            probes.join(QStringLiteral(" union all ")) + QStringLiteral(") probes");
    return q;
  }
  if (server) {
    // The prefix, then one to eighteen digits and nothing else.
    q.sql = QStringLiteral("select max(cast(substr(%1,?) as bigint)) from %2 where %1 ~ ?").arg(column, table);
    q.binds << serialStart
            << QStringLiteral("^") + shape.prefixRegex + QStringLiteral("[0-9]{1,%1}$").arg(kMaxSerialDigits);
    return q;
  }
  // An index range: every code that begins with the fixed start, then the
  // ones whose date digits and serial have the shape.
  q.binds << serialStart;
  QStringList where;
  if (!shape.fixedStart.isEmpty()) {
    where << QStringLiteral("%1>=? and %1<?");
    q.binds << shape.fixedStart << shape.fixedStart + QString::fromUcs4(U"\U0010FFFF", 1);
  }
  where << QStringLiteral("%1 glob ?");
  q.binds << shape.prefixPattern + QStringLiteral("*");
  // The serial is everything after the prefix and must be digits only; a
  // serial that outgrew its width is read whole (after 99 comes 100).
  where << QStringLiteral("length(%1)>? and length(%1)<=? and substr(%1,?) not glob '*[^0-9]*'");
  q.binds << shape.prefixLength << shape.prefixLength + kMaxSerialDigits << serialStart;
  q.sql =
      (QStringLiteral("select max(cast(substr(%1,?) as integer)) from %2 where ") + where.join(QStringLiteral(" and ")))
          .arg(column, table);
  return q;
}

QStringList CodeLengthIndexSql(SqlEngine engine) {
  const QString code = engine == SqlEngine::Postgres ? QStringLiteral("(%2 collate \"C\")") : QStringLiteral("%2");
  const QString sql =
      QStringLiteral("create index if not exists ix_%1_codelength on %1(length(%2),") + code + QStringLiteral(")");
  return {sql.arg(QStringLiteral("ss_sale"), QStringLiteral("billcode")),
          sql.arg(QStringLiteral("aa_goods"), QStringLiteral("tablecode")),
          sql.arg(QStringLiteral("aa_company"), QStringLiteral("tablecode")),
          sql.arg(QStringLiteral("aa_staff"), QStringLiteral("tablecode"))};
}
