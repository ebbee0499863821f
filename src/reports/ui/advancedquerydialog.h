#pragma once
// The advanced query dialog "高级查询": ticked criteria over the receipt
// header and its lines. "确定(&O)" gives the condition, "取消(&C)" none.
#include <QComboBox>
#include <QDialog>
#include <functional>

#include "reports/querycondition.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

// A combo box that fills its item list the first time it drops down.
class FillOnceComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FillOnceComboBox(std::function<QStringList()> fill, QWidget *parent = nullptr);
  void showPopup() override;
  bool Filled() const { return filled_; }

 private:
  std::function<QStringList()> fill_;
  bool filled_ = false;
};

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
  void TickAll(bool ticked);
  bool accepted_ = false;

  QList<QCheckBox *> criterionTicks_;  // in criteria order
  QDateEdit *billDateFrom_, *billDateTo_, *inDateFrom_, *inDateTo_, *outDateFrom_, *outDateTo_;
  QLineEdit *billCodeEdit_, *linkmanEdit_, *phoneEdit_, *idCardEdit_;
  FillOnceComboBox *companyBox_, *operatorBox_, *supervisorBox_, *accountantBox_, *cashierBox_, *paymentBox_, *roomBox_,
      *remarkBox_;
};
