/*
 * Reads rows for the entry frames' pick lists and lookups with positional parameters. Database
 * errors are caught and turned into an empty list, 0 or false, so callers cannot tell a failed
 * read from no match. Search text is wrapped in % on both sides, so it matches anywhere in a
 * column.
 */
#include "receipts/entrylists.h"

#include <QSqlQuery>

#include "data/database.h"
#include "data/sqldialect.h"

namespace {
// Any DbError yields an empty list, the same result as a search with no hits.
QList<QVariantMap> rows(const QString &sql, const QVariantList &binds) {
  try {
    return QueryRecords(sql, binds);
  } catch (const DbError &) {
    return {};
  }
}

// "ab" becomes "%ab%".
QString like(const QString &text) { return QStringLiteral("%") + text + QStringLiteral("%"); }
}  // namespace

QList<QVariantMap> SearchRooms(const QString &text, int offset, int limit) {
  // Ordered by the indexed code, so a page stops after its last match.
  if (text.isEmpty())
    return rows(QStringLiteral("select * from aa_goods order by tablecode limit ? offset ?"), {limit, offset});
  const QString t = like(text);
  // The same match fragment follows each column, so the pattern is bound once per column, in
  // column order, before limit and offset.
  const QString m = LikeMatch(false);
  return rows(QStringLiteral("select * from aa_goods where tablecode") + m + QStringLiteral(" or name") + m +
                  QStringLiteral(" or namecode") + m + QStringLiteral(" order by tablecode limit ? offset ?"),
              {t, t, t, limit, offset});
}

QList<QVariantMap> SearchCustomers(const QString &text, int offset, int limit) {
  // An empty text pages through all customers by code.
  if (text.isEmpty())
    return rows(QStringLiteral("select * from aa_company order by tablecode limit ? offset ?"), {limit, offset});
  const QString t = like(text);
  QStringList matches;
  // Eight columns need eight copies of the pattern, then limit and offset; the bind list must keep
  // that order.
  for (const char *column : {"tablecode", "name", "namecode", "linkman", "phone", "adr", "idcard", "remark"})
    matches << QLatin1String(column) + LikeMatch(false);
  return rows(QStringLiteral("select * from aa_company where ") + matches.join(QStringLiteral(" or ")) +
                  QStringLiteral(" order by tablecode limit ? offset ?"),
              {t, t, t, t, t, t, t, t, limit, offset});
}

QList<QVariantMap> SearchChargeTypes(const QString &text) {
  // Charge types are not paged, and both branches sort by name.
  if (text.isEmpty()) return rows(QStringLiteral("select * from aa_chargetype order by name"), {});
  const QString t = like(text);
  const QString m = LikeMatch(false);
  return rows(QStringLiteral("select * from aa_chargetype where name") + m + QStringLiteral(" or namecode") + m +
                  QStringLiteral(" order by name"),
              {t, t});
}

int ReceiptPrintCount(qint64 saleId) {
  QSqlQuery q;
  // Reads printqty for this saleid; a failed open or no matching row gives 0.
  if (!OpenSelect(q, QStringLiteral("ss_sale"), QStringLiteral("printqty"), QStringLiteral("saleid asc"),
                  QStringLiteral(" and saleid=?"), {saleId}))
    return 0;
  return q.next() ? q.value(0).toInt() : 0;
}

bool BillCodeTaken(const QString &billCode) {
  try {
    // Any nonzero count means the code is taken; a database error reports it as free.
    return QueryValue(QStringLiteral("select count(saleid) as iCnt from ss_sale where billcode=?"), {billCode})
               .toInt() != 0;
  } catch (const DbError &) {
    return false;
  }
}
