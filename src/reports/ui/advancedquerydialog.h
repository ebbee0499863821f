#pragma once
// The advanced query dialog "高级查询": ticked criteria over the receipt
// header and its lines. "确定(&O)" gives the condition, "取消(&C)" none.
#include <QDialog>

#include "reports/querycondition.h"

class CriteriaPanel;

class AdvancedQueryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AdvancedQueryDialog(QWidget *parent = nullptr);

  // The criteria as the controls hold them.
  AdvancedCriteria Criteria() const;
  // Set by "确定(&O)".
  bool Accepted() const { return accepted_; }
  SqlCondition Condition() const { return AdvancedCondition(Criteria()); }

  // Runs the dialog; false when it was cancelled.
  static bool Execute(QWidget *parent, SqlCondition *condition);

 private:
  bool accepted_ = false;
  CriteriaPanel *criteria_ = nullptr;
};
