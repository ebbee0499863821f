/*
 * Builds and runs the detail report over ss_saledetail (a) left joined to its ss_sale header (b).
 * The select list and the name-to-expression map come from the live column lists of both tables,
 * so every name the two share carries a table prefix. RunDetailReport reads the rows in one
 * forward-only pass and spreads the payment text over the split columns with SplitPayment. It
 * appends a totals row only when the whole read succeeded.
 */
#include "reports/detailreport.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/systemsettings.h"
#include "data/database.h"
#include "data/readerror.h"

namespace {

// Field names in the table's own order as the connection reports them; an unknown table gives an
// empty list.
QStringList columnsOf(const QString &table) {
  QStringList names;
  const QSqlRecord r = DbConnection().record(table);
  for (int i = 0; i < r.count(); ++i) names << r.fieldName(i);
  return names;
}

// "a.x" / "b.x" for the columns both tables have, so each keeps a name of
// its own in the result.
QString selectList() {
  // Example: with saleid in both tables and billcode only in ss_sale, this yields a.saleid as
  // "a.saleid", …, b.saleid as "b.saleid", b.billcode.
  const QStringList lines = columnsOf(QStringLiteral("ss_saledetail"));
  const QStringList heads = columnsOf(QStringLiteral("ss_sale"));
  const QSet<QString> lineSet(lines.begin(), lines.end());
  const QSet<QString> headSet(heads.begin(), heads.end());
  QStringList fields;
  for (const QString &c : lines)
    fields << (headSet.contains(c) ? QStringLiteral("a.%1 as \"a.%1\"").arg(c) : QStringLiteral("a.") + c);
  for (const QString &c : heads)
    fields << (lineSet.contains(c) ? QStringLiteral("b.%1 as \"b.%1\"").arg(c) : QStringLiteral("b.") + c);
  return fields.join(QLatin1Char(','));
}

// Code units 1 to 32: space and the control characters, but not the null character.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

}  // namespace

// The "where 1=1" lets any condition be appended with " and ".
QString DetailFrom(const QString &condition) {
  QString sql = QStringLiteral(" from ss_saledetail a left join ss_sale b on a.saleid=b.saleid where 1=1");
  if (!condition.isEmpty()) sql += QStringLiteral(" and ") + condition;
  return sql;
}

QString DetailSql(const QString &condition) {
  return QStringLiteral("select ") + selectList() + DetailFrom(condition) +
         QStringLiteral(" order by b.billcode,a.tablecode");
}

QHash<QString, QString> DetailFieldExpressions() {
  const QStringList lines = columnsOf(QStringLiteral("ss_saledetail"));
  const QStringList heads = columnsOf(QStringLiteral("ss_sale"));
  const QSet<QString> lineSet(lines.begin(), lines.end());
  const QSet<QString> headSet(heads.begin(), heads.end());
  QHash<QString, QString> exprs;
  // Keys are the lower-cased result names selectList produces and values the qualified columns, so
  // a shared saleid gives "a.saleid"→"a.saleid" and "b.saleid"→"b.saleid", while billcode gives
  // "billcode"→"b.billcode".
  for (const QString &c : lines)
    exprs.insert((headSet.contains(c) ? QStringLiteral("a.") + c : c).toLower(), QStringLiteral("a.") + c);
  for (const QString &c : heads)
    exprs.insert((lineSet.contains(c) ? QStringLiteral("b.") + c : c).toLower(), QStringLiteral("b.") + c);
  return exprs;
}

QList<ReportColumn> DetailColumns(int splitCount) {
  QList<ReportColumn> columns = ReportTable::FromGrid(AppliedGridColumns(kGridDetailReport));
  for (ReportColumn &c : columns)
    if (c.field == QStringLiteral("price")) c.totalled = false;
  for (int i = 1; i <= splitCount; ++i)
    columns.append({QString(), QStringLiteral("收款方式") + QString::number(i), 80, false, false, NumberKind::None});
  return columns;
}

// Example with separator ',': the text ` 现金,"微信,付" ,` gives 现金, 微信,付 and an empty last part; "a b"
// gives a and b, since a blank also ends a part.
QStringList SplitPayment(const QString &text, QChar separator) {
  QStringList parts;
  const int n = text.size();
  auto at = [&](int i) { return i < n ? text.at(i) : QChar(); };
  int p = 0;
  while (p < n && isBlank(at(p))) ++p;
  while (p < n) {
    QString part;
    if (at(p) == QLatin1Char('"')) {
      ++p;
      while (p < n) {
        if (at(p) == QLatin1Char('"')) {
          // A doubled quote adds one quote and stays inside the quoted part; a single quote closes
          // it, and any text right after it, up to a blank or separator, starts the next part.
          if (at(p + 1) == QLatin1Char('"')) {
            part += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        part += at(p++);
      }
    } else {
      const int start = p;
      while (p < n && !isBlank(at(p)) && at(p) != separator && !at(p).isNull()) ++p;
      part = text.mid(start, p - start);
    }
    parts << part;
    while (p < n && isBlank(at(p))) ++p;
    if (p < n && at(p) == separator) {
      // Only a separator that is the very last character adds the empty part; one followed by
      // trailing blanks adds nothing.
      if (p + 1 >= n) parts << QString();
      do ++p;
      while (p < n && isBlank(at(p)));
    }
  }
  return parts;
}

int PaymentSplitCount() { return NormaliseSplitCount(CurrentSettings().splitcnt, CurrentSettings().splitword); }

ReportTable RunDetailReport(const SqlCondition &condition) {
  return RunDetailReport(condition, PaymentSplitCount(), CurrentSettings().splitword);
}

ReportTable RunDetailReport(const SqlCondition &condition, int splitCount, const QString &splitWord) {
  // Without a separator, or with a negative count, no split columns are made.
  if (splitWord.isEmpty() || splitCount < 0) splitCount = 0;
  const QList<ReportColumn> columns = DetailColumns(splitCount);
  // Number of configured columns; the split columns come after them.
  const int configured = columns.size() - splitCount;
  ReportTable table;
  table.Reset(columns);
  const QChar separator = splitWord.isEmpty() ? QChar() : splitWord.at(0);

  QSqlQuery q(DbConnection());
  q.setForwardOnly(true);
  if (q.prepare(DetailSql(condition.sql))) {
    for (const QVariant &v : condition.binds) q.addBindValue(v);
    if (q.exec()) {
      const QSqlRecord record = q.record();
      QHash<QString, int> byName;
      for (int i = 0; i < record.count(); ++i) byName.insert(record.fieldName(i).toLower(), i);
      // A configured name the result lacks shows empty cells.
      QList<int> fields;
      for (int i = 0; i < configured; ++i) fields.append(byName.value(columns[i].field.toLower(), -1));
      const int payment = byName.value(QStringLiteral("skfsname"), -1);
      // The header's id: both tables have saleid because the join uses it, so selectList names
      // this one "b.saleid".
      const int saleId = byName.value(QStringLiteral("b.saleid"), -1);
      while (q.next()) {
        QStringList cells;
        for (int f : fields) cells.append(f < 0 ? QString() : ReportValueText(q.value(f)));
        if (splitCount > 0) {
          // Missing parts give empty cells; two parts with splitCount 3 leave the third split
          // column blank.
          const QStringList parts = SplitPayment(payment < 0 ? QString() : q.value(payment).toString(), separator);
          for (int i = 0; i < splitCount; ++i) cells.append(parts.value(i));
        }
        table.AddRow(cells, saleId < 0 ? QString() : q.value(saleId).toString());
      }
    }
  }
  // Prepare, execute or a row on the way failed: no partial figures.
  if (q.lastError().isValid()) {
    // Resetting with the same columns drops every row already added, and no totals row follows.
    table.Reset(table.columns);
    ShowReadError(q.lastError().text());
    return table;
  }
  table.AddTotalsRow();
  return table;
}
