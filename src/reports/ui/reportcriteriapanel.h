#pragma once
// The criteria panel the summary and detail reports share: ticked criteria
// over the receipt header and its lines, "全选", "全清" and "查询".
#include <QList>
#include <QWidget>

#include "reports/reportcriteria.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class FillOnceComboBox;

class ReportCriteriaPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ReportCriteriaPanel(QWidget *parent = nullptr);

  ReportCriteria Criteria() const;
  void TickAll(bool ticked);
  // Room for a window's own controls between the criteria and the buttons.
  QVBoxLayout *ExtraLayout() const { return extra_; }

  // The from/to dates of the bill-date criterion, and of the check-in and
  // check-out criteria together.
  void SetBillDates(const QDate &from, const QDate &to);
  void SetStayDates(const QDate &from, const QDate &to);

 signals:
  void QueryClicked();

 private:
  QVBoxLayout *extra_;
  QList<QCheckBox *> criterionTicks_;  // in criteria order
  QDateEdit *billDateFrom_, *billDateTo_, *inDateFrom_, *inDateTo_, *outDateFrom_, *outDateTo_;
  QLineEdit *billCodeEdit_;
  FillOnceComboBox *companyBox_, *operatorBox_, *supervisorBox_, *accountantBox_, *cashierBox_, *paymentBox_, *roomBox_;
  QPushButton *queryButton_;
};
