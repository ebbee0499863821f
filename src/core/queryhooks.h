#pragma once
// What the receipt query hands to other areas. Each hook is set by the area
// that owns the work (printing, receipt entry, main window, SMS); until it
// is, the query's command says the function is not available.
#include <QList>
#include <QString>
#include <functional>

#include "core/receiptlayout.h"

class QWidget;

struct ReceiptRef {
  qint64 saleId = 0;
  QString billCode;
};

struct ReceiptQueryHooks {
  // PrintBill(print, saleId, billCode, style RecID, 1 copy), followed by the
  // SMS queue when the send type asks for one after printing. The query has
  // applied the reprint rule already.
  std::function<void(qint64 saleId, const QString &billCode, int styleId)> printBill;
  // PrintBillsContinuous over these receipts, in list order.
  std::function<void(const QList<ReceiptRef> &receipts, int styleId)> printBillsContinuous;
  // The modify window "修改单据" on a receipt; true when it was saved.
  std::function<bool(QWidget *parent, qint64 saleId, ReceiptLayout layout)> modifyReceipt;
  // CurrentSession().receiptToCopy := these, then CopyReceiptToEntry(false).
  std::function<void(qint64 saleId, ReceiptLayout layout)> copyReceipt;
  // The blank-receipt dialog "打印空白单据".
  std::function<void(QWidget *parent)> printBlankForms;
  // "发送短信" with a receipt attached, and the batch dialog for receipts.
  std::function<void(QWidget *parent, qint64 saleId, const QString &billCode)> sendSingleSms;
  std::function<void(QWidget *parent, const QList<ReceiptRef> &receipts)> sendBatchSms;
};

ReceiptQueryHooks &QueryHooks();

// Said when a command's hook is not set.
inline const QString kNotAvailable = QStringLiteral("该功能暂不可用！");
