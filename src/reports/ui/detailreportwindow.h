#pragma once
// The detail report "单据明细": every room line with its receipt header, the
// payment method spread over the split columns, and a totals row. The lines
// are read a page at a time as the list shows them.
#include "reports/ui/reportwindow.h"

class DetailReportModel;

class DetailReportWindow : public ReportWindow {
  Q_OBJECT
 public:
  explicit DetailReportWindow(QWidget *parent = nullptr);
  DetailReportModel *Model() const { return detail_; }

 protected:
  void Load(const SqlCondition &condition) override;
  bool OpenColumnConfig() override;

 private:
  DetailReportModel *detail_ = nullptr;
};
