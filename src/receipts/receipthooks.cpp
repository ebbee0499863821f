#include "receipts/receipthooks.h"

int SmsSendType = 0;
qint64 CopySaleId = 0;
int CopyBillType = 0;

void QueueReceiptSms(qint64, const QString &) {}
