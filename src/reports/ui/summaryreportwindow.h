#pragma once
// The summary report "单据汇总": room lines summed by the grouping chosen in
// "汇总类型", one table row per group and a totals row.
#include "reports/ui/reportwindow.h"

class QButtonGroup;
class QGroupBox;

class SummaryReportWindow : public ReportWindow {
  Q_OBJECT
 public:
  explicit SummaryReportWindow(QWidget *parent = nullptr);
  int Grouping() const;
  void SetGrouping(int grouping);

 protected:
  ReportTable RunReport(const SqlCondition &condition) override;
  bool OpenColumnConfig() override;
  void SetFirstDates(const QDate &first, const QDate &today) override;

 private:
  QGroupBox *groupingBox_ = nullptr;
  QButtonGroup *buttons_ = nullptr;
};
