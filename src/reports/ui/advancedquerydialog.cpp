#include "reports/ui/advancedquerydialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/ui/criteriapanel.h"

AdvancedQueryDialog::AdvancedQueryDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_SS_GroupCondition"));
  setWindowTitle(QStringLiteral("高级查询"));

  criteria_ = new CriteriaPanel(CriteriaPanel::AdvancedQueryRows(), CriteriaPanel::RangeLayout::SameLine);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(criteria_);

  auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("取消(&C)"));
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  connect(ok, &QPushButton::clicked, this, [this] {
    accepted_ = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  QHBoxLayout *buttons = criteria_->ButtonRow();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  resize(480, sizeHint().height());
}

AdvancedCriteria AdvancedQueryDialog::Criteria() const { return criteria_->AdvancedQueryCriteria(); }

bool AdvancedQueryDialog::Execute(QWidget *parent, SqlCondition *condition) {
  AdvancedQueryDialog form(parent);
  form.exec();
  if (!form.Accepted()) return false;
  *condition = form.Condition();
  return true;
}
