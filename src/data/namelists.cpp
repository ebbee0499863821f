/*
 * Collects column 0 of each row the OpenSelect query returns, as text; when OpenSelect reports
 * failure, the list stays empty.
 */
#include "data/namelists.h"

#include <QSqlQuery>

#include "data/database.h"

QStringList ReadNameList(const QString &table, const QString &field, const QString &order, const QString &condition,
                         const QVariantList &binds) {
  QStringList names;
  QSqlQuery q;
  if (OpenSelect(q, table, field, order, condition, binds))
    while (q.next()) names << q.value(0).toString();
  return names;
}
