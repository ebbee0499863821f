#pragma once
// The detail report "单据明细": every room line with its receipt header, the
// payment method spread over the split columns, and a totals row.
#include "reports/ui/reportwindow.h"

class TForm_SS_Detail1 : public ReportWindow {
  Q_OBJECT
 public:
  explicit TForm_SS_Detail1(QWidget *parent = nullptr);

 protected:
  ReportTable RunReport(const SqlCondition &condition) override;
  bool OpenColumnConfig() override;
};
