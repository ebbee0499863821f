/*
 * Builds a criteria panel from a caller-chosen list of rows. Each row gets a numbered tick box and
 * an input made by newInput, plus a second date picker when the criterion is a range. The
 * constructor keeps every row's controls in inputs_, keyed by criterion, and its tick boxes in
 * ticks_ in row order, then stacks the grid, the extra layout and the button row.
 * AdvancedQueryCriteria and ReportCriteriaOf read the controls back through Text and Dates, which
 * give value-initialised results for any criterion the panel was not built with. FillOnceComboBox
 * holds back its item list until its first drop-down.
 */
#include "reports/ui/criteriapanel.h"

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

// Returns a filler rather than a list, so the staff query runs only when the combo first drops
// down; the type string is captured by value.
std::function<QStringList()> staffOfType(const QString &type) {
  return [type] { return StaffNamesOfType(type); };
}

// Every picker shares this format and a calendar pop-up; the width is left to the constructor,
// which sets it only for SameLine ranges.
QDateEdit *dateEdit(const QString &name) {
  auto *e = new QDateEdit;
  e->setObjectName(name);
  e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  e->setCalendarPopup(true);
  return e;
}

QLineEdit *lineEdit(const QString &name) {
  auto *e = new QLineEdit;
  e->setObjectName(name);
  return e;
}

// The filler is moved into the combo, which calls it on its first showPopup.
FillOnceComboBox *combo(const QString &name, std::function<QStringList()> fill) {
  auto *c = new FillOnceComboBox(std::move(fill));
  c->setObjectName(name);
  return c;
}

// Only these three criteria get a second picker; newInput returns a QDateEdit for each of them,
// and the constructor's static_cast relies on that.
bool isRange(Criterion c) { return c == Criterion::BillDate || c == Criterion::InDate || c == Criterion::OutDate; }

// The input of a criterion (the first picker of a range).
QWidget *newInput(Criterion c) {
  // The switch covers every Criterion value, so the nullptr after it is reached only by a value
  // outside the enum.
  switch (c) {
    case Criterion::BillDate:
      return dateEdit(QStringLiteral("DateTimePicker1"));
    case Criterion::InDate:
      return dateEdit(QStringLiteral("DateTimePicker3"));
    case Criterion::OutDate:
      return dateEdit(QStringLiteral("DateTimePicker5"));
    case Criterion::BillCode:
      return lineEdit(QStringLiteral("Edit2"));
    case Criterion::Operator:
      return combo(QStringLiteral("BoxKDR"), StaffNames);
    case Criterion::Company:
      return combo(QStringLiteral("Edit1"), CustomerNames);
    case Criterion::Linkman:
      return lineEdit(QStringLiteral("Edit5"));
    case Criterion::Phone:
      return lineEdit(QStringLiteral("Edit6"));
    case Criterion::IdCard:
      return lineEdit(QStringLiteral("Edit7"));
    case Criterion::Supervisor:
      return combo(QStringLiteral("BoxZG"), staffOfType(QStringLiteral("主管")));
    case Criterion::Accountant:
      return combo(QStringLiteral("BoxKJ"), staffOfType(QStringLiteral("会计")));
    case Criterion::Cashier:
      return combo(QStringLiteral("BoxSKR"), staffOfType(QStringLiteral("收款人")));
    case Criterion::PaymentMethod:
      return combo(QStringLiteral("BoxSKFS"), ChargeTypeNames);
    case Criterion::Room:
      return combo(QStringLiteral("BoxGoods"), RoomCodes);
    case Criterion::LineRemark:
      return combo(QStringLiteral("BoxRemark"), RemarkNames);
  }
  return nullptr;
}

// Pairs with newInput's start-picker names; every criterion other than BillDate and InDate falls
// to "DateTimePicker6", and the constructor calls this only behind isRange.
QString rangeEndName(Criterion c) {
  switch (c) {
    case Criterion::BillDate:
      return QStringLiteral("DateTimePicker2");
    case Criterion::InDate:
      return QStringLiteral("DateTimePicker4");
    default:
      return QStringLiteral("DateTimePicker6");
  }
}

// Reads line edits and combo boxes alike; for an editable combo currentText is the typed or picked
// text, even before its list was filled. Any other widget yields an empty string.
QString textOf(const QWidget *input) {
  if (auto *edit = qobject_cast<const QLineEdit *>(input)) return edit->text();
  if (auto *box = qobject_cast<const QComboBox *>(input)) return box->currentText();
  return QString();
}

}  // namespace

// Editable so a value outside the list can be typed; NoInsert keeps Enter from adding the typed
// text as a new item.
FillOnceComboBox::FillOnceComboBox(std::function<QStringList()> fill, QWidget *parent)
    : QComboBox(parent), fill_(std::move(fill)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

// On the first drop-down only, the list is filled and the text typed so far is put back, since
// adding items to an empty combo makes the first item current and replaces the edit text. Later
// drop-downs show the same list without calling the filler again.
void FillOnceComboBox::showPopup() {
  if (!filled_) {
    filled_ = true;
    const QString typed = currentText();
    addItems(fill_());
    setEditText(typed);
  }
  QComboBox::showPopup();
}

// Fifteen rows, one per Criterion value and in enum order, so in this panel the tick boxes become
// CheckBox1 to CheckBox15 in this order.
QList<CriterionRow> CriteriaPanel::AdvancedQueryRows() {
  return {
      {Criterion::BillDate, QStringLiteral("开单日期")},      {Criterion::InDate, QStringLiteral("入住时间")},
      {Criterion::OutDate, QStringLiteral("退房时间")},       {Criterion::BillCode, QStringLiteral("单据编号")},
      {Criterion::Operator, QStringLiteral("开单人")},        {Criterion::Company, QStringLiteral("客户名称")},
      {Criterion::Linkman, QStringLiteral("联系人")},         {Criterion::Phone, QStringLiteral("联系电话")},
      {Criterion::IdCard, QStringLiteral("证件号码")},        {Criterion::Supervisor, QStringLiteral("主管")},
      {Criterion::Accountant, QStringLiteral("会计")},        {Criterion::Cashier, QStringLiteral("收款人")},
      {Criterion::PaymentMethod, QStringLiteral("收款方式")}, {Criterion::Room, QStringLiteral("入住房号")},
      {Criterion::LineRemark, QStringLiteral("入住备注")},
  };
}

// Eleven rows, leaving out Linkman, Phone, IdCard and LineRemark; the captions end in a full-width
// colon. ReportCriteriaOf reads exactly these eleven.
QList<CriterionRow> CriteriaPanel::ReportRows() {
  return {
      {Criterion::BillDate, QStringLiteral("开单日期：")}, {Criterion::InDate, QStringLiteral("入住日期：")},
      {Criterion::OutDate, QStringLiteral("退房日期：")},  {Criterion::BillCode, QStringLiteral("单据编号：")},
      {Criterion::Operator, QStringLiteral("开单人：")},   {Criterion::Company, QStringLiteral("客户名称：")},
      {Criterion::Supervisor, QStringLiteral("主管：")},   {Criterion::Accountant, QStringLiteral("会计：")},
      {Criterion::Cashier, QStringLiteral("收款人：")},    {Criterion::PaymentMethod, QStringLiteral("收款方式：")},
      {Criterion::Room, QStringLiteral("入住房号：")},
  };
}

// Rows are laid out in the given order; if today is the 20th, every range runs from the 1st of
// this month to the 20th.
CriteriaPanel::CriteriaPanel(const QList<CriterionRow> &rows, RangeLayout rangeLayout, QWidget *parent)
    : QWidget(parent) {
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  auto *grid = new QGridLayout;
  int line = 0;
  for (const CriterionRow &row : rows) {
    Inputs in;
    in.tick = new QCheckBox(row.caption);
    // Names follow position in the panel, not the criterion: ticks_.size() is the count before
    // this append, so the first row gets CheckBox1.
    in.tick->setObjectName(QStringLiteral("CheckBox%1").arg(ticks_.size() + 1));
    ticks_.append(in.tick);
    in.from = newInput(row.criterion);
    if (isRange(row.criterion)) {
      // newInput builds a QDateEdit for every range criterion, and this cast depends on it.
      auto *from = static_cast<QDateEdit *>(in.from);
      in.to = dateEdit(rangeEndName(row.criterion));
      from->setDate(first);
      in.to->setDate(today);
      // SameLine puts the tick, both pickers and the "至" label in grid columns 0 to 3 of one line.
      if (rangeLayout == RangeLayout::SameLine) {
        from->setMinimumWidth(130);
        in.to->setMinimumWidth(130);
        grid->addWidget(in.tick, line, 0);
        grid->addWidget(from, line, 1);
        grid->addWidget(new QLabel(QStringLiteral("至")), line, 2, Qt::AlignCenter);
        grid->addWidget(in.to, line++, 3);
      } else {
        // NextLine gives the tick its own line across two grid columns, and the two pickers share
        // the next line with equal stretch.
        grid->addWidget(in.tick, line++, 0, 1, 2);
        auto *range = new QHBoxLayout;
        range->addWidget(from, 1);
        range->addWidget(new QLabel(QStringLiteral("至")));
        range->addWidget(in.to, 1);
        grid->addLayout(range, line++, 0, 1, 2);
      }
    } else {
      grid->addWidget(in.tick, line, 0);
      // In SameLine a single input spans columns 1 to 3, level with a range's pickers and label;
      // NextLine uses only columns 0 and 1.
      if (rangeLayout == RangeLayout::SameLine)
        grid->addWidget(in.from, line++, 1, 1, 3);
      else
        grid->addWidget(in.from, line++, 1);
    }
    // A criterion listed twice keeps only the last row's controls here, while both tick boxes stay
    // in ticks_ and are driven by TickAll.
    inputs_.insert(row.criterion, in);
  }
  if (rangeLayout == RangeLayout::NextLine) {
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
  }
  // Runs after all rows exist; an empty row list leaves nothing ticked and never indexes an empty
  // list.
  if (!ticks_.isEmpty()) ticks_.first()->setChecked(true);

  // These two buttons start buttons_, which ButtonRow hands out so users can append their own;
  // extra_ sits between the grid and this row.
  auto *all = new QPushButton(QStringLiteral("全选"));
  all->setObjectName(QStringLiteral("BtnAll"));
  auto *none = new QPushButton(QStringLiteral("全清"));
  none->setObjectName(QStringLiteral("BtnNone"));
  connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
  buttons_ = new QHBoxLayout;
  buttons_->addWidget(all);
  buttons_->addWidget(none);

  extra_ = new QVBoxLayout;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(grid);
  layout->addLayout(extra_);
  layout->addLayout(buttons_);
  layout->addStretch();
}

void CriteriaPanel::TickAll(bool ticked) {
  for (QCheckBox *b : ticks_) b->setChecked(ticked);
}

// Does nothing for a criterion that is not in the panel or has no end picker: QMap::value returns
// a default Inputs whose to is null.
void CriteriaPanel::SetDates(Criterion range, const QDate &from, const QDate &to) {
  const Inputs in = inputs_.value(range);
  if (!in.to) return;
  static_cast<QDateEdit *>(in.from)->setDate(from);
  in.to->setDate(to);
}

// A criterion absent from the panel yields a value-initialised TextCriterion, so the callers below
// need not know which rows were built.
TextCriterion CriteriaPanel::Text(Criterion c) const {
  const Inputs in = inputs_.value(c);
  if (!in.tick) return {};
  return {in.tick->isChecked(), textOf(in.from)};
}

// Needs both the tick and the end picker, so a non-range criterion also yields the
// value-initialised result.
DateCriterion CriteriaPanel::Dates(Criterion c) const {
  const Inputs in = inputs_.value(c);
  if (!in.tick || !in.to) return {};
  return {in.tick->isChecked(), static_cast<QDateEdit *>(in.from)->date(), in.to->date()};
}

// Reads all fifteen criteria; rows the panel lacks come back value-initialised through Text and
// Dates.
AdvancedCriteria CriteriaPanel::AdvancedQueryCriteria() const {
  AdvancedCriteria k;
  k.billDate = Dates(Criterion::BillDate);
  k.inDate = Dates(Criterion::InDate);
  k.outDate = Dates(Criterion::OutDate);
  k.billCode = Text(Criterion::BillCode);
  k.opName = Text(Criterion::Operator);
  k.company = Text(Criterion::Company);
  k.linkman = Text(Criterion::Linkman);
  k.phone = Text(Criterion::Phone);
  k.idCard = Text(Criterion::IdCard);
  k.zgName = Text(Criterion::Supervisor);
  k.kjName = Text(Criterion::Accountant);
  k.skrName = Text(Criterion::Cashier);
  k.skfsName = Text(Criterion::PaymentMethod);
  k.room = Text(Criterion::Room);
  k.lineRemark = Text(Criterion::LineRemark);
  return k;
}

// Reads the eleven report criteria; on a panel built from AdvancedQueryRows, the four extra rows
// are not read.
ReportCriteria CriteriaPanel::ReportCriteriaOf() const {
  ReportCriteria k;
  k.billDate = Dates(Criterion::BillDate);
  k.inDate = Dates(Criterion::InDate);
  k.outDate = Dates(Criterion::OutDate);
  k.billCode = Text(Criterion::BillCode);
  k.opName = Text(Criterion::Operator);
  k.company = Text(Criterion::Company);
  k.zgName = Text(Criterion::Supervisor);
  k.kjName = Text(Criterion::Accountant);
  k.skrName = Text(Criterion::Cashier);
  k.skfsName = Text(Criterion::PaymentMethod);
  k.room = Text(Criterion::Room);
  return k;
}
