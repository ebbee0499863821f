#pragma once
// The summary report "单据汇总": room lines summed by the grouping chosen in
// "汇总类型", one table row per group and a totals row.
#include "reports/ui/reportwindow.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class SummaryChart;

class TForm_SS_Total1 : public ReportWindow {
  Q_OBJECT
 public:
  explicit TForm_SS_Total1(QWidget *parent = nullptr);
  int Grouping() const;
  void SetGrouping(int grouping);

  QGroupBox *RadioGroup1 = nullptr;
  // The bar chart below the table and the box that shows or hides it.
  SummaryChart *Chart = nullptr;
  QCheckBox *ChartVisible = nullptr;

 protected:
  ReportTable RunReport(const SqlCondition &condition) override;
  void Load(const SqlCondition &condition) override;
  bool OpenColumnConfig() override;
  void SetFirstDates(const QDate &first, const QDate &today) override;

 private:
  QButtonGroup *buttons_ = nullptr;
};
