/*
 * Builds the advanced query dialog from fixed, named controls: three date ranges, four line edits
 * and eight lazily filled combo boxes, each behind a numbered tick box in a fixed order. Criteria
 * reads the controls back by tick-box index, so the row order in the constructor and the indexes
 * in Criteria must match. The combos' lists come from name tables or staff types and are read on
 * their first drop-down. Execute runs the dialog modally and writes a condition out only when 确定
 * was pressed.
 */
#include "reports/ui/groupconditionform.h"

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

namespace {

// Captures every argument by value, so the name query runs later, on the combo's first drop-down.
std::function<QStringList()> namesOf(const QString &table, const QString &field, const QString &condition,
                                     const QString &order, const QVariantList &binds = {}) {
  return [=] { return ReadNameList(table, field, order, condition, binds); };
}

std::function<QStringList()> staffOfType(const QString &type) {
  return [type] { return StaffNamesOfType(type); };
}

// Every picker here gets a 130 minimum width, since each range sits on one grid line.
QDateEdit *dateEdit(const QString &name) {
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

FillOnceComboBox *combo(const QString &name, std::function<QStringList()> fill) {
  auto *c = new FillOnceComboBox(std::move(fill));
  c->setObjectName(name);
  return c;
}

}  // namespace

// Editable with NoInsert, so typed text becomes the value but is never added to the list.
FillOnceComboBox::FillOnceComboBox(std::function<QStringList()> fill, QWidget *parent)
    : QComboBox(parent), fill_(std::move(fill)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

// The filler runs once, on the first drop-down; the text typed before it is restored, because
// adding items to an empty combo would replace it with the first item.
void FillOnceComboBox::showPopup() {
  if (!filled_) {
    filled_ = true;
    const QString typed = currentText();
    addItems(fill_());
    setEditText(typed);
  }
  QComboBox::showPopup();
}

TForm_SS_GroupCondition::TForm_SS_GroupCondition(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_SS_GroupCondition"));
  setWindowTitle(QStringLiteral("高级查询"));

  DateTimePicker1 = dateEdit(QStringLiteral("DateTimePicker1"));
  DateTimePicker2 = dateEdit(QStringLiteral("DateTimePicker2"));
  DateTimePicker3 = dateEdit(QStringLiteral("DateTimePicker3"));
  DateTimePicker4 = dateEdit(QStringLiteral("DateTimePicker4"));
  DateTimePicker5 = dateEdit(QStringLiteral("DateTimePicker5"));
  DateTimePicker6 = dateEdit(QStringLiteral("DateTimePicker6"));
  Edit2 = lineEdit(QStringLiteral("Edit2"));
  Edit5 = lineEdit(QStringLiteral("Edit5"));
  Edit6 = lineEdit(QStringLiteral("Edit6"));
  Edit7 = lineEdit(QStringLiteral("Edit7"));
  // Customer names are ordered by tablecode and staff names by name; the condition is empty for
  // every list read this way.
  Edit1 = combo(QStringLiteral("Edit1"), namesOf(QStringLiteral("aa_company"), QStringLiteral("name"), QString(),
                                                 QStringLiteral("tablecode asc")));
  BoxKDR = combo(QStringLiteral("BoxKDR"),
                 namesOf(QStringLiteral("aa_staff"), QStringLiteral("name"), QString(), QStringLiteral("name asc")));
  BoxZG = combo(QStringLiteral("BoxZG"), staffOfType(QStringLiteral("主管")));
  BoxKJ = combo(QStringLiteral("BoxKJ"), staffOfType(QStringLiteral("会计")));
  BoxSKR = combo(QStringLiteral("BoxSKR"), staffOfType(QStringLiteral("收款人")));
  BoxSKFS = combo(QStringLiteral("BoxSKFS"), namesOf(QStringLiteral("aa_chargetype"), QStringLiteral("name"),
                                                     QString(), QStringLiteral("name asc")));
  BoxRemark = combo(QStringLiteral("BoxRemark"), namesOf(QStringLiteral("aa_remark"), QStringLiteral("name"),
                                                         QString(), QStringLiteral("name asc")));
  BoxGoods = combo(QStringLiteral("BoxGoods"), namesOf(QStringLiteral("aa_goods"), QStringLiteral("tablecode"),
                                                       QString(), QStringLiteral("tablecode asc")));

  // Criteria in their order: caption, input (a range has two).
  struct Row {
    // A plain char pointer, turned into a QString with fromUtf8, so the literal's bytes must be
    // UTF-8.
    const char *caption;
    QWidget *from;
    QWidget *to;
  };
  // Row i gets tick box CheckBox(i+1) and is read by Criteria as on(i); for example, 入住房号 is the
  // 14th row, with CheckBox14, on(13) and BoxGoods.
  const Row rows[] = {
      {"开单日期", DateTimePicker1, DateTimePicker2}, {"入住时间", DateTimePicker3, DateTimePicker4},
      {"退房时间", DateTimePicker5, DateTimePicker6}, {"单据编号", Edit2, nullptr},
      {"开单人", BoxKDR, nullptr},                    {"客户名称", Edit1, nullptr},
      {"联系人", Edit5, nullptr},                     {"联系电话", Edit6, nullptr},
      {"证件号码", Edit7, nullptr},                   {"主管", BoxZG, nullptr},
      {"会计", BoxKJ, nullptr},                       {"收款人", BoxSKR, nullptr},
      {"收款方式", BoxSKFS, nullptr},                 {"入住房号", BoxGoods, nullptr},
      {"入住备注", BoxRemark, nullptr},
  };
  auto *grid = new QGridLayout;
  int r = 0;
  for (const Row &row : rows) {
    auto *box = new QCheckBox(QString::fromUtf8(row.caption));
    box->setObjectName(QStringLiteral("CheckBox%1").arg(r + 1));
    CheckBoxes.append(box);
    grid->addWidget(box, r, 0);
    // A range takes grid columns 1 to 3 with the "至" label between its pickers; a single input
    // spans the same three columns.
    if (row.to) {
      grid->addWidget(row.from, r, 1);
      grid->addWidget(new QLabel(QStringLiteral("至")), r, 2, Qt::AlignCenter);
      grid->addWidget(row.to, r, 3);
    } else {
      grid->addWidget(row.from, r, 1, 1, 3);
    }
    ++r;
  }
  // The row array is never empty, so index 0 exists; only 开单日期 starts ticked.
  CheckBoxes[0]->setChecked(true);

  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  // Ranges start on the first of the current month and end today; on the 20th, that is the 1st to
  // the 20th.
  for (QDateEdit *e : {DateTimePicker1, DateTimePicker3, DateTimePicker5}) e->setDate(first);
  for (QDateEdit *e : {DateTimePicker2, DateTimePicker4, DateTimePicker6}) e->setDate(today);

  auto *all = new QPushButton(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("BtnAll"));
  auto *none = new QPushButton(QStringLiteral("全清"));
  none->setObjectName(QStringLiteral("BtnNone"));
  auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
  ok->setObjectName(QStringLiteral("BitBtn1"));
  // 确定 is the default button, so Enter in a line edit presses it.
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("取消(&C)"));
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
  // accepted_ is set only here, just before accept closes the dialog; 取消 goes straight to reject.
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
  // Width starts at 480; the height comes from the layout's size hint.
  resize(480, sizeHint().height());
}

void TForm_SS_GroupCondition::TickAll(bool ticked) {
  for (QCheckBox *b : CheckBoxes) b->setChecked(ticked);
}

AdvancedCriteria TForm_SS_GroupCondition::Criteria() const {
  AdvancedCriteria k;
  // on(i) indexes CheckBoxes directly; the indexes below follow the row order in the constructor.
  auto on = [this](int i) { return CheckBoxes[i]->isChecked(); };
  k.billDate = {on(0), DateTimePicker1->date(), DateTimePicker2->date()};
  k.inDate = {on(1), DateTimePicker3->date(), DateTimePicker4->date()};
  k.outDate = {on(2), DateTimePicker5->date(), DateTimePicker6->date()};
  k.billCode = {on(3), Edit2->text()};
  k.opName = {on(4), BoxKDR->currentText()};
  k.company = {on(5), Edit1->currentText()};
  k.linkman = {on(6), Edit5->text()};
  k.phone = {on(7), Edit6->text()};
  k.idCard = {on(8), Edit7->text()};
  k.zgName = {on(9), BoxZG->currentText()};
  k.kjName = {on(10), BoxKJ->currentText()};
  k.skrName = {on(11), BoxSKR->currentText()};
  k.skfsName = {on(12), BoxSKFS->currentText()};
  k.room = {on(13), BoxGoods->currentText()};
  k.lineRemark = {on(14), BoxRemark->currentText()};
  return k;
}

// The dialog is destroyed on return; condition is written only after 确定, so on false the caller's
// value is left as it was.
bool TForm_SS_GroupCondition::Execute(QWidget *parent, SqlCondition *condition) {
  TForm_SS_GroupCondition form(parent);
  form.exec();
  if (!form.Accepted()) return false;
  *condition = form.Condition();
  return true;
}
