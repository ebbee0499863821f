/*
 * Reads a receipt's lines for display, deletes a receipt together with its log row, and reads the
 * print counter that the reprint rule in MayPrintReceipt depends on.
 */
#include "reports/receiptactions.h"

#include <QSqlQuery>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "receipts/receiptstore.h"
#include "reports/receiptlistmodel.h"

QList<ReceiptLineRow> LoadReceiptLines(qint64 saleId, const QList<AppliedColumn> &columns) {
  QList<ReceiptLineRow> rows;
  QList<AppliedColumn> shown;
  QString fields = QStringLiteral("saledetailid");
  for (const AppliedColumn &c : columns) {
    // A field failing IsPlainFieldName is left out of both the select list and shown, so cells
    // line up with shown rather than with columns.
    if (!IsPlainFieldName(c.field)) continue;
    shown.append(c);
    fields += QLatin1Char(',') + c.field;
  }
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("ss_saledetail"), fields, QStringLiteral("saledetailid asc"),
                  QStringLiteral(" and saleid=?"), {saleId}))
    return rows;
  while (q.next()) {
    ReceiptLineRow r;
    r.saleDetailId = q.value(0).toLongLong();
    for (int i = 0; i < shown.size(); ++i) {
      // Value i+1 because value 0 is saledetailid. For times, left(16) keeps "yyyy-MM-dd hh:mm" of
      // a stored "yyyy-MM-dd hh:mm:ss".
      QString cell = q.value(i + 1).isNull() ? QString() : q.value(i + 1).toString();
      // Check-in and check-out show to the minute, as they were entered.
      if (shown[i].field == QLatin1String("indate") || shown[i].field == QLatin1String("outdate")) cell = cell.left(16);
      r.cells << cell;
    }
    rows.append(r);
  }
  return rows;
}

bool DeleteReceipt(qint64 saleId, const QString &billCode) {
  try {
    Transaction t;
    // The log row is written inside the transaction, so Commit runs only after the rows were
    // deleted; a DbError from any step gives false.
    WriteLog(CurrentSession().operatorName, QStringLiteral("【删除】单据"), billCode, saleId, 1);
    return DeleteReceiptRows(DbConnection(), saleId) && t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

// A missing receipt and a failed read both give -1.
int ReceiptPrintQty(qint64 saleId) {
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("ss_sale"), QStringLiteral("printqty"), QStringLiteral("saleid asc"),
                  QStringLiteral(" and saleid=?"), {saleId}) ||
      !q.next())
    return -1;
  return q.value(0).toInt();
}

// -1 is not 0, so with repeatprint off a counter that can't be read refuses the print.
bool MayPrintReceipt(qint64 saleId) { return CurrentSettings().repeatprint || ReceiptPrintQty(saleId) == 0; }
