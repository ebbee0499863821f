/*
 * This dialog edits two settings tables on two tabs: switch values from xt_accountset and
 * numbering rules from xt_billconfig. The constructor builds the grids and then calls FormShow(),
 * which opens one Transaction and loads both grids. Every finished cell edit reaches itemChanged.
 * From there postSwitch or postRule normalises the row, shows the normalised text and writes it
 * inside that open transaction. Save commits the transaction, and any other way of closing
 * releases it through done(). The filling_ flag marks changes made by the code itself, so they do
 * not post again. The text-entry dialog behind the value column's ellipsis can be replaced through
 * SetInputBox.
 */
#include "receipts/ui/billconfigform.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/messages.h"
#include "data/sharedm.h"
#include "data/billnumbering.h"
#include "receipts/ui/billconfiggrid.h"

namespace {
// Item data of the hidden row values.
constexpr int KeyRole = Qt::UserRole + 1;     // accountsetid / billconfigid
constexpr int RemarkRole = Qt::UserRole + 2;  // xt_accountset.remark
// The cell text is only TickText of this bool, so ruleAt and the toggle read the flag, never the
// shown tick.
constexpr int FlagRole = Qt::UserRole + 3;    // notype / dateseparator as bool

// On cancel *value is left as it was and false is returned. Only a confirmed answer overwrites it.
bool defaultInputBox(QWidget *parent, const QString &title, const QString &prompt, QString *value) {
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, *value, &ok);
  if (ok) *value = answer;
  return ok;
}

// A function-local static, so every instance of the form shares one hook and SetInputBox replaces
// it for all of them.
InputBoxFn &inputBox() {
  static InputBoxFn fn = defaultInputBox;
  return fn;
}

// Every cell is selectable and enabled. Only cells made editable get ItemIsEditable, which
// DBGridEh6DblClick tests before it opens an editor.
QTableWidgetItem *cell(const QString &text, bool editable, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto *item = new QTableWidgetItem(text);
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  item->setTextAlignment(align);
  return item;
}

// This returns false when the grid's delegate is not a BillconfigDelegate, so callers then treat
// the grid as not editing.
bool isEditing(QTableWidget *grid) {
  auto *delegate = qobject_cast<BillconfigDelegate *>(grid->itemDelegate());
  return delegate && delegate->hasOpenEditor();
}

QTableWidget *makeGrid(const QString &name, const QStringList &captions, const QList<int> &widths, QWidget *parent) {
  auto *grid = new QTableWidget(0, captions.size(), parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels(captions);
  // A width of 0 or less keeps Qt's default width for that column.
  for (int c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) grid->setColumnWidth(c, widths[c]);
  grid->verticalHeader()->setDefaultSectionSize(22);
  grid->verticalHeader()->hide();
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Double-click is taken for the yes/no toggles; typing or F2 edits.
  grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  return grid;
}
}  // namespace

// An empty function puts the QInputDialog default back. The previous hook is returned, so a caller
// such as a test can restore it afterwards.
InputBoxFn TForm_XT_Billconfig::SetInputBox(InputBoxFn fn) {
  InputBoxFn old = inputBox();
  inputBox() = fn ? std::move(fn) : InputBoxFn(defaultInputBox);
  return old;
}

TForm_XT_Billconfig::TForm_XT_Billconfig(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_XT_Billconfig"));
  setWindowTitle(QStringLiteral("系统设置"));
  setSizeGripEnabled(false);
  setMinimumSize(835, 500);
  resize(835, 500);
  buildUi();
  // Without a transaction nothing can be written, so Save and both grids are disabled and only
  // Exit stays usable.
  if (!FormShow()) {
    BitBtn4->setEnabled(false);
    DBGridEh2->setEnabled(false);
    DBGridEh6->setEnabled(false);
  }
}

TForm_XT_Billconfig::~TForm_XT_Billconfig() = default;

void TForm_XT_Billconfig::buildUi() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  DBGridEh2 = makeGrid(QStringLiteral("DBGridEh2"),
                       {QStringLiteral("功能名称"), QStringLiteral("值"), QStringLiteral("说明")}, {245, 200, 330},
                       TabSheet1);
  delegate2_ = new BillconfigDelegate(DBGridEh2);
  delegate2_->setEditableColumns({ColCfgvalues});
  // Only the value column is typed into. Its ellipsis button fills the cell with whatever askValue
  // returns.
  delegate2_->setEllipsis(ColCfgvalues, [this] { return askValue(); });
  DBGridEh2->setItemDelegate(delegate2_);
  auto *l1 = new QVBoxLayout(TabSheet1);
  l1->setContentsMargins(2, 2, 2, 2);
  l1->addWidget(DBGridEh2);
  PageControl1->addTab(TabSheet1, QStringLiteral("功能配置"));

  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  DBGridEh6 = makeGrid(QStringLiteral("DBGridEh6"),
                       {QStringLiteral("单据类型"), QStringLiteral("单据代号"), QStringLiteral("编号方式"),
                        QStringLiteral("分隔符"), QStringLiteral("起始编号"), QStringLiteral("当日日期连续流水"),
                        QStringLiteral("日期包含分隔符"), QStringLiteral("例子")},
                       {100, 80, 120, 60, 100, 100, 100, 125}, TabSheet2);
  delegate6_ = new BillconfigDelegate(DBGridEh6);
  // The tick columns are left out of the typed columns on purpose. They change only through
  // DBGridEh6DblClick.
  delegate6_->setEditableColumns({ColBillmark, ColCodetype, ColSeparator, ColStartno, ColByDateseparator});
  delegate6_->setPickList(ColCodetype, CodeTypes());
  delegate6_->setPickList(ColSeparator, SeparatorChoices());
  delegate6_->setPickList(ColStartno, StartnoChoices());
  // The limits bound what the editors accept: a mark of up to 8 characters, a code type of up to
  // 6, a one-character separator and a start number of up to 8.
  delegate6_->setMaxLength(ColBillmark, 8);
  delegate6_->setMaxLength(ColCodetype, 6);
  delegate6_->setMaxLength(ColSeparator, 1);
  delegate6_->setMaxLength(ColStartno, 8);
  DBGridEh6->setItemDelegate(delegate6_);
  auto *l2 = new QVBoxLayout(TabSheet2);
  l2->setContentsMargins(2, 2, 2, 2);
  l2->addWidget(DBGridEh6);
  PageControl1->addTab(TabSheet2, QStringLiteral("编号配置"));

  BitBtn4 = new QPushButton(QStringLiteral("保存(&S)"), this);
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  BitBtn4->setAutoDefault(false);
  BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn4);
  buttons->addWidget(BitBtn1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  connect(BitBtn4, &QPushButton::clicked, this, &TForm_XT_Billconfig::BitBtn4Click);
  // reject() ends in done(), which releases the unsaved transaction.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // itemChanged also fires for setText and setData made by the code itself, which is why each
  // handler returns early while filling_ is set.
  connect(DBGridEh2, &QTableWidget::itemChanged, this, &TForm_XT_Billconfig::DBGridEh2ItemChanged);
  connect(DBGridEh6, &QTableWidget::itemChanged, this, &TForm_XT_Billconfig::DBGridEh6ItemChanged);
  connect(DBGridEh2, &QTableWidget::doubleClicked, this, &TForm_XT_Billconfig::DBGridEh2DblClick);
  // Entering a cell that is typed into opens its editor; the yes/no
  // switches and the ticks keep their double-click instead.
  connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
    // Yes/no rows keep double-click as their toggle, so only the other rows open an editor as soon
    // as the value cell is entered.
    if (i.isValid() && i.column() == ColCfgvalues &&
        DBGridEh2->item(i.row(), ColName)->data(RemarkRole).toString() != YesNoRemark())
      editWhenIdle(DBGridEh2, i);
  });
  connect(DBGridEh6->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
    // The columns from ColBillmark through ColStartno are the typed ones. The ticks and the
    // example column are not opened.
    if (i.isValid() && i.column() >= ColBillmark && i.column() <= ColStartno) editWhenIdle(DBGridEh6, i);
  });
  connect(DBGridEh6, &QTableWidget::doubleClicked, this, &TForm_XT_Billconfig::DBGridEh6DblClick);
}

// After the event that moved the cell is done, unless the grid opened an
// editor itself meanwhile (Tab) or the cell moved on.
void TForm_XT_Billconfig::editWhenIdle(QTableWidget *grid, const QModelIndex &index) {
  // A persistent index follows its row if the grid changes before the timer fires, and it becomes
  // invalid if that row goes away.
  const QPersistentModelIndex target(index);
  // A zero-delay timer runs the lambda after the current event. Using the grid as context drops
  // the lambda if the grid is destroyed first.
  QTimer::singleShot(0, grid, [grid, target] {
    if (target.isValid() && grid->currentIndex() == target && !isEditing(grid) &&
        grid->isVisible())
      grid->edit(target);
  });
}

void TForm_XT_Billconfig::showRulesTab() { PageControl1->setCurrentWidget(TabSheet2); }

// Begins the transaction that holds every edit, then fills both grids.
bool TForm_XT_Billconfig::FormShow() {
  try {
    // The transaction is opened before either read, so the loads and every later update share it
    // until Save or close.
    transaction_ = std::make_unique<Transaction>();
    loadSwitches();
    loadRules();
    return true;
  } catch (const DbError &) {
    // A half-open transaction is not kept. With transaction_ null, a Save could not commit
    // anything.
    transaction_.reset();
    ShowHint(QStringLiteral("读取系统设置失败！"));
    return false;
  }
}

void TForm_XT_Billconfig::loadSwitches() {
  // Only rows with typeflag 0 are shown. Sorting by remark first keeps rows of the same remark,
  // such as all the yes/no switches, next to each other.
  QSqlQuery q = ExecSql(QStringLiteral("select accountsetid,name,cfgvalues,remark from xt_accountset "
                                       "where typeflag=0 order by remark asc,cfgkey asc"));
  // filling_ stays set for the whole load, so the itemChanged signals from setItem do not write
  // rows back.
  filling_ = true;
  // The grid is emptied first so that loading again does not add the rows a second time.
  DBGridEh2->setRowCount(0);
  while (q.next()) {
    const int row = DBGridEh2->rowCount();
    DBGridEh2->insertRow(row);
    auto *name = cell(q.value(1).toString(), false);
    // The id and remark live as hidden data on the name cell. postSwitch, the yes/no checks and
    // the double-click handler read them from there.
    name->setData(KeyRole, q.value(0).toInt());
    name->setData(RemarkRole, q.value(3).toString());
    DBGridEh2->setItem(row, ColName, name);
    DBGridEh2->setItem(row, ColCfgvalues, cell(q.value(2).toString(), true));
    DBGridEh2->setItem(row, ColRemark, cell(q.value(3).toString(), false));
    PaintGridRow(DBGridEh2, row, delegate2_);
  }
  filling_ = false;
}

void TForm_XT_Billconfig::loadRules() {
  // Column order in this select decides the q.value indexes below: 7 is dateseparator and 8 is
  // notype.
  QSqlQuery q = ExecSql(QStringLiteral("select billconfigid,billtype,billmark,codetype,separator,startno,example,"
                                       "dateseparator,notype from xt_billconfig order by billconfigid"));
  filling_ = true;
  DBGridEh6->setRowCount(0);
  while (q.next()) {
    const int row = DBGridEh6->rowCount();
    DBGridEh6->insertRow(row);
    const Qt::Alignment centre = Qt::AlignCenter;
    auto *billtype = cell(q.value(1).toString(), false);
    // Only the bill type cell carries the billconfigid, which ruleAt reads back as the row key.
    billtype->setData(KeyRole, q.value(0).toInt());
    DBGridEh6->setItem(row, ColBilltype, billtype);
    DBGridEh6->setItem(row, ColBillmark, cell(q.value(2).toString(), true));
    DBGridEh6->setItem(row, ColCodetype, cell(q.value(3).toString(), true));
    DBGridEh6->setItem(row, ColSeparator, cell(q.value(4).toString(), true));
    DBGridEh6->setItem(row, ColStartno, cell(q.value(5).toString(), true));
    // The two ticks are shown from the flags and changed by double-click only.
    auto *notype = cell(TickText(IsYes(q.value(8))), false, centre);
    notype->setData(FlagRole, IsYes(q.value(8)));
    DBGridEh6->setItem(row, ColByNotype, notype);
    auto *dateSep = cell(TickText(IsYes(q.value(7))), false, centre);
    dateSep->setData(FlagRole, IsYes(q.value(7)));
    DBGridEh6->setItem(row, ColByDateseparator, dateSep);
    DBGridEh6->setItem(row, ColExample, cell(q.value(6).toString(), false));
    PaintGridRow(DBGridEh6, row, delegate6_);
  }
  filling_ = false;
}

// The box always opens with an empty value, not the cell's current text. Cancel returns an empty
// string, the same as confirming an empty entry, and a confirmed answer is trimmed.
QString TForm_XT_Billconfig::askValue() {
  QString value;
  if (!inputBox()(this, QStringLiteral("输入值"), QStringLiteral("值："), &value)) return {};
  return value.trimmed();
}

void TForm_XT_Billconfig::DBGridEh2ItemChanged(QTableWidgetItem *item) {
  // Only the value column is written. The name and remark cells are read-only anyway.
  if (filling_ || item->column() != ColCfgvalues) return;
  postSwitch(item->row());
}

void TForm_XT_Billconfig::DBGridEh6ItemChanged(QTableWidgetItem *item) {
  // Any change in a rule row posts the whole row, because normalising may rewrite the other
  // columns and the example.
  if (filling_) return;
  postRule(item->row());
}

void TForm_XT_Billconfig::postSwitch(int row) {
  const QTableWidgetItem *key = DBGridEh2->item(row, ColName);
  QTableWidgetItem *value = DBGridEh2->item(row, ColCfgvalues);
  const int id = key->data(KeyRole).toInt();
  // The typed text is turned into its stored form before writing. That form depends on the row id
  // and its remark.
  const QString stored = NormaliseSwitchValue(id, key->data(RemarkRole).toString(), value->text());
  // Showing the normalised text is guarded by filling_, so the setText does not re-enter this
  // method through itemChanged.
  filling_ = true;
  value->setText(stored);
  filling_ = false;
  try {
    // When this fails only a hint appears. The cell keeps the normalised text and the edit stays
    // on screen.
    ExecSql(QStringLiteral("update xt_accountset set cfgvalues=? where accountsetid=?"), {stored, id});
  } catch (const DbError &) {
    ShowHint(QStringLiteral("保存失败！"));
  }
}

// Every field comes from the grid, so the values read are what the user sees, plus the hidden id
// and the two tick flags.
BillRuleRow TForm_XT_Billconfig::ruleAt(int row) const {
  BillRuleRow r;
  r.billconfigid = DBGridEh6->item(row, ColBilltype)->data(KeyRole).toInt();
  r.billtype = DBGridEh6->item(row, ColBilltype)->text();
  r.billmark = DBGridEh6->item(row, ColBillmark)->text();
  r.codetype = DBGridEh6->item(row, ColCodetype)->text();
  r.separator = DBGridEh6->item(row, ColSeparator)->text();
  r.startno = DBGridEh6->item(row, ColStartno)->text();
  r.notype = DBGridEh6->item(row, ColByNotype)->data(FlagRole).toBool();
  r.dateseparator = DBGridEh6->item(row, ColByDateseparator)->data(FlagRole).toBool();
  r.example = DBGridEh6->item(row, ColExample)->text();
  return r;
}

// The row is rewritten under filling_, so its own setText and setData calls do not start another
// postRule. The bill type and its key are left alone.
void TForm_XT_Billconfig::showRule(int row, const BillRuleRow &r) {
  filling_ = true;
  DBGridEh6->item(row, ColBillmark)->setText(r.billmark);
  DBGridEh6->item(row, ColCodetype)->setText(r.codetype);
  DBGridEh6->item(row, ColSeparator)->setText(r.separator);
  DBGridEh6->item(row, ColStartno)->setText(r.startno);
  DBGridEh6->item(row, ColByNotype)->setText(TickText(r.notype));
  DBGridEh6->item(row, ColByNotype)->setData(FlagRole, r.notype);
  DBGridEh6->item(row, ColByDateseparator)->setText(TickText(r.dateseparator));
  DBGridEh6->item(row, ColByDateseparator)->setData(FlagRole, r.dateseparator);
  DBGridEh6->item(row, ColExample)->setText(r.example);
  filling_ = false;
}

void TForm_XT_Billconfig::postRule(int row) {
  // Normalising gets today's date along with the row, and its result is both shown and written.
  // This keeps the grid and the table matching, including the example text.
  const BillRuleRow r = NormaliseBillRule(ruleAt(row), QDate::currentDate());
  showRule(row, r);
  try {
    ExecSql(QStringLiteral("update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,example=?,"
                           "dateseparator=?,notype=? where billconfigid=?"),
            {r.billmark, r.codetype, r.separator, r.startno, r.example, YesNo(r.dateseparator), YesNo(r.notype),
             r.billconfigid});
  } catch (const DbError &) {
    ShowHint(QStringLiteral("保存失败！"));
  }
}

void TForm_XT_Billconfig::DBGridEh2DblClick(const QModelIndex &index) {
  // Only the value column reacts. Double-clicking the name or remark does nothing.
  if (!index.isValid() || index.column() != ColCfgvalues) return;
  const int row = index.row();
  // Rows that are not yes/no fall back to a normal edit, unless an editor is already open.
  if (DBGridEh2->item(row, ColName)->data(RemarkRole).toString() != YesNoRemark()) {
    if (!isEditing(DBGridEh2)) DBGridEh2->edit(index);
    return;
  }
  QTableWidgetItem *value = DBGridEh2->item(row, ColCfgvalues);
  // This setText is made outside filling_, so itemChanged runs postSwitch, which normalises the
  // value and writes it.
  value->setText(ToggledSwitchValue(value->text()));  // posts through itemChanged
}

void TForm_XT_Billconfig::DBGridEh6DblClick(const QModelIndex &index) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int column = index.column();
  if (column == ColByNotype || column == ColByDateseparator) {
    QTableWidgetItem *flag = DBGridEh6->item(row, column);
    // setData also emits itemChanged. Without the guard the row would be posted twice, once here
    // and once from the signal.
    filling_ = true;
    flag->setData(FlagRole, !flag->data(FlagRole).toBool());
    filling_ = false;
    // postRule writes the flipped flag and, through showRule, redraws the tick text from it.
    postRule(row);
  } else if ((DBGridEh6->item(row, column)->flags() & Qt::ItemIsEditable) &&
             !isEditing(DBGridEh6)) {
    DBGridEh6->edit(index);
  }
}

void TForm_XT_Billconfig::BitBtn4Click() {
  // A cell still being edited is written first, as leaving it would.
  delegate2_->commitOpenEditor();
  // Committing the open editors emits itemChanged for their cells, so the pending values are
  // posted before the commit.
  delegate6_->commitOpenEditor();
  // A failed Commit also releases the transaction, then shows a hint and closes the dialog as
  // rejected.
  if (transaction_ && transaction_->Commit()) {
    transaction_.reset();
    // saved_ is set before accept(), because accept() ends in done(), which checks it.
    saved_ = true;
    accept();
    return;
  }
  transaction_.reset();
  ShowHint(QStringLiteral("保存失败！"));
  reject();
}

void TForm_XT_Billconfig::done(int result) {
  // Closing without Save discards every edit of both tabs.
  if (!saved_) transaction_.reset();
  // Every close path, including Exit and Escape through reject(), passes here.
  QDialog::done(result);
}
