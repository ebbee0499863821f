/*
 * A receipt query window built on ListWindow. The top bar sets a date range, a quick-search field
 * and its text; the upper list shows the receipts of the current SqlCondition through
 * ReceiptListModel, and the tab below shows the lines of the current receipt. Loading runs
 * SetCondition, LoadList, SelectRow, OnCurrentRowChanged, LoadLines, keeping currentId_ (sale id,
 * 0 for none) and currentRow_ (1-based, 0 for none) as the current receipt read by the
 * single-receipt commands. Print, delete and batch SMS act on the ticked rows, or the current row
 * when none is ticked. Hook-based commands show kNotAvailable when their QueryHooks entry is
 * empty.
 */
#include "reports/ui/receiptquerywindow.h"

#include "printing/printstyles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/messages.h"
#include "data/progresshook.h"
#include "reports/receiptactions.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/advancedquerydialog.h"
#include "reports/ui/columnconfigdialog.h"
#include "reports/ui/gridcolumns.h"
#include "reports/ui/operatorlogdialog.h"
#include "widgets/busyhint.h"
#include "widgets/checkablelistview.h"
#include "widgets/failurelistdialog.h"
#include "widgets/fieldfit.h"
#include "widgets/viewexport.h"

namespace {

// Names each button so that ShowPrintStyles can find the print button again with findChild.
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
  // Two strokes make the tick inside the 16 by 16 pixmap.
  p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  return QIcon(pm);
}

}  // namespace

ReceiptQueryWindow::ReceiptQueryWindow(QWidget *parent) : ListWindow(parent) {
  setObjectName(QStringLiteral("TForm_SS_History"));
  setWindowTitle(QStringLiteral("单据查询"));
  // Closing deletes the window, so no pointer to it may be used after close.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  // Top panel.
  rangeBox_ = new QComboBox;
  rangeBox_->setObjectName(QStringLiteral("ComboBox2"));
  rangeBox_->addItems(QueryRangeItems());
  searchFieldBox_ = new QComboBox;
  searchFieldBox_->setObjectName(QStringLiteral("ComboBox1"));
  searchFieldBox_->addItems(QuickSearchItems());
  // The whole field list drops down without a scroll bar.
  searchFieldBox_->setMaxVisibleItems(searchFieldBox_->count());
  searchEdit_ = new QLineEdit;
  searchEdit_->setObjectName(QStringLiteral("Edit1"));
  QPushButton *searchButton = button(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
  QPushButton *advancedButton = button(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
  advancedButton->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  QPushButton *moreButton = button(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"));
  QPushButton *closeButton = button(QStringLiteral("SpeedButton2"), QStringLiteral("退出"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(rangeBox_);
  top->addWidget(new QLabel(QStringLiteral("字段名：")));
  top->addWidget(searchFieldBox_);
  top->addWidget(new QLabel(QStringLiteral("条件：")));
  // The condition edit takes all spare width of the top bar.
  top->addWidget(searchEdit_, 1);
  top->addWidget(searchButton);
  top->addWidget(advancedButton);
  top->addWidget(moreButton);
  top->addWidget(closeButton);

  // The receipt list and, below, the lines of the selected receipt.
  model_ = new ReceiptListModel(this);
  model_->SetPrintedIcon(printedIcon(), blankIcon());
  model_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(Qt::cyan));
  receiptList_ = new CheckableListView;
  receiptList_->setObjectName(QStringLiteral("ListView1"));
  receiptList_->SetListModel(model_);

  lineModel_ = new QStandardItemModel(this);
  lineList_ = new QTableView;
  lineList_->setObjectName(QStringLiteral("ListView2"));
  ApplyListLook(lineList_);
  // Only one line can be selected at a time.
  lineList_->setSelectionMode(QAbstractItemView::SingleSelection);
  lineList_->setModel(lineModel_);
  auto *tabs = new QTabWidget;
  tabs->addTab(lineList_, QStringLiteral("入住明细"));

  auto *splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(receiptList_);
  splitter->addWidget(tabs);
  splitter->setStretchFactor(0, 3);
  // Spare height is split three to one between receipts and lines.
  splitter->setStretchFactor(1, 1);

  // Right panel.
  QPushButton *copyButton = button(QStringLiteral("BitBtn2"), QStringLiteral("复制单据"));
  QPushButton *deleteButton = button(QStringLiteral("BitBtn3"), QStringLiteral("删除"));
  QPushButton *printButton = button(QStringLiteral("BitBtn1"), QStringLiteral("打印"));
  auto *right = new QVBoxLayout;
  right->addWidget(copyButton);
  right->addWidget(deleteButton);
  right->addWidget(printButton);
  right->addStretch();

  auto *middle = new QHBoxLayout;
  middle->addWidget(splitter, 1);
  middle->addLayout(right);

  QStatusBar *statusBar = NewStatusBar(
      {QStringLiteral("StatusPanel1"), QStringLiteral("StatusPanel2"), QStringLiteral("StatusPanel3")}, 150, false);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(statusBar);

  // Pop-up menu of the list and of "其它操作".
  listMenu_ = NewListMenu(QStringLiteral("AutoResfreshPop1"), receiptList_);
  auto add = [this](const QString &caption, std::function<void()> run) {
    return AddCommand(listMenu_, QString(), caption, std::move(run));
  };
  AddRefreshCommand(listMenu_, QString(), [this] { LoadList(); });
  AddTickCommands(listMenu_, model_, {});
  listMenu_->addSeparator();
  add(QStringLiteral("单条短信"), [this] { SendSingleSms(); });
  add(QStringLiteral("批量短信"), [this] { SendBatchSms(); });
  listMenu_->addSeparator();
  add(QStringLiteral("修改单据"), [this] { ModifyReceipt(); });
  add(QStringLiteral("操作日志"), [this] { ShowReceiptLog(); });
  add(QStringLiteral("空白单据"), [this] { PrintBlankForms(); });
  AddExportCommand(listMenu_, QString(), receiptList_);
  add(QStringLiteral("表格列配置"), [this] { ConfigureColumns(); });

  printStyleMenu_ = new QMenu(this);
  printStyleMenu_->setObjectName(QStringLiteral("PrintStyleMenu"));

  // activated fires only on user picks, so the setCurrentIndex calls in FormShow cause no reload.
  connect(rangeBox_, QOverload<int>::of(&QComboBox::activated), this, [this] { RangeChanged(); });
  connect(searchFieldBox_, QOverload<int>::of(&QComboBox::activated), this, [this] { SearchFieldChanged(); });
  connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(searchButton, &QPushButton::clicked, this, [this] { Search(); });
  connect(advancedButton, &QPushButton::clicked, this, [this] { AdvancedSearch(); });
  connect(moreButton, &QPushButton::clicked, this,
          [this, moreButton] { listMenu_->popup(moreButton->mapToGlobal(QPoint(0, moreButton->height()))); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(printButton, &QPushButton::clicked, this, [this] { ShowPrintStyles(); });
  connect(copyButton, &QPushButton::clicked, this, [this] { CopyReceipt(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteReceipts(); });
  connect(receiptList_, &QAbstractItemView::doubleClicked, this, [this] { ModifyReceipt(); });
  connect(receiptList_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  // An invalid current index arrives as -1, which clears the current receipt.
  connect(receiptList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) { OnCurrentRowChanged(current.isValid() ? current.row() : -1); });
  // Data changes such as ticks or printed marks refresh the counts.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdatePanels(); });

  // Columns exist from construction; rows load only at the first show.
  BuildColumns();
  UpdatePanels();
}

void ReceiptQueryWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The guard keeps later show events from resetting the range and reloading.
  if (!shown_) FormShow();
}

void ReceiptQueryWindow::FormShow() {
  shown_ = true;
  // setCurrentIndex emits no activated signal, so the Today condition is set directly.
  rangeBox_->setCurrentIndex(int(QueryRange::Today));
  searchFieldBox_->setCurrentIndex(0);
  SetCondition(RangeCondition(QueryRange::Today, QDate::currentDate()));
  searchEdit_->setFocus();
}

void ReceiptQueryWindow::BuildColumns() {
  const QList<AppliedColumn> columns = AppliedGridColumns(kGridQueryList);
  model_->SetColumns(columns);
  for (int i = 0; i < model_->Columns().size(); ++i)
    receiptList_->setColumnWidth(
        i, FittedColumnWidth(receiptList_, model_->Columns()[i].field, model_->Columns()[i].width));
  lineColumns_.clear();
  for (const AppliedColumn &c : AppliedGridColumns(kGridEntryLines))
    if (IsPlainFieldName(c.field)) lineColumns_.append(c);
  ApplyGridColumns(lineModel_, lineList_, lineColumns_);
  // A new column set drops the remembered sort column.
  sortColumn_ = -1;
}

void ReceiptQueryWindow::SetCondition(const SqlCondition &condition) {
  condition_ = condition;
  LoadList();
}

void ReceiptQueryWindow::LoadList() {
  ShowBusyHint();
  // Resetting first makes SelectRow(0) see a change. When the selection model signals as well,
  // currentRow_ is already 1, so SelectRow's check skips a second lines load.
  currentId_ = 0;
  currentRow_ = 0;
  model_->Load(condition_);
  // Lines are cleared so that an empty result shows none.
  lineModel_->setRowCount(0);
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  HideBusyHint();
}

void ReceiptQueryWindow::SelectRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  // Any multi-row selection is replaced by the single whole row.
  receiptList_->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Selecting the row that already was current does not signal.
  if (row + 1 != currentRow_ || currentId_ != model_->SaleId(row)) OnCurrentRowChanged(row);
}

void ReceiptQueryWindow::OnCurrentRowChanged(int row) {
  // Rows out of range, including -1, clear the current receipt and its lines.
  if (row < 0 || row >= model_->rowCount()) {
    currentId_ = 0;
    currentRow_ = 0;
    lineModel_->setRowCount(0);
    UpdatePanels();
    return;
  }
  currentId_ = model_->SaleId(row);
  // The bill type is remembered for copy and modify.
  copyBillType_ = model_->BillType(row);
  // 1-based so that 0 means no row; model row 0 displays as 1.
  currentRow_ = row + 1;
  LoadLines();
  UpdatePanels();
}

void ReceiptQueryWindow::LoadLines() {
  lineModel_->setRowCount(0);
  // A grid setup without visible columns shows no lines.
  if (currentId_ == 0 || lineColumns_.isEmpty()) return;
  for (const ReceiptLineRow &line : LoadReceiptLines(currentId_, lineColumns_)) {
    QList<QStandardItem *> items;
    // Missing cells of a short line become empty QVariants through value(i).
    for (int i = 0; i < lineColumns_.size(); ++i) items << NewGridCell(lineColumns_[i], line.cells.value(i));
    // items has at least one cell because lineColumns_ is not empty; the detail id goes on the
    // first cell under Qt::UserRole.
    items.first()->setData(line.saleDetailId, Qt::UserRole);
    lineModel_->appendRow(items);
  }
  if (lineModel_->rowCount() > 0) lineList_->selectRow(0);
}

int ReceiptQueryWindow::TickCount() const { return model_->TickCount(); }

// Passes total rows, the 1-based current row and the ticked count to ShowCounts.
void ReceiptQueryWindow::UpdatePanels() { ShowCounts(model_->rowCount(), currentRow_, model_->TickCount()); }

// Clamping to 0..2 turns -1 into the first range and anything beyond the third into the third.
QueryRange ReceiptQueryWindow::Range() const { return QueryRange(qBound(0, rangeBox_->currentIndex(), 2)); }

void ReceiptQueryWindow::RangeChanged() {
  SetCondition(RangeCondition(Range(), QDate::currentDate()));
  searchFieldBox_->setFocus();
}

void ReceiptQueryWindow::SearchFieldChanged() {
  // Only the show-all field reloads at once; other fields wait for a search.
  if (searchFieldBox_->currentIndex() == kShowAllField) SetCondition(RangeCondition(Range(), QDate::currentDate()));
  searchEdit_->setFocus();
}

void ReceiptQueryWindow::Search() {
  // A non-empty message from SearchTextProblem is shown as a hint and stops the search, leaving
  // the list as it was.
  const QString problem = SearchTextProblem(searchEdit_->text());
  if (!problem.isEmpty()) return ShowHint(problem);
  SqlCondition c;
  // A false result from QuickSearchCondition also leaves the condition unchanged.
  if (!QuickSearchCondition(searchFieldBox_->currentIndex(), searchEdit_->text(), Range(), QDate::currentDate(), &c))
    return;
  SetCondition(c);
  searchEdit_->setFocus();
  // The cursor is put at the end so that typing can continue.
  searchEdit_->setCursorPosition(searchEdit_->text().size());
}

void ReceiptQueryWindow::AdvancedSearch() {
  SqlCondition c;
  // Cancelling the dialog keeps the current condition.
  if (AdvancedQueryDialog::Execute(this, &c)) SetCondition(c);
}

void ReceiptQueryWindow::SortByColumn(int column) {
  if (column < 0 || column >= model_->Columns().size()) return;
  sortColumn_ = column;
  // Column 0 always sorts as text, and right-aligned columns sort as numbers.
  sortAsText_ = column == 0 || !model_->Columns()[column].rightAligned;
  sortFlip_ = !sortFlip_;
  // One flag for all columns: set gives text A→Z and numbers large→small.
  const bool ascending = sortAsText_ ? sortFlip_ : !sortFlip_;
  // The current receipt is found again by id after the sort; clearing the state makes SelectRow
  // reload it. If it is gone, or the id was 0, nothing is selected.
  const qint64 keep = currentId_;
  model_->Sort(column, !sortAsText_, ascending);
  const int row = model_->RowOf(keep);
  currentRow_ = 0;
  currentId_ = 0;
  if (row >= 0) SelectRow(row);
  UpdatePanels();
}

QList<int> ReceiptQueryWindow::RowsToHandle() const {
  QList<int> rows = model_->TickedRows();
  // Ticked rows first; otherwise the current row as a 0-based index, e.g. currentRow_ 3 gives [2];
  // otherwise empty.
  if (rows.isEmpty() && currentRow_ > 0) rows.append(currentRow_ - 1);
  return rows;
}

QList<ReceiptRef> ReceiptQueryWindow::Refs(const QList<int> &rows) const {
  QList<ReceiptRef> refs;
  for (int r : rows) refs.append({model_->SaleId(r), model_->BillCode(r)});
  return refs;
}

void ReceiptQueryWindow::ShowPrintStyles() {
  // The style list is rebuilt from LoadPrintStyles on each click.
  printStyleMenu_->clear();
  for (const StyleRow &style : LoadPrintStyles()) {
    QAction *a = printStyleMenu_->addAction(style.stylename);
    a->setData(style.recId);
    const int id = style.recId;
    connect(a, &QAction::triggered, this, [this, id] { PrintWithStyle(id); });
  }
  // The print button is found by object name because it is a constructor local.
  auto *b = findChild<QPushButton *>(QStringLiteral("BitBtn1"));
  printStyleMenu_->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void ReceiptQueryWindow::PrintWithStyle(int styleId) {
  const QList<int> rows = RowsToHandle();
  if (rows.isEmpty()) return;
  const ReceiptQueryHooks &hooks = QueryHooks();
  // printfixed sends all refs to one continuous print; otherwise each bill prints alone where
  // MayPrintReceipt allows.
  if (CurrentSettings().printfixed) {
    // Returning here means nothing is marked printed when the hook is missing.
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

void ReceiptQueryWindow::CopyReceipt() {
  if (currentRow_ == 0) return;
  if (!QueryHooks().copyReceipt) return ShowHint(kNotAvailable);
  // The stored bill type passes through ReceiptLayoutOf before it reaches the hook.
  QueryHooks().copyReceipt(currentId_, ReceiptLayoutOf(copyBillType_));
}

void ReceiptQueryWindow::ModifyReceipt() {
  if (currentRow_ == 0) return;
  // Administrators only; a printed receipt also needs a yes.
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  // Row and id are fixed before the hook. After success the row is re-read, its type refreshed and
  // its lines reloaded.
  const int row = currentRow_ - 1;
  const qint64 id = currentId_;
  if (ReceiptPrintQty(id) > 0 && !AskYesNo(QStringLiteral("单据已被打印，是否确定再次修改？"))) return;
  if (!QueryHooks().modifyReceipt) return ShowHint(kNotAvailable);
  // A false result from the hook changes nothing here.
  if (!QueryHooks().modifyReceipt(this, id, ReceiptLayoutOf(copyBillType_))) return;
  model_->RefreshRow(row);
  copyBillType_ = model_->BillType(row);
  LoadLines();
}

void ReceiptQueryWindow::DeleteReceipts() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  const QList<int> rows = RowsToHandle();
  if (rows.isEmpty()) return;
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  // One progress step per row, whatever the outcome.
  ProgressStart(rows.size());
  QString failures;
  // From the last row up, so the rows still to do keep their places.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const int row = rows[i];
    const QString billCode = model_->BillCode(row);
    // A deleted receipt leaves the model; a failed one stays and its bill code is added to the
    // failure text shown at the end.
    if (DeleteReceipt(model_->SaleId(row), billCode))
      model_->RemoveRow(row);
    else
      failures += billCode + QStringLiteral("：删除失败！\r\n");
    ProgressStep();
  }
  // The current row may be gone, so the state is reset and the first remaining row selected, or
  // the lines cleared.
  currentRow_ = 0;
  currentId_ = 0;
  if (model_->rowCount() > 0) {
    SelectRow(0);
  } else {
    lineModel_->setRowCount(0);
  }
  UpdatePanels();
  ProgressFinish();
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

void ReceiptQueryWindow::ShowReceiptLog() {
  if (currentRow_ == 0) return;
  // Opens the log of the current receipt with log flag 1.
  OperatorLogDialog::Execute(this, currentId_, 1);
}

void ReceiptQueryWindow::ExportList() { ExportViewToExcel(receiptList_, receiptList_->horizontalHeader()); }

void ReceiptQueryWindow::ConfigureColumns() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  // On success the columns are rebuilt and the list reloaded to match them.
  if (!ColumnConfigDialog::Execute(this, kGridQueryList, kGridQueryList)) return;
  BuildColumns();
  LoadList();
}

void ReceiptQueryWindow::SendSingleSms() {
  if (currentRow_ == 0) return;
  if (!QueryHooks().sendSingleSms) return ShowHint(kNotAvailable);
  // The bill code comes from the 0-based model row currentRow_ - 1.
  QueryHooks().sendSingleSms(this, currentId_, model_->BillCode(currentRow_ - 1));
}

void ReceiptQueryWindow::SendBatchSms() {
  const QList<int> rows = RowsToHandle();
  // Nothing is sent for an empty list or when there is no row to handle.
  if (model_->rowCount() == 0 || rows.isEmpty()) return;
  if (!QueryHooks().sendBatchSms) return ShowHint(kNotAvailable);
  QueryHooks().sendBatchSms(this, Refs(rows));
}

void ReceiptQueryWindow::PrintBlankForms() {
  // Blank forms need no selected receipt.
  if (!QueryHooks().printBlankForms) return ShowHint(kNotAvailable);
  QueryHooks().printBlankForms(this);
}
