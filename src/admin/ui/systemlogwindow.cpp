/*
 * Lists operation-log lines for a date range and keyword, with ticks, sorting, deletion and
 * export, built from ListWindow helpers. A CheckableListView shows SysLogModel, NewListMenu and
 * NewStatusBar supply the menu and status bar, and ShowCounts fills in the counts. Filters flow
 * through SetCondition into LoadList, which keeps condition_ for 刷新, resets sorting and selects
 * the first row. Failed deletions are listed in a FailureListDialog.
 */
#include "admin/ui/systemlogwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "admin/syslogmodel.h"
#include "data/messages.h"
#include "data/progresshook.h"
#include "widgets/busyhint.h"
#include "widgets/checkablelistview.h"
#include "widgets/failurelistdialog.h"
#include "widgets/viewexport.h"

SystemLogWindow::SystemLogWindow(QWidget *parent) : ListWindow(parent) {
  setObjectName(QStringLiteral("TForm_XT_SysLog"));
  setWindowTitle(QStringLiteral("系统日志"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  rangeBox = new QComboBox;
  rangeBox->setObjectName(QStringLiteral("ComboBox2"));
  rangeBox->addItems(SysLogRangeItems());
  keywordEdit = new QLineEdit;
  keywordEdit->setObjectName(QStringLiteral("Edit1"));
  auto *searchButton = new QPushButton(QStringLiteral("查询"));
  searchButton->setObjectName(QStringLiteral("SpeedButton3"));
  auto *closeButton = new QPushButton(QStringLiteral("退出"));
  closeButton->setObjectName(QStringLiteral("SpBtClose"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(rangeBox);
  top->addWidget(new QLabel(QStringLiteral("关键词：")));
  top->addWidget(keywordEdit, 1);
  top->addWidget(searchButton);
  top->addWidget(closeButton);

  model_ = new SysLogModel(this);
  model_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(Qt::cyan));
  logView = new CheckableListView;
  logView->setObjectName(QStringLiteral("ListView1"));
  logView->SetListModel(model_);
  const QList<int> widths = SysLogModel::Widths();
  for (int i = 0; i < widths.size(); ++i) logView->setColumnWidth(i, widths[i]);

  // Three status panels, which UpdatePanels fills through ShowCounts with the total, current row
  // and ticked counts.
  QStatusBar *statusBar = NewStatusBar(
      {QStringLiteral("StatusPanel1"), QStringLiteral("StatusPanel2"), QStringLiteral("StatusPanel3")}, 150, false);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(logView, 1);
  layout->addWidget(statusBar);

  // The commands are named by their captions.
  QMenu *menu = NewListMenu(QStringLiteral("PopupMenu1"), logView);
  AddRefreshCommand(menu, QStringLiteral("刷新"), [this] { LoadList(); });
  menu->addSeparator();
  AddTickCommands(menu, model_, {QStringLiteral("全选"), QStringLiteral("全清"), QStringLiteral("反选")});
  menu->addSeparator();
  AddCommand(menu, QStringLiteral("删除"), QStringLiteral("删除"), [this] { DeleteLines(); });
  AddExportCommand(menu, QStringLiteral("导出Excel"), logView);

  // activated fires only on a user choice, so the setCurrentIndex call in loadToday does not load
  // twice.
  connect(rangeBox, QOverload<int>::of(&QComboBox::activated), this, [this] { applyRange(); });
  connect(keywordEdit, &QLineEdit::returnPressed, this, [this] { search(); });
  connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(logView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  // Keeps currentRow_ 1-based as the user moves the current row.
  connect(logView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
    currentRow_ = current.isValid() ? current.row() + 1 : 0;
    UpdatePanels();
  });
  // Any model data change refreshes the status counts.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdatePanels(); });
  UpdatePanels();
}

void SystemLogWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show loads today's lines; reopening keeps the last filter.
  if (!shown_) loadToday();
}

void SystemLogWindow::loadToday() {
  shown_ = true;
  rangeBox->setCurrentIndex(int(SysLogRange::Today));
  SetCondition(SysLogRangeCondition(SysLogRange::Today, QDate::currentDate()));
  keywordEdit->setFocus();
}

// Clamps the combo index into 0..2; with no item chosen (-1), the first range is used.
SysLogRange SystemLogWindow::Range() const { return SysLogRange(qBound(0, rangeBox->currentIndex(), 2)); }

// Reloads for the chosen range alone; the keyword text is not applied.
void SystemLogWindow::applyRange() {
  SetCondition(SysLogRangeCondition(Range(), QDate::currentDate()));
  keywordEdit->setFocus();
}

// Filters by keyword within the chosen range, leaving the cursor at the end of the keyword.
void SystemLogWindow::search() {
  SetCondition(SysLogSearchCondition(keywordEdit->text(), Range(), QDate::currentDate()));
  keywordEdit->setFocus();
  keywordEdit->setCursorPosition(keywordEdit->text().size());
}

void SystemLogWindow::SetCondition(const SqlCondition &condition) {
  condition_ = condition;
  LoadList();
}

// Reloading resets sorting, so the next header click sorts ascending, and it selects row 0 when
// any lines came back.
void SystemLogWindow::LoadList() {
  ShowBusyHint();
  model_->Load(condition_);
  sortColumn_ = -1;
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  HideBusyHint();
}

void SystemLogWindow::SelectRow(int row) {
  logView->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  currentRow_ = row + 1;
}

void SystemLogWindow::UpdatePanels() { ShowCounts(model_->rowCount(), currentRow_, model_->TickCount()); }

// Clicking the sorted column again flips the order; for example, clicks on 2, 2, 3 give ascending,
// descending, ascending.
void SystemLogWindow::SortByColumn(int column) {
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  // The current line is remembered by logId and reselected after sorting.
  const qint64 keep = currentRow_ > 0 ? model_->Line(currentRow_ - 1).logId : 0;
  model_->SortByColumn(column, sortAscending_);
  currentRow_ = 0;
  for (int r = 0; r < model_->rowCount(); ++r)
    if (model_->Line(r).logId == keep) {
      SelectRow(r);
      break;
    }
  UpdatePanels();
}

void SystemLogWindow::DeleteLines() {
  QList<int> rows = model_->TickedRows();
  // With nothing ticked, only the current row is deleted; with neither, nothing happens.
  if (rows.isEmpty() && currentRow_ > 0) rows.append(currentRow_ - 1);
  if (rows.isEmpty()) return;
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  ProgressStart(rows.size());
  QString failures;
  // From the last row up, so the rows still to do keep their places.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const SysLogRow line = model_->Line(rows[i]);
    if (DeleteSysLogLine(line.logId)) {
      // Only lines the database deletes leave the model; failed ones stay.
      model_->RemoveRow(rows[i]);
    } else {
      // A line without a bill number is named by its time.
      const QString name = line.billCode.isEmpty() ? line.opDate : line.billCode;
      failures += name + QStringLiteral("：删除失败！\r\n");
    }
    ProgressStep();
  }
  // Selection returns to the first remaining row.
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  ProgressFinish();
  // Failures are shown after the progress window closes, one line each.
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

void SystemLogWindow::ExportList() { ExportViewToExcel(logView, logView->horizontalHeader()); }
