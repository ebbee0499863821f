#pragma once
// Reads and writes of the receipt query beyond the list itself: the lines
// of a receipt, deleting a receipt, the print counter and the print styles.
#include <QList>
#include <QString>
#include <QStringList>

#include "data/gridconfig.h"

struct ReceiptLineRow {
  qint64 saleDetailId = 0;
  QStringList cells;  // one text per configured column
};

// The lines of a receipt in entry order (saledetailid ascending), the
// configured fields only. Empty when there are none or the read fails.
QList<ReceiptLineRow> LoadReceiptLines(qint64 saleId, const QList<AppliedColumn> &columns);

// Deletes a receipt with its lines and writes the log row "【删除】单据",
// all in one transaction: false after a rollback, nothing changed.
bool DeleteReceipt(qint64 saleId, const QString &billCode);

// printqty of a receipt; -1 when it cannot be read.
int ReceiptPrintQty(qint64 saleId);

// The reprint rule of one-at-a-time printing: with the setting repeatprint
// off, a receipt printed before is not printed again.
bool MayPrintReceipt(qint64 saleId);

// Refusal of the administrator-only commands.
inline const QString kNoRightMessage = QStringLiteral(
    "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！");
