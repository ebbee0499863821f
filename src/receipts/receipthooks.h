#pragma once
// What receipt entry hands on after a save besides printing: the SMS queue,
// and the receipt the query asks the entry window to copy.
#include <QString>

// SmsSendType and QueueReceiptSms come from the SMS area.
#include "sms/smsmessage.h"
#include "sms/smssettings.h"

// Set by the receipt query before it asks the entry window for "复制单据":
// the receipt to copy and its billtype (0 detail, 1 no-detail).
extern qint64 CopySaleId;
extern int CopyBillType;
