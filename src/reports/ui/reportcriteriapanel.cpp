/*
 * Builds the criteria panel shared by the reports: eleven criteria, each a check box with its
 * input, the first three being date ranges, then an empty layout for a window's own controls, then
 * the "全选", "全清" and "查询" buttons. Criteria() reads the ticks by position, so the order of the
 * rows table, criterionTicks_ and the indices used in Criteria() must stay in step. The panel only
 * emits QueryClicked; turning the criteria into a query is up to whoever uses it.
 */
#include "reports/ui/reportcriteriapanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/picklists.h"
#include "reports/ui/advancedquerydialog.h"

namespace {

// Returns a filler that asks StaffNamesOfType for this type only when it is called; the type is
// captured by value, so the closure does not depend on the argument's lifetime.
std::function<QStringList()> staffOfType(const QString &type) {
  return [type] { return StaffNamesOfType(type); };
}

// Every date picker uses the yyyy-MM-dd format with a calendar pop-up, so all six ranges look and
// behave the same.
QDateEdit *dateEdit(const QString &name) {
  auto *e = new QDateEdit;
  e->setObjectName(name);
  e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  e->setCalendarPopup(true);
  return e;
}

// The fill function is moved into the combo box, which decides when to call it; here it is only
// wrapped and named.
FillOnceComboBox *combo(const QString &name, std::function<QStringList()> fill) {
  auto *c = new FillOnceComboBox(std::move(fill));
  c->setObjectName(name);
  return c;
}

}  // namespace

ReportCriteriaPanel::ReportCriteriaPanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReportCriteriaPanel"));
  billDateFrom_ = dateEdit(QStringLiteral("DateTimePicker1"));
  billDateTo_ = dateEdit(QStringLiteral("DateTimePicker2"));
  inDateFrom_ = dateEdit(QStringLiteral("DateTimePicker3"));
  inDateTo_ = dateEdit(QStringLiteral("DateTimePicker4"));
  outDateFrom_ = dateEdit(QStringLiteral("DateTimePicker5"));
  outDateTo_ = dateEdit(QStringLiteral("DateTimePicker6"));
  billCodeEdit_ = new QLineEdit;
  billCodeEdit_->setObjectName(QStringLiteral("Edit2"));
  companyBox_ = combo(QStringLiteral("Edit1"), CustomerNames);
  operatorBox_ = combo(QStringLiteral("BoxKDR"), StaffNames);
  supervisorBox_ = combo(QStringLiteral("BoxZG"), staffOfType(QStringLiteral("主管")));
  accountantBox_ = combo(QStringLiteral("BoxKJ"), staffOfType(QStringLiteral("会计")));
  cashierBox_ = combo(QStringLiteral("BoxSKR"), staffOfType(QStringLiteral("收款人")));
  paymentBox_ = combo(QStringLiteral("BoxSKFS"), ChargeTypeNames);
  roomBox_ = combo(QStringLiteral("BoxGoods"), RoomCodes);

  // One criterion line; a non-null to marks a date range with two pickers, while nullptr means a
  // single input.
  struct Row {
    const char *caption;
    QWidget *from;
    QWidget *to;
  };
  // This order fixes the check box indices Criteria() reads: 0 to 2 are the date ranges, 3 the
  // bill code, 4 the operator, 5 the customer and 10 the room. Order of creation above does not
  // matter, only this table.
  const Row rows[] = {
      {"开单日期：", billDateFrom_, billDateTo_}, {"入住日期：", inDateFrom_, inDateTo_},
      {"退房日期：", outDateFrom_, outDateTo_},   {"单据编号：", billCodeEdit_, nullptr},
      {"开单人：", operatorBox_, nullptr},        {"客户名称：", companyBox_, nullptr},
      {"主管：", supervisorBox_, nullptr},        {"会计：", accountantBox_, nullptr},
      {"收款人：", cashierBox_, nullptr},         {"收款方式：", paymentBox_, nullptr},
      {"入住房号：", roomBox_, nullptr},
  };
  // Text criteria: check box and input on one line; a date range takes a
  // second line for its two pickers.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  int line = 0;
  int i = 0;
  for (const Row &row : rows) {
    auto *box = new QCheckBox(QString::fromUtf8(row.caption));
    // ++i runs before arg, so the boxes are named CheckBox1 to CheckBox11 in table order.
    box->setObjectName(QStringLiteral("CheckBox%1").arg(++i));
    criterionTicks_.append(box);
    if (row.to) {
      grid->addWidget(box, line++, 0, 1, 2);
      auto *range = new QHBoxLayout;
      range->addWidget(row.from, 1);
      range->addWidget(new QLabel(QStringLiteral("至")));
      range->addWidget(row.to, 1);
      grid->addLayout(range, line++, 0, 1, 2);
    } else {
      grid->addWidget(box, line, 0);
      grid->addWidget(row.from, line++, 1);
    }
  }
  // Only the input column stretches, so the inputs take the spare width and the check box captions
  // stay narrow.
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  // Every range defaults to the first of the month through today, for example 1 March to 15 March
  // on 15 March. Only the bill-date criterion starts ticked.
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  for (QDateEdit *e : {billDateFrom_, inDateFrom_, outDateFrom_}) e->setDate(first);
  for (QDateEdit *e : {billDateTo_, inDateTo_, outDateTo_}) e->setDate(today);
  criterionTicks_[0]->setChecked(true);

  // Kept in extra_ so ExtraLayout() can hand it out; it sits between the grid and the buttons
  // because it is added in that order.
  extra_ = new QVBoxLayout;
  layout->addLayout(extra_);

  auto *all = new QPushButton(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("BtnAll"));
  auto *none = new QPushButton(QStringLiteral("全清"));
  none->setObjectName(QStringLiteral("BtnNone"));
  queryButton_ = new QPushButton(QStringLiteral("查询"));
  queryButton_->setObjectName(QStringLiteral("BtnQuery"));
  queryButton_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addWidget(queryButton_);
  layout->addLayout(buttons);
  layout->addStretch();

  connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
  // The panel does not query anything itself; the click is only forwarded as QueryClicked.
  connect(queryButton_, &QPushButton::clicked, this, &ReportCriteriaPanel::QueryClicked);
}

void ReportCriteriaPanel::TickAll(bool ticked) {
  for (QCheckBox *b : criterionTicks_) b->setChecked(ticked);
}

void ReportCriteriaPanel::SetBillDates(const QDate &from, const QDate &to) {
  billDateFrom_->setDate(from);
  billDateTo_->setDate(to);
}

// The check-in and check-out ranges always receive the same from and to dates.
void ReportCriteriaPanel::SetStayDates(const QDate &from, const QDate &to) {
  inDateFrom_->setDate(from);
  outDateFrom_->setDate(from);
  inDateTo_->setDate(to);
  outDateTo_->setDate(to);
}

// Each field pairs its tick with the input's current value, which is read whether or not it is
// ticked. Text may be empty, and a from date later than its to date is passed on unchanged.
ReportCriteria ReportCriteriaPanel::Criteria() const {
  ReportCriteria k;
  auto on = [this](int i) { return criterionTicks_[i]->isChecked(); };
  k.billDate = {on(0), billDateFrom_->date(), billDateTo_->date()};
  k.inDate = {on(1), inDateFrom_->date(), inDateTo_->date()};
  k.outDate = {on(2), outDateFrom_->date(), outDateTo_->date()};
  k.billCode = {on(3), billCodeEdit_->text()};
  k.opName = {on(4), operatorBox_->currentText()};
  k.company = {on(5), companyBox_->currentText()};
  k.zgName = {on(6), supervisorBox_->currentText()};
  k.kjName = {on(7), accountantBox_->currentText()};
  k.skrName = {on(8), cashierBox_->currentText()};
  k.skfsName = {on(9), paymentBox_->currentText()};
  k.room = {on(10), roomBox_->currentText()};
  return k;
}
