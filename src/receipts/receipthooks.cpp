#include "receipts/receipthooks.h"

namespace {
ReceiptPrintHook &printHook() {
  static ReceiptPrintHook hook;
  return hook;
}
}  // namespace

int SmsSendType = 0;
qint64 CopySaleId = 0;
int CopyBillType = 0;

void SetReceiptPrintHook(ReceiptPrintHook hook) { printHook() = std::move(hook); }

bool PrintReceiptThroughHook(qint64 saleId, const QString &billCode, int styleId) {
  if (!printHook()) return false;
  printHook()(false, saleId, billCode, styleId, 1);
  return true;
}

void QueueReceiptSms(qint64, const QString &) {}
