#pragma once
// The summary report "单据汇总": the room lines meeting a condition, summed
// in the database by one of seven keys.
#include <QStringList>

#include "reports/querycondition.h"
#include "reports/reporttable.h"

enum SummaryGrouping {
  kByDate = 0,
  kByRoom,
  kByCustomer,
  kBySupervisor,
  kByAccountant,
  kByPayee,
  kByPaymentMethod,
  kSummaryGroupingCount
};

// "日期汇总" … "收款方式汇总".
QStringList SummaryGroupingItems();
// Field of the result that holds the group key (the row's hidden value).
QString SummaryKeyField(int grouping);
// The statement of a grouping; the condition (without its leading " and ")
// may be empty.
QString SummarySql(int grouping, const QString &condition);

// Columns of "单据汇总" + grouping, then one row per group and the totals
// row. On a read error the operator is told and no rows come back, so
// partial figures never pass for the whole.
ReportTable RunSummaryReport(int grouping, const SqlCondition &condition);
