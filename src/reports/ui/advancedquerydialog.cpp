/*
 * Builds the advanced query dialog: one grid row per criterion, with a tick box and its input. The
 * date ranges default to the first of the month through today, and the name lists are filled only
 * when a drop-down is first opened. Criteria reads the ticks by position, so the rows array and
 * the indices used there must keep the same order. Execute returns the condition made by
 * AdvancedCondition only when 确定(&O) was pressed.
 */
#include "reports/ui/advancedquerydialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/picklists.h"

namespace {

// The type is captured now, and StaffNamesOfType runs only when the combo fills its list.
std::function<QStringList()> staffOfType(const QString &type) {
  return [type] { return StaffNamesOfType(type); };
}

QDateEdit *dateEdit(const QString &name) {
  // The inputs are created without a parent; adding them to the grid layout places them in the
  // dialog.
  auto *e = new QDateEdit;
  e->setObjectName(name);
  e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  e->setCalendarPopup(true);
  e->setMinimumWidth(130);
  return e;
}

QLineEdit *lineEdit(const QString &name) {
  auto *e = new QLineEdit;
  e->setObjectName(name);
  return e;
}

// fill is stored and not called here, so opening the dialog reads no lists from the database.
FillOnceComboBox *combo(const QString &name, std::function<QStringList()> fill) {
  auto *c = new FillOnceComboBox(std::move(fill));
  c->setObjectName(name);
  return c;
}

}  // namespace

FillOnceComboBox::FillOnceComboBox(std::function<QStringList()> fill, QWidget *parent)
    : QComboBox(parent), fill_(std::move(fill)) {
  // Editable, so a name that is not in the list can be typed. NoInsert keeps typed text out of the
  // items.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

// The list is filled on the first popup only; later popups show the same items. The typed text is
// saved and set again because adding items to an empty combo makes the first item current and
// replaces the edit text.
void FillOnceComboBox::showPopup() {
  if (!filled_) {
    filled_ = true;
    const QString typed = currentText();
    addItems(fill_());
    setEditText(typed);
  }
  QComboBox::showPopup();
}

AdvancedQueryDialog::AdvancedQueryDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_SS_GroupCondition"));
  setWindowTitle(QStringLiteral("高级查询"));

  billDateFrom_ = dateEdit(QStringLiteral("DateTimePicker1"));
  billDateTo_ = dateEdit(QStringLiteral("DateTimePicker2"));
  inDateFrom_ = dateEdit(QStringLiteral("DateTimePicker3"));
  inDateTo_ = dateEdit(QStringLiteral("DateTimePicker4"));
  outDateFrom_ = dateEdit(QStringLiteral("DateTimePicker5"));
  outDateTo_ = dateEdit(QStringLiteral("DateTimePicker6"));
  billCodeEdit_ = lineEdit(QStringLiteral("Edit2"));
  linkmanEdit_ = lineEdit(QStringLiteral("Edit5"));
  phoneEdit_ = lineEdit(QStringLiteral("Edit6"));
  idCardEdit_ = lineEdit(QStringLiteral("Edit7"));
  companyBox_ = combo(QStringLiteral("Edit1"), CustomerNames);
  operatorBox_ = combo(QStringLiteral("BoxKDR"), StaffNames);
  supervisorBox_ = combo(QStringLiteral("BoxZG"), staffOfType(QStringLiteral("主管")));
  accountantBox_ = combo(QStringLiteral("BoxKJ"), staffOfType(QStringLiteral("会计")));
  cashierBox_ = combo(QStringLiteral("BoxSKR"), staffOfType(QStringLiteral("收款人")));
  paymentBox_ = combo(QStringLiteral("BoxSKFS"), ChargeTypeNames);
  remarkBox_ = combo(QStringLiteral("BoxRemark"), RemarkNames);
  roomBox_ = combo(QStringLiteral("BoxGoods"), RoomCodes);

  // Criteria in their order: caption, input (a range has two).
  struct Row {
    const char *caption;
    QWidget *from;
    QWidget *to;
  };
  const Row rows[] = {
      {"开单日期", billDateFrom_, billDateTo_}, {"入住时间", inDateFrom_, inDateTo_},
      {"退房时间", outDateFrom_, outDateTo_},   {"单据编号", billCodeEdit_, nullptr},
      {"开单人", operatorBox_, nullptr},        {"客户名称", companyBox_, nullptr},
      {"联系人", linkmanEdit_, nullptr},        {"联系电话", phoneEdit_, nullptr},
      {"证件号码", idCardEdit_, nullptr},       {"主管", supervisorBox_, nullptr},
      {"会计", accountantBox_, nullptr},        {"收款人", cashierBox_, nullptr},
      {"收款方式", paymentBox_, nullptr},       {"入住房号", roomBox_, nullptr},
      {"入住备注", remarkBox_, nullptr},
  };
  auto *grid = new QGridLayout;
  int r = 0;
  for (const Row &row : rows) {
    auto *box = new QCheckBox(QString::fromUtf8(row.caption));
    // Box names follow the row order: CheckBox1 for the first criterion, CheckBox2 for the next,
    // and so on.
    box->setObjectName(QStringLiteral("CheckBox%1").arg(r + 1));
    // The position in criterionTicks_ is the row index, which Criteria uses as on(i).
    criterionTicks_.append(box);
    grid->addWidget(box, r, 0);
    if (row.to) {
      grid->addWidget(row.from, r, 1);
      grid->addWidget(new QLabel(QStringLiteral("至")), r, 2, Qt::AlignCenter);
      grid->addWidget(row.to, r, 3);
    } else {
      grid->addWidget(row.from, r, 1, 1, 3);
    }
    ++r;
  }
  // Only the first criterion, 开单日期, starts ticked.
  criterionTicks_[0]->setChecked(true);

  const QDate today = QDate::currentDate();
  // The first day of the current month is the start of each default range.
  const QDate first(today.year(), today.month(), 1);
  for (QDateEdit *e : {billDateFrom_, inDateFrom_, outDateFrom_}) e->setDate(first);
  for (QDateEdit *e : {billDateTo_, inDateTo_, outDateTo_}) e->setDate(today);

  auto *all = new QPushButton(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("BtnAll"));
  auto *none = new QPushButton(QStringLiteral("全清"));
  none->setObjectName(QStringLiteral("BtnNone"));
  auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("取消(&C)"));
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
  // accepted_ is set before accept(). Execute checks this flag, so closing the window or pressing
  // Esc leaves it false and counts as cancelled.
  connect(ok, &QPushButton::clicked, this, [this] {
    accepted_ = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  resize(480, sizeHint().height());
}

void AdvancedQueryDialog::TickAll(bool ticked) {
  for (QCheckBox *b : criterionTicks_) b->setChecked(ticked);
}

AdvancedCriteria AdvancedQueryDialog::Criteria() const {
  AdvancedCriteria k;
  // i is the row index in the rows array. For example, 0 is 开单日期 and 14 is 入住备注.
  auto on = [this](int i) { return criterionTicks_[i]->isChecked(); };
  // A range keeps its tick and both dates even when unticked; the flag decides whether the
  // criterion is used.
  k.billDate = {on(0), billDateFrom_->date(), billDateTo_->date()};
  k.inDate = {on(1), inDateFrom_->date(), inDateTo_->date()};
  k.outDate = {on(2), outDateFrom_->date(), outDateTo_->date()};
  k.billCode = {on(3), billCodeEdit_->text()};
  k.opName = {on(4), operatorBox_->currentText()};
  k.company = {on(5), companyBox_->currentText()};
  k.linkman = {on(6), linkmanEdit_->text()};
  k.phone = {on(7), phoneEdit_->text()};
  k.idCard = {on(8), idCardEdit_->text()};
  k.zgName = {on(9), supervisorBox_->currentText()};
  k.kjName = {on(10), accountantBox_->currentText()};
  k.skrName = {on(11), cashierBox_->currentText()};
  k.skfsName = {on(12), paymentBox_->currentText()};
  k.room = {on(13), roomBox_->currentText()};
  k.lineRemark = {on(14), remarkBox_->currentText()};
  return k;
}

bool AdvancedQueryDialog::Execute(QWidget *parent, SqlCondition *condition) {
  // The dialog lives on the stack, so its condition is read after exec and before it is destroyed.
  AdvancedQueryDialog form(parent);
  form.exec();
  if (!form.Accepted()) return false;
  *condition = form.Condition();
  return true;
}
