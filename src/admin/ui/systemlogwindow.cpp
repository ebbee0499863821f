#include "admin/ui/systemlogwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/syslogmodel.h"
#include "data/messages.h"
#include "data/progresshook.h"
#include "widgets/failurelistdialog.h"
#include "widgets/viewexport.h"

SystemLogWindow::SystemLogWindow(QWidget *parent) : QWidget(parent) {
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
  logView = new QTableView;
  logView->setObjectName(QStringLiteral("ListView1"));
  logView->setToolTip(QStringLiteral("单击右键操作"));
  logView->setModel(model_);
  logView->setSelectionBehavior(QAbstractItemView::SelectRows);
  logView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  logView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  logView->setShowGrid(true);
  logView->setWordWrap(false);
  logView->verticalHeader()->hide();
  logView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  logView->verticalHeader()->setDefaultSectionSize(logView->fontMetrics().height() + 6);
  logView->horizontalHeader()->setHighlightSections(false);
  logView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  logView->horizontalHeader()->setSectionsClickable(true);
  const QList<int> widths = SysLogModel::Widths();
  for (int i = 0; i < widths.size(); ++i) logView->setColumnWidth(i, widths[i]);
  // The current row is drawn aqua, like ticked ones.
  QPalette pal = logView->palette();
  pal.setColor(QPalette::Highlight, QColor(Qt::cyan));
  pal.setColor(QPalette::HighlightedText, QColor(Qt::black));
  logView->setPalette(pal);
  logView->setContextMenuPolicy(Qt::CustomContextMenu);
  logView->installEventFilter(this);

  auto *statusBar = new QStatusBar;
  statusBar->setObjectName(QStringLiteral("StatusBar1"));
  statusBar->setSizeGripEnabled(false);
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setMinimumWidth(150);
    statusBar->addWidget(panels_[i]);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(logView, 1);
  layout->addWidget(statusBar);

  contextMenu = new QMenu(this);
  contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
  auto add = [this](const QString &caption, auto slot) {
    QAction *a = contextMenu->addAction(caption);
    a->setObjectName(caption);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction *refresh = add(QStringLiteral("刷新"), [this] { LoadList(); });
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh);
  contextMenu->addSeparator();
  add(QStringLiteral("全选"), [this] {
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
  contextMenu->addSeparator();
  add(QStringLiteral("删除"), [this] { DeleteLines(); });
  add(QStringLiteral("导出Excel"), [this] { ExportList(); });

  connect(rangeBox, QOverload<int>::of(&QComboBox::activated), this, [this] { applyRange(); });
  connect(keywordEdit, &QLineEdit::returnPressed, this, [this] { search(); });
  connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(logView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { contextMenu->popup(logView->viewport()->mapToGlobal(pos)); });
  connect(logView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  connect(logView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
    currentRow_ = current.isValid() ? current.row() + 1 : 0;
    UpdatePanels();
  });
  connect(model_, &SysLogModel::TickToggled, this, &SystemLogWindow::OnTickToggled);
  UpdatePanels();
}

void SystemLogWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!shown_) loadToday();
}

void SystemLogWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SystemLogWindow::loadToday() {
  shown_ = true;
  rangeBox->setCurrentIndex(int(SysLogRange::Today));
  SetCondition(SysLogRangeCondition(SysLogRange::Today, QDate::currentDate()));
  keywordEdit->setFocus();
}

SysLogRange SystemLogWindow::Range() const { return SysLogRange(qBound(0, rangeBox->currentIndex(), 2)); }

void SystemLogWindow::applyRange() {
  SetCondition(SysLogRangeCondition(Range(), QDate::currentDate()));
  keywordEdit->setFocus();
}

void SystemLogWindow::search() {
  SetCondition(SysLogSearchCondition(keywordEdit->text(), Range(), QDate::currentDate()));
  keywordEdit->setFocus();
  keywordEdit->setCursorPosition(keywordEdit->text().size());
}

void SystemLogWindow::SetCondition(const SqlCondition &condition) {
  condition_ = condition;
  LoadList();
}

void SystemLogWindow::LoadList() {
  BusyHintShow();
  model_->Load(condition_);
  sortColumn_ = -1;
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  BusyHintHide();
}

void SystemLogWindow::SelectRow(int row) {
  logView->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  currentRow_ = row + 1;
}

QString SystemLogWindow::PanelText(int panel) const {
  return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString();
}

void SystemLogWindow::UpdatePanels() {
  panels_[0]->setText(QStringLiteral("总记录：") + QString::number(model_->rowCount()));
  panels_[1]->setText(QStringLiteral("当前行：") + QString::number(currentRow_));
  panels_[2]->setText(QStringLiteral("已勾选：") + QString::number(model_->TickCount()));
}

void SystemLogWindow::OnTickToggled(int row, bool ticked) {
  if (applyingTicks_) return;
  applyingTicks_ = true;
  // Several rows selected: they all take the clicked row's new state.
  const QModelIndexList selected = logView->selectionModel()->selectedRows();
  if (selected.size() > 1)
    for (const QModelIndex &i : selected)
      if (i.row() != row) model_->SetTicked(i.row(), ticked);
  applyingTicks_ = false;
  UpdatePanels();
}

bool SystemLogWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == logView && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      const QModelIndex current = logView->currentIndex();
      if (current.isValid())
        model_->setData(model_->index(current.row(), 0), model_->Ticked(current.row()) ? Qt::Unchecked : Qt::Checked,
                        Qt::CheckStateRole);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SystemLogWindow::SortByColumn(int column) {
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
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
  if (rows.isEmpty() && currentRow_ > 0) rows.append(currentRow_ - 1);
  if (rows.isEmpty()) return;
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  ProgressStart(rows.size());
  QString failures;
  // From the last row up, so the rows still to do keep their places.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const SysLogRow line = model_->Line(rows[i]);
    if (DeleteSysLogLine(line.logId)) {
      model_->RemoveRow(rows[i]);
    } else {
      // A line without a bill number is named by its time.
      const QString name = line.billCode.isEmpty() ? line.opDate : line.billCode;
      failures += name + QStringLiteral("：删除失败！\r\n");
    }
    ProgressStep();
  }
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  ProgressFinish();
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

void SystemLogWindow::ExportList() { ExportViewToExcel(logView, logView->horizontalHeader()); }
