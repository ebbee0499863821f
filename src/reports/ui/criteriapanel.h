#pragma once
// The criteria panel of the advanced query and of the summary and detail
// reports: one tick box per criterion over the receipt header and its
// lines, with its input (two date pickers for a range), and a button row
// that starts with "全选" and "全清". Each user picks its criteria and their
// captions; a criterion's controls carry the same objectName everywhere.
#include <QComboBox>
#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

#include "reports/querycondition.h"
#include "reports/reportcriteria.h"

class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QVBoxLayout;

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

enum class Criterion {
  BillDate,
  InDate,
  OutDate,
  BillCode,
  Operator,
  Company,
  Linkman,
  Phone,
  IdCard,
  Supervisor,
  Accountant,
  Cashier,
  PaymentMethod,
  Room,
  LineRemark,
};

struct CriterionRow {
  Criterion criterion;
  QString caption;
};

class CriteriaPanel : public QWidget {
  Q_OBJECT
 public:
  enum class RangeLayout {
    SameLine,  // tick, from, "至", to on one line
    NextLine,  // the tick on its line, the two pickers on the next
  };
  // The first criterion starts ticked; date ranges run from the first of
  // this month to today.
  CriteriaPanel(const QList<CriterionRow> &rows, RangeLayout rangeLayout, QWidget *parent = nullptr);

  // The advanced query's criteria and panel, and the reports'.
  static QList<CriterionRow> AdvancedQueryRows();
  static QList<CriterionRow> ReportRows();
  AdvancedCriteria AdvancedQueryCriteria() const;
  ReportCriteria ReportCriteriaOf() const;

  void TickAll(bool ticked);
  void SetDates(Criterion range, const QDate &from, const QDate &to);
  // Room for a window's own controls between the criteria and the buttons.
  QVBoxLayout *ExtraLayout() const { return extra_; }
  // "全选", "全清"; a user adds its own buttons.
  QHBoxLayout *ButtonRow() const { return buttons_; }

 private:
  struct Inputs {
    QCheckBox *tick = nullptr;
    QWidget *from = nullptr;
    QDateEdit *to = nullptr;
  };
  TextCriterion Text(Criterion c) const;
  DateCriterion Dates(Criterion c) const;

  QMap<Criterion, Inputs> inputs_;
  QList<QCheckBox *> ticks_;  // in panel order
  QVBoxLayout *extra_ = nullptr;
  QHBoxLayout *buttons_ = nullptr;
};
