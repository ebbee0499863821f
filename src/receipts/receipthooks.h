#pragma once
// What receipt entry hands on after a save besides printing: the SMS queue.
// The receipt the query asks the entry window to copy is
// CurrentSession().receiptToCopy.
#include <QString>

// SmsSendType and QueueReceiptSms come from the SMS area.
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
