#include "reports/ui/reportcriteriapanel.h"

#include "data/namelists.h"
#include "receipts/entrylists.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/sharedm.h"
#include "reports/ui/groupconditionform.h"

namespace {

std::function<QStringList()> namesOf(const QString &table, const QString &field, const QString &order,
                                     const QString &condition = QString(), const QVariantList &binds = {}) {
  return [=] { return ReadNameList(table, field, order, condition, binds); };
}

std::function<QStringList()> staffOfType(const QString &type) {
  return [type] { return StaffNamesOfType(type); };
}

QDateEdit *dateEdit(const QString &name) {
  auto *e = new QDateEdit;
  e->setObjectName(name);
  e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  e->setCalendarPopup(true);
  return e;
}

FillOnceComboBox *combo(const QString &name, std::function<QStringList()> fill) {
  auto *c = new FillOnceComboBox(std::move(fill));
  c->setObjectName(name);
  return c;
}

}  // namespace

ReportCriteriaPanel::ReportCriteriaPanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReportCriteriaPanel"));
  DateTimePicker1 = dateEdit(QStringLiteral("DateTimePicker1"));
  DateTimePicker2 = dateEdit(QStringLiteral("DateTimePicker2"));
  DateTimePicker3 = dateEdit(QStringLiteral("DateTimePicker3"));
  DateTimePicker4 = dateEdit(QStringLiteral("DateTimePicker4"));
  DateTimePicker5 = dateEdit(QStringLiteral("DateTimePicker5"));
  DateTimePicker6 = dateEdit(QStringLiteral("DateTimePicker6"));
  Edit2 = new QLineEdit;
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit1 = combo(QStringLiteral("Edit1"),
                namesOf(QStringLiteral("aa_company"), QStringLiteral("name"), QStringLiteral("tablecode asc")));
  BoxKDR = combo(QStringLiteral("BoxKDR"),
                 namesOf(QStringLiteral("aa_staff"), QStringLiteral("name"), QStringLiteral("name asc")));
  BoxZG = combo(QStringLiteral("BoxZG"), staffOfType(QStringLiteral("主管")));
  BoxKJ = combo(QStringLiteral("BoxKJ"), staffOfType(QStringLiteral("会计")));
  BoxSKR = combo(QStringLiteral("BoxSKR"), staffOfType(QStringLiteral("收款人")));
  BoxSKFS = combo(QStringLiteral("BoxSKFS"),
                  namesOf(QStringLiteral("aa_chargetype"), QStringLiteral("name"), QStringLiteral("name asc")));
  BoxGoods = combo(QStringLiteral("BoxGoods"), namesOf(QStringLiteral("aa_goods"), QStringLiteral("tablecode"),
                                                       QStringLiteral("tablecode asc")));

  struct Row {
    const char *caption;
    QWidget *from;
    QWidget *to;
  };
  const Row rows[] = {
      {"开单日期：", DateTimePicker1, DateTimePicker2}, {"入住日期：", DateTimePicker3, DateTimePicker4},
      {"退房日期：", DateTimePicker5, DateTimePicker6}, {"单据编号：", Edit2, nullptr},
      {"开单人：", BoxKDR, nullptr},                    {"客户名称：", Edit1, nullptr},
      {"主管：", BoxZG, nullptr},                       {"会计：", BoxKJ, nullptr},
      {"收款人：", BoxSKR, nullptr},                    {"收款方式：", BoxSKFS, nullptr},
      {"入住房号：", BoxGoods, nullptr},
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
    box->setObjectName(QStringLiteral("CheckBox%1").arg(++i));
    CheckBoxes.append(box);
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
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  for (QDateEdit *e : {DateTimePicker1, DateTimePicker3, DateTimePicker5}) e->setDate(first);
  for (QDateEdit *e : {DateTimePicker2, DateTimePicker4, DateTimePicker6}) e->setDate(today);
  CheckBoxes[0]->setChecked(true);

  extra_ = new QVBoxLayout;
  layout->addLayout(extra_);

  auto *all = new QPushButton(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("BtnAll"));
  auto *none = new QPushButton(QStringLiteral("全清"));
  none->setObjectName(QStringLiteral("BtnNone"));
  BtnQuery = new QPushButton(QStringLiteral("查询"));
  BtnQuery->setObjectName(QStringLiteral("BtnQuery"));
  BtnQuery->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addWidget(BtnQuery);
  layout->addLayout(buttons);
  layout->addStretch();

  connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
  connect(BtnQuery, &QPushButton::clicked, this, &ReportCriteriaPanel::QueryClicked);
}

void ReportCriteriaPanel::TickAll(bool ticked) {
  for (QCheckBox *b : CheckBoxes) b->setChecked(ticked);
}

ReportCriteria ReportCriteriaPanel::Criteria() const {
  ReportCriteria k;
  auto on = [this](int i) { return CheckBoxes[i]->isChecked(); };
  k.billDate = {on(0), DateTimePicker1->date(), DateTimePicker2->date()};
  k.inDate = {on(1), DateTimePicker3->date(), DateTimePicker4->date()};
  k.outDate = {on(2), DateTimePicker5->date(), DateTimePicker6->date()};
  k.billCode = {on(3), Edit2->text()};
  k.opName = {on(4), BoxKDR->currentText()};
  k.company = {on(5), Edit1->currentText()};
  k.zgName = {on(6), BoxZG->currentText()};
  k.kjName = {on(7), BoxKJ->currentText()};
  k.skrName = {on(8), BoxSKR->currentText()};
  k.skfsName = {on(9), BoxSKFS->currentText()};
  k.room = {on(10), BoxGoods->currentText()};
  return k;
}
