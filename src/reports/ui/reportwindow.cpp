#include "reports/ui/reportwindow.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/session.h"
#include "data/messages.h"
#include "data/progresshook.h"
#include "reports/receiptactions.h"
#include "reports/ui/reportcriteriapanel.h"
#include "widgets/fieldfit.h"
#include "widgets/viewexport.h"

void ReportTableModel::SetTable(const ReportTable &table) {
  beginResetModel();
  table_ = table;
  endResetModel();
}

void ReportTableModel::Sort(int column, bool asText, bool ascending) {
  beginResetModel();
  SortReportRows(table_, column, asText, ascending);
  endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(table_.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(table_.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= table_.rows.size()) return {};
  const ReportRow &row = table_.rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return row.cells.value(index.column());
    case Qt::TextAlignmentRole:
      return int((table_.columns[index.column()].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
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

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= table_.columns.size()) return {};
  if (role == Qt::DisplayRole) return table_.columns[section].caption;
  if (role == Qt::TextAlignmentRole)
    return int((table_.columns[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent) : QWidget(parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  Panel = new ReportCriteriaPanel;
  auto *scroll = new QScrollArea;
  scroll->setWidget(Panel);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedWidth(320);

  model_ = new ReportTableModel(this);
  ListView1 = new QTableView;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setToolTip(QStringLiteral("单击右键操作"));
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setShowGrid(true);
  ListView1->setWordWrap(false);
  ListView1->verticalHeader()->hide();
  ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
  ListView1->horizontalHeader()->setHighlightSections(false);
  ListView1->horizontalHeader()->setSectionsClickable(true);
  QPalette pal = ListView1->palette();
  pal.setColor(QPalette::Highlight, QColor(Qt::cyan));
  pal.setColor(QPalette::HighlightedText, QColor(Qt::black));
  ListView1->setPalette(pal);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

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
  right->addWidget(ListView1, 1);
  auto *middle = new QHBoxLayout;
  middle->addWidget(scroll);
  middle->addLayout(right, 1);

  auto *StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setMinimumWidth(150);
    StatusBar1->addWidget(panels_[i]);
  }
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(middle, 1);
  layout->addWidget(StatusBar1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction *refresh = PopupMenu1->addAction(QStringLiteral("刷新"), this, [this] { Run(); });
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh);
  PopupMenu1->addAction(QStringLiteral("表格列配置"), this, [this] { ConfigureColumns(); });

  connect(Panel, &ReportCriteriaPanel::QueryClicked, this, [this] { QueryClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportList(); });
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  UseModel(model_);
}

void ReportWindow::UseModel(ReportViewModel *model) {
  view_ = model;
  QItemSelectionModel *previous = ListView1->selectionModel();
  ListView1->setModel(model);
  delete previous;  // the view does not free it
  connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) {
            currentRow_ = current.isValid() ? current.row() + 1 : 0;
            UpdatePanels();
          });
  UpdatePanels();
}

ReportTable ReportWindow::RunReport(const SqlCondition &) { return {}; }

void ReportWindow::Load(const SqlCondition &condition) { model_->SetTable(RunReport(condition)); }

void ReportWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!shown_) FormShow();
}

void ReportWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ReportWindow::SetFirstDates(const QDate &, const QDate &) {}

void ReportWindow::FormShow() {
  shown_ = true;
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  Panel->DateTimePicker1->setDate(first);
  Panel->DateTimePicker2->setDate(today);
  SetFirstDates(first, today);
  condition_ = BillDateCondition(first, today);
  Run();
}

void ReportWindow::QueryClick() {
  condition_ = ReportCondition(Panel->Criteria());
  Run();
}

void ReportWindow::Run() {
  BusyHintShow();
  currentRow_ = 0;
  Load(condition_);
  const QList<ReportColumn> &columns = view_->Columns();
  for (int i = 0; i < columns.size(); ++i)
    ListView1->setColumnWidth(i, FittedColumnWidth(ListView1, columns[i].field, columns[i].width));
  sortColumn_ = -1;
  if (view_->rowCount() > 0) ListView1->selectRow(0);
  currentRow_ = view_->rowCount() > 0 ? 1 : 0;
  UpdatePanels();
  BusyHintHide();
}

void ReportWindow::SortByColumn(int column) {
  const QList<ReportColumn> &columns = view_->Columns();
  if (column < 0 || column >= columns.size()) return;
  sortColumn_ = column;
  sortAsText_ = column == 0 || !columns[column].rightAligned;
  sortFlip_ = !sortFlip_;
  // One flag for every column: cleared gives text Z→A and numbers small→large.
  const bool ascending = sortAsText_ ? sortFlip_ : !sortFlip_;
  view_->Sort(column, sortAsText_, ascending);
  if (view_->rowCount() > 0) ListView1->selectRow(0);
  currentRow_ = view_->rowCount() > 0 ? 1 : 0;
  UpdatePanels();
}

void ReportWindow::ConfigureColumns() {
  if (!IsAdministrator()) return ShowHint(kNoRightMessage);
  if (OpenColumnConfig()) Run();
}

void ReportWindow::ExportList() { ExportViewToExcel(ListView1, ListView1->horizontalHeader()); }

void ReportWindow::UpdatePanels() {
  panels_[0]->setText(QStringLiteral("总记录：") + QString::number(view_->rowCount()));
  panels_[1]->setText(QStringLiteral("当前行：") + QString::number(currentRow_));
}
