/*
 * Each function runs one or two parameterised statements against ss_sale or ss_saledetail through
 * run() and reports success as a bool. One function raises a counter, another deletes one sale's
 * rows, and the last empties both tables.
 */
#include "receipts/receiptstore.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Values are bound by position, in list order, to the ? placeholders. A failed prepare returns
// false before anything executes.
bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {}) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) return false;
  for (const QVariant &v : binds) q.addBindValue(v);
  return q.exec();
}
}  // namespace

bool CountReceiptPrinted(const QSqlDatabase &db, qint64 saleId) {
  return run(db, QStringLiteral("update ss_sale set printqty=printqty+1 where saleid=?"), {saleId});
}

bool CountReceiptSmsSent(const QSqlDatabase &db, qint64 saleId) {
  return run(db, QStringLiteral("update ss_sale set smsqty=smsqty+1 where saleid=?"), {saleId});
}

bool DeleteReceiptRows(const QSqlDatabase &db, qint64 saleId) {
  // The && short-circuits: when the ss_sale delete fails, the detail rows are left alone and false
  // comes back at once.
  return run(db, QStringLiteral("delete from ss_sale where saleid=?"), {saleId}) &&
         run(db, QStringLiteral("delete from ss_saledetail where saleid=?"), {saleId});
}

bool DeleteAllReceipts(const QSqlDatabase &db) {
  return run(db, QStringLiteral("delete from ss_sale")) && run(db, QStringLiteral("delete from ss_saledetail"));
}
