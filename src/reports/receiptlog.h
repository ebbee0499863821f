#pragma once
// The operation log of one receipt: the xt_log rows of a bill id and log
// flag, oldest first.
#include <QList>
#include <QString>

struct ReceiptLogRow {
  qint64 logId = 0;
  QString opName;
  QString opDate;
  QString opContent;
};

QList<ReceiptLogRow> LoadReceiptLog(qint64 billId, int logFlag);
