#pragma once
// Criteria of the summary and detail reports. Both read ss_saledetail a
// joined to ss_sale b; every criterion becomes a fragment with "?" markers,
// so texts (apostrophes, % and _ included) are matched literally.
#include <QDate>

#include "reports/querycondition.h"

struct ReportCriteria {
  DateCriterion billDate;  // 开单日期 (b.billdate)
  DateCriterion inDate;    // 入住日期 (a.indate)
  DateCriterion outDate;   // 退房日期 (a.outdate)
  TextCriterion billCode, opName, company, zgName, kjName, skrName, skfsName;
  TextCriterion room;  // 入住房号 (a.tablecode)
};

// The ticked criteria in panel order; empty sql when none is used. A range
// of line times up to D ends at 00:00 of D.
SqlCondition ReportCondition(const ReportCriteria &criteria);

// The condition a report window starts with: receipts dated from … to.
SqlCondition BillDateCondition(const QDate &from, const QDate &to);
