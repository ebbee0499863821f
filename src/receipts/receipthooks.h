#pragma once
// What receipt entry hands on after a save besides printing: the SMS queue,
// and the receipt the query asks the entry window to copy.
#include <QString>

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
