#include "data/billnumbering.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include "data/sharedm.h"

namespace {
// Serials longer than this are not serials of a rule (qint64 range).
constexpr int kMaxSerialDigits = 18;

QString likeEscaped(const QString &text) {
  QString t;
  for (QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) t += QLatin1Char('\\');
    t += c;
  }
  return t;
}

bool isIdentifier(const QString &name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(name).hasMatch();
}

QString serialText(qint64 serial, int width) {
  const QString digits = QString::number(serial);
  if (digits.size() > width) return digits;
  return PadSerial(serial).right(width);
}
}  // namespace

QStringList CodeTypes() {
  return {QStringLiteral("年"), QStringLiteral("年月"), QStringLiteral("月年"), QStringLiteral("年月日"),
          QStringLiteral("月日年"), QStringLiteral("自定义")};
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

QString CodePrefix(const QString &billmark, const QString &codetype, const QString &separator,
                   bool dateseparator, const QDate &date) {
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

QString NextCode(int rule) { return NextCode(rule, QDate::currentDate()); }

QString NextCode(int rule, const QDate &today) {
  try {
    QSqlQuery q = ExecSql(QStringLiteral("select billmark,codetype,separator,startno,tablename,dateseparator,notype "
                                         "from xt_billconfig where billconfigid=?"),
                          {rule});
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
    const QString P = CodePrefix(mark, codetype, separator, dateseparator, today);
    const int lenP = P.size();

    // The serial part of every candidate code. A serial that has outgrown
    // its width is read whole (so after 99 comes 100, then 101).
    QString sql;
    QVariantList binds;
    if (P.isEmpty()) {
      sql = QStringLiteral("select %1 from %2 where %1 is not null");
    } else if (notype) {
      sql = QStringLiteral("select substr(%1,?) from %2 where %1 like ? escape '\\'");
      binds << lenP + 1 << (QStringLiteral("%") + likeEscaped(P) + QStringLiteral("%"));
    } else {
      sql = QStringLiteral("select substr(%1,-max(?,length(%1)-?)) from %2 where length(%1)>0");
      binds << W << lenP;
    }
    QSqlQuery codes = ExecSql(sql.arg(K, table), binds);
    qint64 highest = 0;
    while (codes.next()) {
      QString serialPart = codes.value(0).toString();
      if (serialPart.size() < W) serialPart = QString(W - serialPart.size(), QLatin1Char('0')) + serialPart;
      // Codes typed by hand without a number at the end are not counted.
      const qint64 n = TrailingSerial(serialPart, serialPart.size());
      if (n > highest) highest = n;
    }
    codes.finish();

    qint64 next = highest >= 1 ? highest + 1 : 1;
    QString code = P + serialText(next, W);
    const QString exists = QStringLiteral("select 1 from %2 where %1=? limit 1").arg(K, table);
    for (int guard = 0; guard < 100000 && QueryValue(exists, {code}).isValid(); ++guard) {
      ++next;
      code = P + serialText(next, W);
    }
    return code;
  } catch (const DbError &) {
    return {};
  }
}
