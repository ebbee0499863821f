/*
 * ReportTableModel shows a ReportTable in a table view, and ReportWindow is a report screen built
 * around it, with a criteria panel on the left and the list, "导出" and "退出" on the right. FormShow
 * and QueryClick set condition_, and Run passes it through Load to RunReport, then fits the
 * columns and selects the first row. In this file RunReport returns an empty table and
 * SetFirstDates does nothing. Load always fills model_, while Run, sorting and the status counts
 * go through view_, which UseModel can point at another model.
 */
#include "reports/ui/reportwindow.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/session.h"
#include "data/messages.h"
#include "reports/receiptactions.h"
#include "reports/ui/criteriapanel.h"
#include "widgets/busyhint.h"
#include "widgets/checkablelistview.h"
#include "widgets/fieldfit.h"
#include "widgets/viewexport.h"

// Copying the table inside a model reset makes attached views drop every old index and selection.
void ReportTableModel::SetTable(const ReportTable &table) {
  beginResetModel();
  table_ = table;
  endResetModel();
}

// The rows are sorted in place inside a reset, so the current row is lost; the window reselects
// the first row afterwards.
void ReportTableModel::Sort(int column, bool asText, bool ascending) {
  beginResetModel();
  SortReportRows(table_, column, asText, ascending);
  endResetModel();
}

// The model is a flat table, so any valid parent has no children; columnCount follows the same
// rule.
int ReportTableModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(table_.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(table_.columns.size());
}

// Only the row is bounds-checked, and QList::value yields an empty variant for a cell missing from
// a short row. Rows with an empty key are shaded green. Other odd-indexed rows (the second, fourth
// and so on) get the palette's tool-tip base colour, and the rest keep the default.
QVariant ReportTableModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= table_.rows.size()) return {};
  const ReportRow &row = table_.rows[index.row()];
  switch (role) {
    case Qt::DisplayRole: {
      const ReportColumn &column = table_.columns[index.column()];
      return NumberCellText(column.kind, row.cells.value(index.column()));
    }
    case kNumberValueRole:
      return row.cells.value(index.column());
    case Qt::TextAlignmentRole: {
      const ReportColumn &column = table_.columns[index.column()];
      return int(NumberColumnAlignment(column.kind, column.rightAligned));
    }
    case Qt::BackgroundRole:
      if (row.key.isEmpty()) return QColor(0xC0, 0xDC, 0xC0);  // money green
      if (index.row() % 2 == 1) return QApplication::palette().color(QPalette::ToolTipBase);
      return {};
    case Qt::UserRole:
      return row.key;
    default:
      return {};
  }
}

// Only horizontal sections inside the column range answer; kNumberKindRole exposes the column kind
// as an int.
QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= table_.columns.size()) return {};
  if (role == Qt::DisplayRole) return table_.columns[section].caption;
  if (role == Qt::TextAlignmentRole)
    return int(NumberColumnAlignment(table_.columns[section].kind, table_.columns[section].rightAligned));
  if (role == kNumberKindRole) return int(table_.columns[section].kind);
  return {};
}

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent) : ListWindow(parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  // The criteria use the report rows with date ranges on their own line, and the query button
  // joins the panel's own button row.
  criteria_ = new CriteriaPanel(CriteriaPanel::ReportRows(), CriteriaPanel::RangeLayout::NextLine);
  criteria_->setObjectName(QStringLiteral("ReportCriteriaPanel"));
  auto *queryButton = new QPushButton(QStringLiteral("查询"));
  queryButton->setObjectName(QStringLiteral("BtnQuery"));
  queryButton->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  criteria_->ButtonRow()->addWidget(queryButton);
  auto *scroll = new QScrollArea;
  scroll->setWidget(criteria_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The fixed width and resizable scroll area keep the list's width stable and let a long criteria
  // column scroll vertically.
  scroll->setFixedWidth(320);

  model_ = new ReportTableModel(this);
  reportList_ = new QTableView;
  reportList_->setObjectName(QStringLiteral("ListView1"));
  reportList_->setToolTip(QStringLiteral("单击右键操作"));
  ApplyListLook(reportList_);
  reportList_->setSelectionMode(QAbstractItemView::SingleSelection);
  reportList_->horizontalHeader()->setSectionsClickable(true);

  auto *exportButton = new QPushButton(QStringLiteral("导出"));
  exportButton->setObjectName(QStringLiteral("BtnExport"));
  auto *quit = new QPushButton(QStringLiteral("退出"));
  quit->setObjectName(QStringLiteral("BtnQuit"));
  auto *top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(exportButton);
  top->addWidget(quit);

  auto *right = new QVBoxLayout;
  right->addLayout(top);
  right->addWidget(reportList_, 1);
  auto *middle = new QHBoxLayout;
  middle->addWidget(scroll);
  middle->addLayout(right, 1);

  QStatusBar *statusBar = NewStatusBar({QStringLiteral("StatusPanel1"), QStringLiteral("StatusPanel2")}, 150, false);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(middle, 1);
  layout->addWidget(statusBar);

  // Refresh re-runs the stored condition_, not the current state of the criteria panel.
  listMenu_ = NewListMenu(QStringLiteral("PopupMenu1"), reportList_);
  AddRefreshCommand(listMenu_, QString(), [this] { Run(); });
  AddCommand(listMenu_, QString(), QStringLiteral("表格列配置"), [this] { ConfigureColumns(); });

  connect(queryButton, &QPushButton::clicked, this, [this] { QueryClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportList(); });
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  connect(reportList_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  // Called last because UseModel needs reportList_ and connects to its selection model.
  UseModel(model_);
}

// currentRow_ is 1-based, with 0 meaning no row; selecting the third row stores 3. The signal must
// be reconnected because setModel creates a new selection model.
void ReportWindow::UseModel(ReportViewModel *model) {
  view_ = model;
  QItemSelectionModel *previous = reportList_->selectionModel();
  reportList_->setModel(model);
  delete previous;  // the view does not free it
  connect(reportList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) {
            currentRow_ = current.isValid() ? current.row() + 1 : 0;
            UpdatePanels();
          });
  UpdatePanels();
}

ReportTable ReportWindow::RunReport(const SqlCondition &) { return {}; }

// Load always writes model_, even when UseModel has put another model on the view.
void ReportWindow::Load(const SqlCondition &condition) { model_->SetTable(RunReport(condition)); }

// FormShow sets shown_, so the default query runs only on the first show, not when the window is
// shown again.
void ReportWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!shown_) FormShow();
}

void ReportWindow::SetFirstDates(const QDate &, const QDate &) {}

// On 15 March, for example, the bill dates become 1 to 15 March and condition_ filters by bill
// date only, whatever else the panel has ticked.
void ReportWindow::FormShow() {
  shown_ = true;
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  criteria_->SetDates(Criterion::BillDate, first, today);
  SetFirstDates(first, today);
  condition_ = BillDateCondition(first, today);
  Run();
}

void ReportWindow::QueryClick() {
  condition_ = ReportCondition(criteria_->ReportCriteriaOf());
  Run();
}

// sortColumn_ is cleared because fresh data is unsorted. The first row is selected and currentRow_
// becomes 1, or 0 when the result is empty.
void ReportWindow::Run() {
  ShowBusyHint();
  currentRow_ = 0;
  Load(condition_);
  const QList<ReportColumn> &columns = view_->Columns();
  for (int i = 0; i < columns.size(); ++i)
    reportList_->setColumnWidth(i, FittedColumnWidth(reportList_, columns[i].field, columns[i].width));
  sortColumn_ = -1;
  if (view_->rowCount() > 0) reportList_->selectRow(0);
  currentRow_ = view_->rowCount() > 0 ? 1 : 0;
  UpdatePanels();
  HideBusyHint();
}

// Column 0 and left-aligned columns sort as text. Because sortFlip_ is shared by all columns, the
// direction flips on every click even when the column changes; two clicks on different text
// columns give A to Z and then Z to A.
void ReportWindow::SortByColumn(int column) {
  const QList<ReportColumn> &columns = view_->Columns();
  if (column < 0 || column >= columns.size()) return;
  sortColumn_ = column;
  sortAsText_ = column == 0 || !columns[column].rightAligned;
  sortFlip_ = !sortFlip_;
  // One flag for every column: cleared gives text Z→A and numbers small→large.
  const bool ascending = sortAsText_ ? sortFlip_ : !sortFlip_;
  view_->Sort(column, sortAsText_, ascending);
  if (view_->rowCount() > 0) reportList_->selectRow(0);
  currentRow_ = view_->rowCount() > 0 ? 1 : 0;
  UpdatePanels();
}

// Non-administrators only get a hint. The report runs again only when OpenColumnConfig returns
// true.
void ReportWindow::ConfigureColumns() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  if (OpenColumnConfig()) Run();
}

// Exports what the view shows, using its header for the column captions.
void ReportWindow::ExportList() { ExportViewToExcel(reportList_, reportList_->horizontalHeader()); }

// The status bar shows the row count and the 1-based current row, where 0 means no row.
void ReportWindow::UpdatePanels() { ShowCounts(view_->rowCount(), currentRow_); }
