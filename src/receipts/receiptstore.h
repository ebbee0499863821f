#pragma once
// The receipt store's writes to ss_sale and ss_saledetail besides storing a
// receipt (receiptsave.h): the counters that printing and the SMS worker
// raise, deleting one receipt and emptying both tables. Nothing else writes
// these tables. Each runs on the given connection inside the caller's
// transaction and returns false when its statement failed.
#include <QSqlDatabase>

// printqty + 1 after a print of the receipt.
bool CountReceiptPrinted(const QSqlDatabase &db, qint64 saleId);
// smsqty + 1 after a message about the receipt was sent.
bool CountReceiptSmsSent(const QSqlDatabase &db, qint64 saleId);
// The receipt and its lines.
bool DeleteReceiptRows(const QSqlDatabase &db, qint64 saleId);
// Every receipt and every line.
bool DeleteAllReceipts(const QSqlDatabase &db);
