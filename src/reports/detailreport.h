#pragma once
// The detail report "单据明细": every room line meeting a condition with its
// receipt header beside it, the payment-method text optionally spread over
// several columns.
#include <QHash>
#include <QString>
#include <QStringList>

#include "reports/querycondition.h"
#include "reports/reporttable.h"

// The statement; columns both tables have are named with their table prefix
// ("a.amt", "b.remark", "b.saleid"), the others plainly ("billcode", "qty").
QString DetailSql(const QString &condition);
// " from … where …" of the statement, for reads of keys, pages and totals.
QString DetailFrom(const QString &condition);
// Each result name of the statement (lower case) with its column in SQL
// ("billcode" → "b.billcode", "a.amt" → "a.amt").
QHash<QString, QString> DetailFieldExpressions();
// The configured columns ("price" not totalled), then splitCount split
// columns "收款方式1" ….
QList<ReportColumn> DetailColumns(int splitCount);

// Splits a payment text at the separator like delimited text: parts end at
// the separator or at a blank or control character, runs of blanks between
// parts are skipped, a part in double quotes is taken whole (a doubled quote
// inside stands for one), and a separator at the very end adds an empty part.
QStringList SplitPayment(const QString &text, QChar separator);

// Split columns the settings ask for: the normalised split count, 0 without
// a separator.
int PaymentSplitCount();

// Columns of "单据明细", then the split columns "收款方式1" … when splitCount
// is above 0, each row's parts at the first character of `splitWord`. The
// unit price column "price" is not totalled. A read error ends the rows
// silently; what was read stays.
ReportTable RunDetailReport(const SqlCondition &condition, int splitCount, const QString &splitWord);
// The same with the system settings' split count and word.
ReportTable RunDetailReport(const SqlCondition &condition);
