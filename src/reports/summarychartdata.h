#pragma once
// What the chart beside the summary report shows: one bar per group with the
// group's 实收金额 (field by_factamt), taken from the report table as shown.
#include <QDate>
#include <QList>
#include <QString>

#include "reports/reporttable.h"

struct SummaryBar {
  QString label;  // the group key; "（空）" for an empty one
  QDate day;      // date grouping only: the day of the group
  double value = 0;
};

struct SummaryChartData {
  QString valueCaption;  // the column's caption, normally "实收金额"
  bool byDay = false;    // bars stand on a time axis, in day order
  QList<SummaryBar> bars;
  QString problem;  // why nothing can be drawn; empty when bars may be drawn
};

// The field whose values the bars show.
inline constexpr const char *kChartValueField = "by_factamt";

// Bars of a summary table just as the report produced it (the totals row
// last). Rows of the date grouping without a readable day are left out.
SummaryChartData SummaryChartFromTable(const ReportTable &table, int grouping);
