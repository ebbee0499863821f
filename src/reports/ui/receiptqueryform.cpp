/*
 * A receipt query window. The top bar picks a date range, a quick-search field and its text; the
 * upper table lists the receipts of the current SqlCondition through ReceiptListModel; the tab
 * below lists the lines of the current receipt. Loading runs SetCondition, LoadList, SelectRow,
 * OnCurrentRowChanged, LoadLines, in that order. The single-receipt commands read the shared state
 * currentId_ (sale id, 0 for none) and currentRow_ (1-based, 0 for none). Print, delete and batch
 * SMS act on the ticked rows, or on the current row when nothing is ticked. Most commands call a
 * QueryHooks entry and show kNotAvailable when that entry is empty.
 */
#include "reports/ui/receiptqueryform.h"

#include "printing/printstyles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/systemsettings.h"
#include "reports/ui/operatorlogform.h"
#include "core/session.h"
#include "data/messages.h"
#include "data/progresshook.h"
#include "reports/receiptactions.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/gridcolumns.h"
#include "reports/ui/gridconfigform.h"
#include "reports/ui/groupconditionform.h"
#include "widgets/fieldfit.h"
#include "widgets/showbillinfo.h"
#include "widgets/viewexport.h"

namespace {

// Gives the button an object name, which BitBtn1Click later uses to find the print button with
// findChild.
QPushButton *button(const QString &name, const QString &caption) {
  auto *b = new QPushButton(caption);
  b->setObjectName(name);
  return b;
}

// The bill-state images: nothing for a receipt not printed yet, a small
// green tick for a printed one.
QIcon blankIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  return QIcon(pm);
}

QIcon printedIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 140, 60), 2.5));
  // The tick is two strokes inside the 16 by 16 pixmap: from the left middle down towards the
  // bottom, then up to the top right.
  p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  return QIcon(pm);
}

// Applies the shared table look: whole-row selection, no editing, grid lines, hidden row numbers
// and fixed row heights.
void setupList(QTableView *view) {
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is the font height plus 6 pixels; for example, a 13-pixel font gives 19-pixel rows.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Selected rows are drawn aqua, like ticked ones.
  QPalette pal = view->palette();
  pal.setColor(QPalette::Highlight, QColor(Qt::cyan));
  pal.setColor(QPalette::HighlightedText, QColor(Qt::black));
  view->setPalette(pal);
}

}  // namespace

TForm_SS_History::TForm_SS_History(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TForm_SS_History"));
  setWindowTitle(QStringLiteral("单据查询"));
  // Closing, by the exit button or Esc, deletes the window, so no pointer to it may be used after
  // close.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  // Top panel.
  ComboBox2 = new QComboBox;
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(QueryRangeItems());
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(QuickSearchItems());
  // Allowing as many visible items as the box holds lets the whole field list drop down without
  // scrolling.
  ComboBox1->setMaxVisibleItems(ComboBox1->count());
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  QPushButton *SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
  QPushButton *SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
  SpeedButton4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  QPushButton *SpdOperator = button(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"));
  QPushButton *SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("退出"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(ComboBox2);
  top->addWidget(new QLabel(QStringLiteral("字段名：")));
  top->addWidget(ComboBox1);
  top->addWidget(new QLabel(QStringLiteral("条件：")));
  // Stretch factor 1 gives the condition edit all spare width in the top bar.
  top->addWidget(Edit1, 1);
  top->addWidget(SpeedButton3);
  top->addWidget(SpeedButton4);
  top->addWidget(SpdOperator);
  top->addWidget(SpeedButton2);

  // The receipt list and, below, the lines of the selected receipt.
  model_ = new ReceiptListModel(this);
  model_->SetPrintedIcon(printedIcon(), blankIcon());
  model_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(Qt::cyan));
  ListView1 = new QTableView;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setToolTip(QStringLiteral("单击右键操作"));
  setupList(ListView1);
  // Extended selection allows several selected rows, which OnTickToggled ticks or unticks
  // together.
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setModel(model_);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches Space on the list so that it toggles the current row's tick.
  ListView1->installEventFilter(this);
  ListView1->horizontalHeader()->setSectionsClickable(true);

  lineModel_ = new QStandardItemModel(this);
  ListView2 = new QTableView;
  ListView2->setObjectName(QStringLiteral("ListView2"));
  setupList(ListView2);
  ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView2->setModel(lineModel_);
  auto *tabs = new QTabWidget;
  tabs->addTab(ListView2, QStringLiteral("入住明细"));

  auto *splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(ListView1);
  splitter->addWidget(tabs);
  // The receipt list gets three quarters of the spare height and the lines tab one quarter.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);

  // Right panel.
  QPushButton *BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("复制单据"));
  QPushButton *BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("删除"));
  QPushButton *BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("打印"));
  auto *right = new QVBoxLayout;
  right->addWidget(BitBtn2);
  right->addWidget(BitBtn3);
  right->addWidget(BitBtn1);
  right->addStretch();

  auto *middle = new QHBoxLayout;
  middle->addWidget(splitter, 1);
  middle->addLayout(right);

  auto *StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // UpdatePanels addresses these by index: 0 total rows, 1 current row, 2 ticked count.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setMinimumWidth(150);
    StatusBar1->addWidget(panels_[i]);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(StatusBar1);

  // Pop-up menu of the list and of "其它操作".
  AutoResfreshPop1 = new QMenu(this);
  AutoResfreshPop1->setObjectName(QStringLiteral("AutoResfreshPop1"));
  // Each menu entry is connected to a lambda on this window; the action is returned so that a
  // caller can add a shortcut to it.
  auto add = [this](const QString &caption, auto slot) {
    QAction *a = AutoResfreshPop1->addAction(caption);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction *refresh = add(QStringLiteral("刷新"), [this] { LoadList(); });
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  // Adding the action to the window too, with this context, makes F5 work wherever focus is inside
  // the window, not only while the menu is open.
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh);
  add(QStringLiteral("全选"), [this] {
    // Tick changes from the menu refresh the ticked count at once.
    model_->TickAll();
    UpdatePanels();
  });
  add(QStringLiteral("全清"), [this] {
    model_->ClearTicks();
    UpdatePanels();
  });
  add(QStringLiteral("反选"), [this] {
    model_->InvertTicks();
    UpdatePanels();
  });
  AutoResfreshPop1->addSeparator();
  add(QStringLiteral("单条短信"), [this] { SendSingleSms(); });
  add(QStringLiteral("批量短信"), [this] { SendBatchSms(); });
  AutoResfreshPop1->addSeparator();
  add(QStringLiteral("修改单据"), [this] { ModifyReceipt(); });
  add(QStringLiteral("操作日志"), [this] { ShowReceiptLog(); });
  add(QStringLiteral("空白单据"), [this] { PrintBlankForms(); });
  add(QStringLiteral("导出Excel"), [this] { ExportList(); });
  add(QStringLiteral("表格列配置"), [this] { ConfigureColumns(); });

  PrintStyleMenu = new QMenu(this);
  PrintStyleMenu->setObjectName(QStringLiteral("PrintStyleMenu"));

  // activated fires only on a user pick, so the setCurrentIndex calls in FormShow do not trigger a
  // reload here.
  connect(ComboBox2, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox2Change(); });
  connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox1Change(); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { SpeedButton3Click(); });
  connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
  connect(SpdOperator, &QPushButton::clicked, this,
          [this, SpdOperator] { AutoResfreshPop1->popup(SpdOperator->mapToGlobal(QPoint(0, SpdOperator->height()))); });
  connect(SpeedButton2, &QPushButton::clicked, this, &QWidget::close);
  // Esc closes the window, as it closes the other list windows.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { CopyReceipt(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { DeleteReceipts(); });
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { AutoResfreshPop1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { ModifyReceipt(); });
  connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  // A view gets a new selection model when its model is set, so this connection has to follow
  // setModel. An invalid current index is passed on as -1, which clears the current receipt.
  connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) { OnCurrentRowChanged(current.isValid() ? current.row() : -1); });
  connect(model_, &ReceiptListModel::TickToggled, this, &TForm_SS_History::OnTickToggled);
  // Any data change, such as a tick or a printed mark, refreshes the status counts.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdatePanels(); });

  // Columns are built now, but no rows are loaded until the first show.
  BuildColumns();
  UpdatePanels();
}

void TForm_SS_History::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The guard keeps later show events from resetting the range and reloading.
  if (!shown_) FormShow();
}

void TForm_SS_History::FormShow() {
  shown_ = true;
  // setCurrentIndex emits no activated signal, so the Today condition is applied directly here.
  ComboBox2->setCurrentIndex(int(QueryRange::Today));
  ComboBox1->setCurrentIndex(0);
  SetCondition(RangeCondition(QueryRange::Today, QDate::currentDate()));
  Edit1->setFocus();
}

void TForm_SS_History::BuildColumns() {
  const QList<AppliedColumn> columns = AppliedGridColumns(kGridQueryList);
  model_->SetColumns(columns);
  for (int i = 0; i < model_->Columns().size(); ++i)
    ListView1->setColumnWidth(i, FittedColumnWidth(ListView1, model_->Columns()[i].field, model_->Columns()[i].width));
  lineColumns_.clear();
  for (const AppliedColumn &c : AppliedGridColumns(kGridEntryLines))
    if (IsPlainFieldName(c.field)) lineColumns_.append(c);
  ApplyGridColumns(lineModel_, ListView2, lineColumns_);
  // A new column set makes the remembered sort column meaningless.
  sortColumn_ = -1;
}

void TForm_SS_History::SetCondition(const SqlCondition &condition) {
  // Every new condition reloads the list at once.
  condition_ = condition;
  LoadList();
}

void TForm_SS_History::LoadList() {
  BusyHintShow();
  // Resetting the current receipt makes SelectRow(0) always see a change. If the selection model
  // then signals, currentRow_ becomes 1 and the check in SelectRow finds nothing new, so the lines
  // load once.
  currentId_ = 0;
  currentRow_ = 0;
  model_->Load(condition_);
  // Lines are cleared first so that an empty result leaves no stale lines.
  lineModel_->setRowCount(0);
  if (model_->rowCount() > 0)
    SelectRow(0);
  UpdatePanels();
  BusyHintHide();
}

void TForm_SS_History::SelectRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  // ClearAndSelect with Rows drops any multi-row selection and selects only the whole new row.
  ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
  // Selecting the row that already was current does not signal.
  if (row + 1 != currentRow_ || currentId_ != model_->SaleId(row)) OnCurrentRowChanged(row);
}

void TForm_SS_History::OnCurrentRowChanged(int row) {
  // Any row out of range, including -1, clears the current receipt, its lines and the current-row
  // count.
  if (row < 0 || row >= model_->rowCount()) {
    currentId_ = 0;
    currentRow_ = 0;
    lineModel_->setRowCount(0);
    UpdatePanels();
    return;
  }
  currentId_ = model_->SaleId(row);
  // The bill type is kept for the copy and modify commands.
  copyBillType_ = model_->BillType(row);
  // currentRow_ is 1-based so that 0 can mean no row; model row 0 shows as 当前行：1.
  currentRow_ = row + 1;
  LoadLines();
  UpdatePanels();
}

void TForm_SS_History::LoadLines() {
  lineModel_->setRowCount(0);
  // A grid setup without visible columns shows no lines.
  if (currentId_ == 0 || lineColumns_.isEmpty()) return;
  for (const ReceiptLineRow &line : LoadReceiptLines(currentId_, lineColumns_)) {
    QList<QStandardItem *> items;
    // When a line has fewer cells than there are columns, value(i) yields an empty QVariant for
    // each missing cell.
    for (int i = 0; i < lineColumns_.size(); ++i) items << NewGridCell(lineColumns_[i], line.cells.value(i));
    // items is not empty here because lineColumns_ was checked above; the detail id is stored on
    // the first cell under Qt::UserRole.
    items.first()->setData(line.saleDetailId, Qt::UserRole);
    lineModel_->appendRow(items);
  }
  if (lineModel_->rowCount() > 0) ListView2->selectRow(0);
}

int TForm_SS_History::TickCount() const { return model_->TickCount(); }

void TForm_SS_History::UpdatePanels() {
  panels_[0]->setText(QStringLiteral("总记录：") + QString::number(model_->rowCount()));
  panels_[1]->setText(QStringLiteral("当前行：") + QString::number(currentRow_));
  panels_[2]->setText(QStringLiteral("已勾选：") + QString::number(model_->TickCount()));
}

// The index is clamped to 0..2: with no current item (-1) it reads as the first range, and
// anything past the third reads as the third.
QueryRange TForm_SS_History::Range() const { return QueryRange(qBound(0, ComboBox2->currentIndex(), 2)); }

void TForm_SS_History::ComboBox2Change() {
  SetCondition(RangeCondition(Range(), QDate::currentDate()));
  ComboBox1->setFocus();
}

void TForm_SS_History::ComboBox1Change() {
  // Only the show-all field reloads at once, using the range alone; other fields wait for a
  // search.
  if (ComboBox1->currentIndex() == kShowAllField) SetCondition(RangeCondition(Range(), QDate::currentDate()));
  Edit1->setFocus();
}

void TForm_SS_History::SpeedButton3Click() {
  SqlCondition c;
  // When QuickSearchCondition returns false, the condition and the list stay as they were.
  if (!QuickSearchCondition(ComboBox1->currentIndex(), Edit1->text(), Range(), QDate::currentDate(), &c)) return;
  SetCondition(c);
  Edit1->setFocus();
  // The cursor goes to the end of the text so that typing can continue there.
  Edit1->setCursorPosition(Edit1->text().size());
}

void TForm_SS_History::SpeedButton4Click() {
  SqlCondition c;
  // Cancelling the advanced query keeps the current condition.
  if (TForm_SS_GroupCondition::Execute(this, &c)) SetCondition(c);
}

void TForm_SS_History::SortByColumn(int column) {
  if (column < 0 || column >= model_->Columns().size()) return;
  sortColumn_ = column;
  // Column 0 always sorts as text; any other column sorts as numbers when it is right-aligned.
  sortAsText_ = column == 0 || !model_->Columns()[column].rightAligned;
  sortFlip_ = !sortFlip_;
  // One flag for all columns: set gives text A→Z and numbers large→small.
  const bool ascending = sortAsText_ ? sortFlip_ : !sortFlip_;
  // The current receipt is looked up again by id after sorting. Clearing currentRow_ and
  // currentId_ makes SelectRow reload it even if it kept its row. If it is not found, or the id
  // was 0, nothing is selected and the state stays cleared.
  const qint64 keep = currentId_;
  model_->Sort(column, !sortAsText_, ascending);
  const int row = model_->RowOf(keep);
  currentRow_ = 0;
  currentId_ = 0;
  if (row >= 0) SelectRow(row);
  UpdatePanels();
}

void TForm_SS_History::OnTickToggled(int row, bool ticked) {
  // applyingTicks_ keeps the SetTicked calls below from running this handler again if they emit
  // TickToggled.
  if (applyingTicks_) return;
  applyingTicks_ = true;
  // Several rows selected: they all take the clicked row's new state.
  const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
  // With one row or none selected, only the clicked row changes. For example, with five rows
  // selected and one of them ticked, the other four are ticked too.
  if (selected.size() > 1)
    for (const QModelIndex &i : selected)
      if (i.row() != row) model_->SetTicked(i.row(), ticked);
  applyingTicks_ = false;
  UpdatePanels();
}

bool TForm_SS_History::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Only a bare Space toggles the tick. The key is consumed even when there is no current row,
    // so the view never handles Space itself.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      const QModelIndex current = ListView1->currentIndex();
      if (current.isValid()) model_->setData(model_->index(current.row(), 0),
                                             model_->Ticked(current.row()) ? Qt::Unchecked : Qt::Checked,
                                             Qt::CheckStateRole);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QList<int> TForm_SS_History::RowsToHandle() const {
  // Ticked rows come first. With none ticked and currentRow_ 3 the result is [2]; with neither it
  // is empty.
  QList<int> rows = model_->TickedRows();
  if (rows.isEmpty() && currentRow_ > 0) rows.append(currentRow_ - 1);
  return rows;
}

QList<ReceiptRef> TForm_SS_History::Refs(const QList<int> &rows) const {
  QList<ReceiptRef> refs;
  for (int r : rows) refs.append({model_->SaleId(r), model_->BillCode(r)});
  return refs;
}

void TForm_SS_History::BitBtn1Click() {
  // The style menu is rebuilt from LoadPrintStyles on every click, so the choices reflect the
  // styles at that moment.
  PrintStyleMenu->clear();
  for (const StyleRow &style : LoadPrintStyles()) {
    QAction *a = PrintStyleMenu->addAction(style.stylename);
    a->setData(style.recId);
    const int id = style.recId;
    // Each action captures its own style id by value.
    connect(a, &QAction::triggered, this, [this, id] { PrintWithStyle(id); });
  }
  // The print button is a constructor local, so it is looked up again by object name.
  auto *b = findChild<QPushButton *>(QStringLiteral("BitBtn1"));
  PrintStyleMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void TForm_SS_History::PrintWithStyle(int styleId) {
  const QList<int> rows = RowsToHandle();
  if (rows.isEmpty()) return;
  const ReceiptQueryHooks &hooks = QueryHooks();
  // With the printfixed setting, all refs go to one continuous print call. Otherwise each bill is
  // printed on its own, and only where MayPrintReceipt allows it.
  if (CurrentSettings().printfixed) {
    // Returning the void ShowHint call ends the method, so no row is marked printed when the hook
    // is empty.
    if (!hooks.printBillsContinuous) return ShowHint(kNotAvailable);
    hooks.printBillsContinuous(Refs(rows), styleId);
  } else {
    if (!hooks.printBill) return ShowHint(kNotAvailable);
    for (int r : rows) {
      const qint64 id = model_->SaleId(r);
      if (MayPrintReceipt(id)) hooks.printBill(id, model_->BillCode(r), styleId);
    }
  }
  // Every row handled shows as printed, a row the reprint rule skipped too.
  for (int r : rows) model_->MarkPrinted(r);
}

void TForm_SS_History::CopyReceipt() {
  // Copy uses the current row only and ignores ticks.
  if (currentRow_ == 0) return;
  if (!QueryHooks().copyReceipt) return ShowHint(kNotAvailable);
  QueryHooks().copyReceipt(currentId_, copyBillType_);
}

void TForm_SS_History::ModifyReceipt() {
  if (currentRow_ == 0) return;
  // Only administrators may modify, and a receipt already printed needs a yes first.
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  // Row and id are fixed before the hook runs; after a successful edit that row is re-read, its
  // bill type refreshed and its lines reloaded.
  const int row = currentRow_ - 1;
  const qint64 id = currentId_;
  if (ReceiptPrintQty(id) > 0 && !AskYesNo(QStringLiteral("单据已被打印，是否确定再次修改？"))) return;
  if (!QueryHooks().modifyReceipt) return ShowHint(kNotAvailable);
  // A false result from the hook leaves the row and lines as they were.
  if (!QueryHooks().modifyReceipt(this, id, copyBillType_)) return;
  model_->RefreshRow(row);
  copyBillType_ = model_->BillType(row);
  LoadLines();
}

void TForm_SS_History::DeleteReceipts() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  const QList<int> rows = RowsToHandle();
  if (rows.isEmpty()) return;
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  // Progress advances one step per row, whether or not its deletion succeeded.
  ProgressStart(rows.size());
  QString failures;
  // From the last row up, so the rows still to do keep their places.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const int row = rows[i];
    const QString billCode = model_->BillCode(row);
    // A deleted receipt's row leaves the model; a failed one stays and adds "bill code：删除失败！" to
    // the text shown at the end.
    if (DeleteReceipt(model_->SaleId(row), billCode))
      model_->RemoveRow(row);
    else
      failures += billCode + QStringLiteral("：删除失败！\r\n");
    ProgressStep();
  }
  // Deleting may remove the current row, so the state is reset and the first remaining row is
  // selected, or the lines are cleared when no rows remain.
  currentRow_ = 0;
  currentId_ = 0;
  if (model_->rowCount() > 0) {
    SelectRow(0);
  } else {
    lineModel_->setRowCount(0);
  }
  UpdatePanels();
  ProgressFinish();
  if (!failures.isEmpty()) TForm_AA_ShowBillInfo::Execute(this, failures);
}

void TForm_SS_History::ShowReceiptLog() {
  if (currentRow_ == 0) return;
  // The log dialog opens for the current receipt with log flag 1.
  TForm_AA_OperatorLog::Execute(this, currentId_, 1);
}

void TForm_SS_History::ExportList() { ExportViewToExcel(ListView1, ListView1->horizontalHeader()); }

void TForm_SS_History::ConfigureColumns() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  // The same grid key is passed twice. On success the columns are rebuilt and the list reloaded so
  // that the rows match them.
  if (!TForm_XT_GridConfig::Execute(this, kGridQueryList, kGridQueryList)) return;
  BuildColumns();
  LoadList();
}

void TForm_SS_History::SendSingleSms() {
  if (currentRow_ == 0) return;
  if (!QueryHooks().sendSingleSms) return ShowHint(kNotAvailable);
  // The bill code is read from currentRow_ - 1, the 0-based model row.
  QueryHooks().sendSingleSms(this, currentId_, model_->BillCode(currentRow_ - 1));
}

void TForm_SS_History::SendBatchSms() {
  const QList<int> rows = RowsToHandle();
  // An empty list or nothing to handle sends no message.
  if (model_->rowCount() == 0 || rows.isEmpty()) return;
  if (!QueryHooks().sendBatchSms) return ShowHint(kNotAvailable);
  QueryHooks().sendBatchSms(this, Refs(rows));
}

void TForm_SS_History::PrintBlankForms() {
  // Blank forms need no selected receipt.
  if (!QueryHooks().printBlankForms) return ShowHint(kNotAvailable);
  QueryHooks().printBlankForms(this);
}
