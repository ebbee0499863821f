/*
 * Shows operation-log lines in a table filtered by a date range and a keyword, with tick boxes,
 * column sorting, deletion and Excel export from a right-click menu. Every filter change goes
 * through SetCondition, which stores condition_ and calls LoadList, so 刷新 repeats the last query;
 * LoadList also resets sorting and selects the first row. currentRow_ holds the 1-based current
 * row, or 0 for none. After each change, UpdatePanels writes the row count, that row and the tick
 * count into three status panels.
 */
#include "admin/ui/syslogform.h"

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
#include "widgets/showbillinfo.h"
#include "widgets/viewexport.h"

TForm_XT_SysLog::TForm_XT_SysLog(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TForm_XT_SysLog"));
  setWindowTitle(QStringLiteral("系统日志"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  ComboBox2 = new QComboBox;
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(SysLogRangeItems());
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  auto *SpeedButton3 = new QPushButton(QStringLiteral("查询"));
  SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
  auto *SpBtClose = new QPushButton(QStringLiteral("退出"));
  SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(ComboBox2);
  top->addWidget(new QLabel(QStringLiteral("关键词：")));
  top->addWidget(Edit1, 1);
  top->addWidget(SpeedButton3);
  top->addWidget(SpBtClose);

  model_ = new SysLogModel(this);
  model_->SetRowColours(QApplication::palette().color(QPalette::ToolTipBase), QColor(Qt::cyan));
  ListView1 = new QTableView;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setToolTip(QStringLiteral("单击右键操作"));
  ListView1->setModel(model_);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setShowGrid(true);
  ListView1->setWordWrap(false);
  ListView1->verticalHeader()->hide();
  ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are one text line plus 6 pixels high; for example, a 14-pixel font gives 20-pixel rows.
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
  ListView1->horizontalHeader()->setHighlightSections(false);
  ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ListView1->horizontalHeader()->setSectionsClickable(true);
  const QList<int> widths = SysLogModel::Widths();
  // The model supplies one width per column; columns beyond the list keep the default width.
  for (int i = 0; i < widths.size(); ++i) ListView1->setColumnWidth(i, widths[i]);
  // The current row is drawn aqua, like ticked ones.
  QPalette pal = ListView1->palette();
  pal.setColor(QPalette::Highlight, QColor(Qt::cyan));
  pal.setColor(QPalette::HighlightedText, QColor(Qt::black));
  ListView1->setPalette(pal);
  // The view emits customContextMenuRequested instead of a context-menu event, and the connection
  // below pops up PopupMenu1 at that point.
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter turns Space on the table into a tick toggle.
  ListView1->installEventFilter(this);

  auto *StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // Panel 0 shows the total, panel 1 the current row and panel 2 the ticked count; PanelText reads
  // them back.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setMinimumWidth(150);
    StatusBar1->addWidget(panels_[i]);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ListView1, 1);
  layout->addWidget(StatusBar1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Each menu action takes its caption as its object name and calls the given slot on this window.
  auto add = [this](const QString &caption, auto slot) {
    QAction *a = PopupMenu1->addAction(caption);
    a->setObjectName(caption);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction *refresh = add(QStringLiteral("刷新"), [this] { LoadList(); });
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Adding 刷新 to the window as well lets F5 work while focus is anywhere in it, without opening
  // the menu.
  addAction(refresh);
  PopupMenu1->addSeparator();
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
  PopupMenu1->addSeparator();
  add(QStringLiteral("删除"), [this] { DeleteLines(); });
  add(QStringLiteral("导出Excel"), [this] { ExportList(); });

  // activated fires only on a user choice, so the setCurrentIndex call in FormShow does not load a
  // second time.
  connect(ComboBox2, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox2Change(); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { SpeedButton3Click(); });
  connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connect(SpBtClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  // Header clicks sort through SortByColumn, which keeps the current line selected.
  connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) {
            currentRow_ = current.isValid() ? current.row() + 1 : 0;
            UpdatePanels();
          });
  // A tick toggled on one row in the model spreads to the other selected rows.
  connect(model_, &SysLogModel::TickToggled, this, &TForm_XT_SysLog::OnTickToggled);
  UpdatePanels();
}

void TForm_XT_SysLog::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show loads today's lines; later shows keep the last filter and list.
  if (!shown_) FormShow();
}

void TForm_XT_SysLog::keyPressEvent(QKeyEvent *event) {
  // Only a bare Escape closes the window; Escape with a modifier goes to the base handler.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm_XT_SysLog::FormShow() {
  shown_ = true;
  ComboBox2->setCurrentIndex(int(SysLogRange::Today));
  SetCondition(SysLogRangeCondition(SysLogRange::Today, QDate::currentDate()));
  Edit1->setFocus();
}

// Clamps the combo index to 0..2; with nothing chosen (-1), the first range is used.
SysLogRange TForm_XT_SysLog::Range() const { return SysLogRange(qBound(0, ComboBox2->currentIndex(), 2)); }

// Applies the range alone; the keyword box is ignored until 查询.
void TForm_XT_SysLog::ComboBox2Change() {
  SetCondition(SysLogRangeCondition(Range(), QDate::currentDate()));
  Edit1->setFocus();
}

// Filters by keyword within the current range, then puts the cursor at the end of the keyword for
// further typing.
void TForm_XT_SysLog::SpeedButton3Click() {
  SetCondition(SysLogSearchCondition(Edit1->text(), Range(), QDate::currentDate()));
  Edit1->setFocus();
  Edit1->setCursorPosition(Edit1->text().size());
}

void TForm_XT_SysLog::SetCondition(const SqlCondition &condition) {
  condition_ = condition;
  LoadList();
}

void TForm_XT_SysLog::LoadList() {
  BusyHintShow();
  model_->Load(condition_);
  // Sorting is reset after a load, so the next header click on any column sorts ascending.
  sortColumn_ = -1;
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  BusyHintHide();
}

void TForm_XT_SysLog::SelectRow(int row) {
  ListView1->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // currentRow_ is set here too, because currentRowChanged does not fire when the index was
  // already current.
  currentRow_ = row + 1;
}

// Indices outside 0..2 give an empty string.
QString TForm_XT_SysLog::PanelText(int panel) const { return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString(); }

void TForm_XT_SysLog::UpdatePanels() {
  panels_[0]->setText(QStringLiteral("总记录：") + QString::number(model_->rowCount()));
  panels_[1]->setText(QStringLiteral("当前行：") + QString::number(currentRow_));
  panels_[2]->setText(QStringLiteral("已勾选：") + QString::number(model_->TickCount()));
}

void TForm_XT_SysLog::OnTickToggled(int row, bool ticked) {
  // The flag stops the SetTicked calls below from spreading again, should they raise TickToggled.
  if (applyingTicks_) return;
  applyingTicks_ = true;
  // Several rows selected: they all take the clicked row's new state.
  const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
  // With one row or none selected, only the clicked row changes.
  if (selected.size() > 1)
    for (const QModelIndex &i : selected)
      if (i.row() != row) model_->SetTicked(i.row(), ticked);
  applyingTicks_ = false;
  UpdatePanels();
}

bool TForm_XT_SysLog::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      const QModelIndex current = ListView1->currentIndex();
      if (current.isValid())
        model_->setData(model_->index(current.row(), 0),
                        model_->Ticked(current.row()) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
      // Space is consumed even when there is no current row, so the view never handles it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm_XT_SysLog::SortByColumn(int column) {
  // A new column starts ascending, and clicking the same column again flips the order; for
  // example, clicks on 2, 2, 3 give ascending, descending, ascending.
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  // The current line is remembered by logId and searched for after sorting; if no line matches, no
  // row is current.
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

void TForm_XT_SysLog::DeleteLines() {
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
    // Lines the database does not delete stay in the list.
    if (DeleteSysLogLine(line.logId)) {
      model_->RemoveRow(rows[i]);
    } else {
      // A line without a bill number is named by its time.
      const QString name = line.billCode.isEmpty() ? line.opDate : line.billCode;
      failures += name + QStringLiteral("：删除失败！\r\n");
    }
    ProgressStep();
  }
  // After deleting, the first remaining row becomes current.
  currentRow_ = 0;
  if (model_->rowCount() > 0) SelectRow(0);
  UpdatePanels();
  ProgressFinish();
  // Failures are listed after the progress window finishes, one line per failed entry.
  if (!failures.isEmpty()) TForm_AA_ShowBillInfo::Execute(this, failures);
}

void TForm_XT_SysLog::ExportList() { ExportViewToExcel(ListView1, ListView1->horizontalHeader()); }
