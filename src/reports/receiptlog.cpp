/*
 * Reads the xt_log rows of one bill id and log flag in logid order and copies each row's four
 * columns into a ReceiptLogRow.
 */
#include "reports/receiptlog.h"

#include <QSqlQuery>

#include "data/database.h"

QList<ReceiptLogRow> LoadReceiptLog(qint64 billId, int logFlag) {
  QList<ReceiptLogRow> rows;
  QSqlQuery q;
  // A select that fails to open gives an empty list, the same as a bill with no log rows.
  if (!OpenSelect(q, QStringLiteral("xt_log"), QStringLiteral("logid,opname,opdate,opcontent"),
                  QStringLiteral("logid asc"), QStringLiteral(" and billid=? and logflag=?"), {billId, logFlag}))
    return rows;
  while (q.next())
    rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
  return rows;
}
