/*
 * Turns a summary report table into chart bars. It finds the by_factamt column, makes one bar per
 * group row from the row's key and that column's number, and for the date grouping keeps only rows
 * with a readable day and puts them in day order.
 */
#include "reports/summarychartdata.h"

#include <algorithm>

#include "reports/summaryreport.h"

SummaryChartData SummaryChartFromTable(const ReportTable &table, int grouping) {
  SummaryChartData data;
  data.byDay = grouping == kByDate;
  int valueColumn = -1;
  for (int i = 0; i < table.columns.size(); ++i)
    if (table.columns[i].field.compare(QLatin1String(kChartValueField), Qt::CaseInsensitive) == 0) valueColumn = i;
  if (valueColumn < 0) {
    data.problem = QStringLiteral("表格列配置中没有显示“实收金额”列，无法绘制图表。");
    return data;
  }
  data.valueCaption = table.columns[valueColumn].caption;
  // The report appends its totals row after the groups.
  const int groups = table.rows.isEmpty() ? 0 : int(table.rows.size()) - 1;
  for (int r = 0; r < groups; ++r) {
    const ReportRow &row = table.rows[r];
    SummaryBar bar;
    bar.label = row.key.isEmpty() ? QStringLiteral("（空）") : row.key;
    bar.value = ReportNumber(row.cells.value(valueColumn));
    if (data.byDay) {
      // Only the first ten characters are parsed, so a key with a time after the date still yields
      // its day.
      bar.day = QDate::fromString(row.key.left(10), QStringLiteral("yyyy-MM-dd"));
      if (!bar.day.isValid()) continue;
    }
    data.bars.append(bar);
  }
  if (data.byDay)
    std::stable_sort(data.bars.begin(), data.bars.end(),
                     [](const SummaryBar &a, const SummaryBar &b) { return a.day < b.day; });
  // An empty result, whether from no groups or from no readable days, is reported as a problem
  // instead of as an empty chart.
  if (data.bars.isEmpty()) data.problem = QStringLiteral("没有符合条件的数据。");
  return data;
}
