/*
 * Edits the stored switches and the bill-number rules in two grid tabs, inside one database
 * transaction that stays open for the dialog's whole life. beginEditing opens the transaction and
 * fills both grids. Every cell change then goes through switchChanged or ruleChanged, where it is
 * normalised, shown back in the grid and written at once; save commits all of it, while any other
 * close drops the transaction. The filling_ flag marks the dialog's own cell writes so the
 * itemChanged handlers ignore them.
 */
#include "receipts/ui/systemsettingsdialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "data/billnumbering.h"
#include "data/database.h"
#include "data/messages.h"
#include "data/settingsstore.h"
#include "receipts/ui/systemsettingsgrid.h"

namespace {
// Item data of the hidden row values.
constexpr int KeyRole = Qt::UserRole + 1;     // accountsetid / billconfigid
constexpr int RemarkRole = Qt::UserRole + 2;  // xt_accountset.remark
constexpr int FlagRole = Qt::UserRole + 3;    // notype / dateseparator as bool

// On OK the typed text replaces *value; on cancel *value stays as it was and false is returned.
bool defaultInputBox(QWidget *parent, const QString &title, const QString &prompt, QString *value) {
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, *value, &ok);
  if (ok) *value = answer;
  return ok;
}

// One process-wide prompt function, initialised on first use; SetInputBox swaps it.
InputBoxFn &inputBox() {
  static InputBoxFn fn = defaultInputBox;
  return fn;
}

// Items are always selectable and enabled; only editable ones accept an editor.
QTableWidgetItem *cell(const QString &text, bool editable, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto *item = new QTableWidgetItem(text);
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  item->setTextAlignment(align);
  return item;
}

// Returns false when the grid's delegate is not a SettingsGridDelegate.
bool isEditing(QTableWidget *grid) {
  auto *delegate = qobject_cast<SettingsGridDelegate *>(grid->itemDelegate());
  return delegate && delegate->hasOpenEditor();
}

// Widths of 0 or less, and columns past the end of the widths list, keep the default width.
QTableWidget *makeGrid(const QString &name, const QStringList &captions, const QList<int> &widths, QWidget *parent) {
  auto *grid = new QTableWidget(0, captions.size(), parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels(captions);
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

// A null function restores the QInputDialog prompt; the old function is returned so a caller can
// put it back.
InputBoxFn SystemSettingsDialog::SetInputBox(InputBoxFn fn) {
  InputBoxFn old = inputBox();
  inputBox() = fn ? std::move(fn) : InputBoxFn(defaultInputBox);
  return old;
}

SystemSettingsDialog::SystemSettingsDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_XT_Billconfig"));
  setWindowTitle(QStringLiteral("系统设置"));
  setSizeGripEnabled(false);
  setMinimumSize(835, 500);
  resize(835, 500);
  buildUi();
  // Without the transaction nothing can be stored, so saving and both grids are disabled and only
  // Exit remains.
  if (!beginEditing()) {
    saveButton_->setEnabled(false);
    switchGrid_->setEnabled(false);
    ruleGrid_->setEnabled(false);
  }
}

SystemSettingsDialog::~SystemSettingsDialog() = default;

void SystemSettingsDialog::buildUi() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));

  switchesTab_ = new QWidget;
  switchesTab_->setObjectName(QStringLiteral("TabSheet1"));
  switchGrid_ =
      makeGrid(QStringLiteral("DBGridEh2"), {QStringLiteral("功能名称"), QStringLiteral("值"), QStringLiteral("说明")},
               {245, 200, 330}, switchesTab_);
  switchDelegate_ = new SettingsGridDelegate(switchGrid_);
  switchDelegate_->setEditableColumns({ColCfgvalues});
  // The ellipsis of the value column fills the cell from askValue's prompt.
  switchDelegate_->setEllipsis(ColCfgvalues, [this] { return askValue(); });
  switchGrid_->setItemDelegate(switchDelegate_);
  auto *l1 = new QVBoxLayout(switchesTab_);
  l1->setContentsMargins(2, 2, 2, 2);
  l1->addWidget(switchGrid_);
  tabs_->addTab(switchesTab_, QStringLiteral("功能配置"));

  rulesTab_ = new QWidget;
  rulesTab_->setObjectName(QStringLiteral("TabSheet2"));
  ruleGrid_ = makeGrid(QStringLiteral("DBGridEh6"),
                       {QStringLiteral("单据类型"), QStringLiteral("单据代号"), QStringLiteral("编号方式"),
                        QStringLiteral("分隔符"), QStringLiteral("起始编号"), QStringLiteral("当日日期连续流水"),
                        QStringLiteral("日期包含分隔符"), QStringLiteral("例子")},
                       {100, 80, 120, 60, 100, 100, 100, 125}, rulesTab_);
  ruleDelegate_ = new SettingsGridDelegate(ruleGrid_);
  ruleDelegate_->setEditableColumns({ColBillmark, ColCodetype, ColSeparator, ColStartno, ColByDateseparator});
  ruleDelegate_->setPickList(ColCodetype, CodeTypes());
  ruleDelegate_->setPickList(ColSeparator, SeparatorChoices());
  ruleDelegate_->setPickList(ColStartno, StartnoChoices());
  // Length caps: mark 8 characters, code type 6, separator 1, start number 8.
  ruleDelegate_->setMaxLength(ColBillmark, 8);
  ruleDelegate_->setMaxLength(ColCodetype, 6);
  ruleDelegate_->setMaxLength(ColSeparator, 1);
  ruleDelegate_->setMaxLength(ColStartno, 8);
  ruleGrid_->setItemDelegate(ruleDelegate_);
  auto *l2 = new QVBoxLayout(rulesTab_);
  l2->setContentsMargins(2, 2, 2, 2);
  l2->addWidget(ruleGrid_);
  tabs_->addTab(rulesTab_, QStringLiteral("编号配置"));

  saveButton_ = new QPushButton(QStringLiteral("保存(&S)"), this);
  saveButton_->setObjectName(QStringLiteral("BitBtn4"));
  saveButton_->setAutoDefault(false);
  exitButton_ = new QPushButton(QStringLiteral("退出(&C)"), this);
  exitButton_->setObjectName(QStringLiteral("BitBtn1"));
  exitButton_->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(saveButton_);
  buttons->addWidget(exitButton_);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);

  connect(saveButton_, &QPushButton::clicked, this, &SystemSettingsDialog::save);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(switchGrid_, &QTableWidget::itemChanged, this, &SystemSettingsDialog::switchChanged);
  connect(ruleGrid_, &QTableWidget::itemChanged, this, &SystemSettingsDialog::ruleChanged);
  connect(switchGrid_, &QTableWidget::doubleClicked, this, &SystemSettingsDialog::switchDoubleClicked);
  // Entering a cell that is typed into opens its editor; the yes/no
  // switches and the ticks keep their double-click instead.
  connect(switchGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
    // Values whose remark is the yes/no remark are skipped, because a double-click toggles them.
    if (i.isValid() && i.column() == ColCfgvalues &&
        switchGrid_->item(i.row(), ColName)->data(RemarkRole).toString() != YesNoRemark())
      editWhenIdle(switchGrid_, i);
  });
  connect(ruleGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
    // The range test relies on ColBillmark through ColStartno being consecutive, which covers
    // mark, code type, separator and start number.
    if (i.isValid() && i.column() >= ColBillmark && i.column() <= ColStartno) editWhenIdle(ruleGrid_, i);
  });
  connect(ruleGrid_, &QTableWidget::doubleClicked, this, &SystemSettingsDialog::ruleDoubleClicked);
}

// After the event that moved the cell is done, unless the grid opened an
// editor itself meanwhile (Tab) or the cell moved on.
void SystemSettingsDialog::editWhenIdle(QTableWidget *grid, const QModelIndex &index) {
  // A persistent index follows the cell if rows move before the timer fires, and it turns invalid
  // if the cell goes away.
  const QPersistentModelIndex target(index);
  // With the grid as context, the call is dropped if the grid is destroyed first.
  QTimer::singleShot(0, grid, [grid, target] {
    if (target.isValid() && grid->currentIndex() == target && !isEditing(grid) && grid->isVisible()) grid->edit(target);
  });
}

void SystemSettingsDialog::showRulesTab() { tabs_->setCurrentWidget(rulesTab_); }

// Begins the transaction that holds every edit, then fills both grids.
bool SystemSettingsDialog::beginEditing() {
  // Both loads run inside the new transaction; a DbError from any step drops the transaction and
  // reports the failure.
  try {
    transaction_ = std::make_unique<Transaction>();
    loadSwitches();
    loadRules();
    return true;
  } catch (const DbError &) {
    transaction_.reset();
    ShowHint(QStringLiteral("读取系统设置失败！"));
    return false;
  }
}

void SystemSettingsDialog::loadSwitches() {
  const QList<SwitchRow> switches = ReadSwitchRows(DbConnection());
  // filling_ stops the itemChanged signals raised by setItem from posting rows back to the
  // database.
  filling_ = true;
  // Clearing the rows first lets a reload replace the grid instead of appending to it.
  switchGrid_->setRowCount(0);
  for (const SwitchRow &s : switches) {
    const int row = switchGrid_->rowCount();
    switchGrid_->insertRow(row);
    auto *name = cell(s.name, false);
    name->setData(KeyRole, s.accountsetid);
    name->setData(RemarkRole, s.remark);
    switchGrid_->setItem(row, ColName, name);
    switchGrid_->setItem(row, ColCfgvalues, cell(s.value, true));
    switchGrid_->setItem(row, ColRemark, cell(s.remark, false));
    PaintGridRow(switchGrid_, row, switchDelegate_);
  }
  filling_ = false;
}

void SystemSettingsDialog::loadRules() {
  const QList<BillRuleRow> rules = ReadBillRules(DbConnection());
  filling_ = true;
  ruleGrid_->setRowCount(0);
  for (const BillRuleRow &r : rules) {
    const int row = ruleGrid_->rowCount();
    ruleGrid_->insertRow(row);
    const Qt::Alignment centre = Qt::AlignCenter;
    auto *billtype = cell(r.billtype, false);
    billtype->setData(KeyRole, r.billconfigid);
    ruleGrid_->setItem(row, ColBilltype, billtype);
    ruleGrid_->setItem(row, ColBillmark, cell(r.billmark, true));
    ruleGrid_->setItem(row, ColCodetype, cell(r.codetype, true));
    ruleGrid_->setItem(row, ColSeparator, cell(r.separator, true));
    ruleGrid_->setItem(row, ColStartno, cell(r.startno, true));
    // The two ticks are shown from the flags and changed by double-click only.
    auto *notype = cell(TickText(r.notype), false, centre);
    notype->setData(FlagRole, r.notype);
    ruleGrid_->setItem(row, ColByNotype, notype);
    auto *dateSep = cell(TickText(r.dateseparator), false, centre);
    dateSep->setData(FlagRole, r.dateseparator);
    ruleGrid_->setItem(row, ColByDateseparator, dateSep);
    ruleGrid_->setItem(row, ColExample, cell(r.example, false));
    PaintGridRow(ruleGrid_, row, ruleDelegate_);
  }
  filling_ = false;
}

// Returns an empty string on cancel, otherwise the trimmed input.
QString SystemSettingsDialog::askValue() {
  QString value;
  if (!inputBox()(this, QStringLiteral("输入值"), QStringLiteral("值："), &value)) return {};
  return value.trimmed();
}

void SystemSettingsDialog::switchChanged(QTableWidgetItem *item) {
  if (filling_ || item->column() != ColCfgvalues) return;
  postSwitch(item->row());
}

void SystemSettingsDialog::ruleChanged(QTableWidgetItem *item) {
  if (filling_) return;
  postRule(item->row());
}

void SystemSettingsDialog::postSwitch(int row) {
  const QTableWidgetItem *key = switchGrid_->item(row, ColName);
  QTableWidgetItem *value = switchGrid_->item(row, ColCfgvalues);
  const int id = key->data(KeyRole).toInt();
  // The value is normalised by the switch's id and remark, then shown back with filling_ set so
  // that setText does not re-enter switchChanged, then stored. A failed store only shows a hint,
  // and the grid keeps the normalised value.
  const QString stored = NormaliseSwitchValue(id, key->data(RemarkRole).toString(), value->text());
  filling_ = true;
  value->setText(stored);
  filling_ = false;
  try {
    StoreSwitchValue(DbConnection(), id, stored);
  } catch (const DbError &) {
    ShowHint(QStringLiteral("保存失败！"));
  }
}

BillRuleRow SystemSettingsDialog::ruleAt(int row) const {
  BillRuleRow r;
  r.billconfigid = ruleGrid_->item(row, ColBilltype)->data(KeyRole).toInt();
  r.billtype = ruleGrid_->item(row, ColBilltype)->text();
  r.billmark = ruleGrid_->item(row, ColBillmark)->text();
  r.codetype = ruleGrid_->item(row, ColCodetype)->text();
  r.separator = ruleGrid_->item(row, ColSeparator)->text();
  r.startno = ruleGrid_->item(row, ColStartno)->text();
  // The ticks are read from FlagRole, not from their displayed text.
  r.notype = ruleGrid_->item(row, ColByNotype)->data(FlagRole).toBool();
  r.dateseparator = ruleGrid_->item(row, ColByDateseparator)->data(FlagRole).toBool();
  r.example = ruleGrid_->item(row, ColExample)->text();
  return r;
}

// Bill type and id are not rewritten; every other column is, under filling_, so itemChanged does
// not post again.
void SystemSettingsDialog::showRule(int row, const BillRuleRow &r) {
  filling_ = true;
  ruleGrid_->item(row, ColBillmark)->setText(r.billmark);
  ruleGrid_->item(row, ColCodetype)->setText(r.codetype);
  ruleGrid_->item(row, ColSeparator)->setText(r.separator);
  ruleGrid_->item(row, ColStartno)->setText(r.startno);
  ruleGrid_->item(row, ColByNotype)->setText(TickText(r.notype));
  ruleGrid_->item(row, ColByNotype)->setData(FlagRole, r.notype);
  ruleGrid_->item(row, ColByDateseparator)->setText(TickText(r.dateseparator));
  ruleGrid_->item(row, ColByDateseparator)->setData(FlagRole, r.dateseparator);
  ruleGrid_->item(row, ColExample)->setText(r.example);
  filling_ = false;
}

void SystemSettingsDialog::postRule(int row) {
  // The grid row is normalised with today's date, shown back, then stored; a failed store leaves
  // the shown values and only shows a hint.
  const BillRuleRow r = NormaliseBillRule(ruleAt(row), QDate::currentDate());
  showRule(row, r);
  try {
    StoreBillRule(DbConnection(), r);
  } catch (const DbError &) {
    ShowHint(QStringLiteral("保存失败！"));
  }
}

void SystemSettingsDialog::switchDoubleClicked(const QModelIndex &index) {
  if (!index.isValid() || index.column() != ColCfgvalues) return;
  const int row = index.row();
  // A value that is not yes/no opens its editor instead, unless an editor is already open.
  if (switchGrid_->item(row, ColName)->data(RemarkRole).toString() != YesNoRemark()) {
    if (!isEditing(switchGrid_)) switchGrid_->edit(index);
    return;
  }
  QTableWidgetItem *value = switchGrid_->item(row, ColCfgvalues);
  value->setText(ToggledSwitchValue(value->text()));  // posts through itemChanged
}

void SystemSettingsDialog::ruleDoubleClicked(const QModelIndex &index) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int column = index.column();
  if (column == ColByNotype || column == ColByDateseparator) {
    QTableWidgetItem *flag = ruleGrid_->item(row, column);
    // setData raises itemChanged too; filling_ keeps that from posting, so the toggle is stored
    // once, through postRule.
    filling_ = true;
    flag->setData(FlagRole, !flag->data(FlagRole).toBool());
    filling_ = false;
    postRule(row);
  } else if ((ruleGrid_->item(row, column)->flags() & Qt::ItemIsEditable) && !isEditing(ruleGrid_)) {
    ruleGrid_->edit(index);
  }
}

void SystemSettingsDialog::save() {
  // A cell still being edited is written first, as leaving it would.
  switchDelegate_->commitOpenEditor();
  ruleDelegate_->commitOpenEditor();
  // transaction_ is null when beginEditing failed; in that case, and on a failed commit, the
  // dialog shows a hint and rejects.
  if (transaction_ && transaction_->Commit()) {
    transaction_.reset();
    saved_ = true;
    accept();
    return;
  }
  transaction_.reset();
  ShowHint(QStringLiteral("保存失败！"));
  reject();
}

void SystemSettingsDialog::done(int result) {
  // Closing without Save discards every edit of both tabs.
  if (!saved_) transaction_.reset();
  QDialog::done(result);
}
