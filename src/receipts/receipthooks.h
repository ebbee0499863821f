#pragma once
// What receipt entry hands on after a save: printing and the SMS queue.
// Printing is wired in by the print area through SetReceiptPrintHook; until
// it is, the print command of the entry frames does nothing.
#include <QString>
#include <functional>

// PrintBill(design, receipt id, bill code, style RecID, copies).
using ReceiptPrintHook = std::function<void(bool design, qint64 saleId, const QString &billCode, int styleId,
                                            int copies)>;
void SetReceiptPrintHook(ReceiptPrintHook hook);
// Runs the installed hook; false when none is installed.
bool PrintReceiptThroughHook(qint64 saleId, const QString &billCode, int styleId);

// The SMS send type of sm_smsconfig: 1 queues an SMS after a save, 2 after a
// print. Set by the SMS settings when they load; 0 (never) until then.
extern int SmsSendType;

// Queues the customer's SMS for a stored receipt. Does nothing yet: the SMS
// queue is built with the SMS screens.
void QueueReceiptSms(qint64 saleId, const QString &billCode);

// Set by the receipt query before it asks the entry window for "复制单据":
// the receipt to copy and its billtype (0 detail, 1 no-detail).
extern qint64 CopySaleId;
extern int CopyBillType;
