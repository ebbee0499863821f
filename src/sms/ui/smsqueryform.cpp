/*
 * Lists the current operator's SMS records for today, this month or all time, optionally filtered
 * by a keyword. They appear in a checkable, sortable tree, with the current message's text below
 * and three status counts. Load fills the tree from LoadSmsRecords and remembers the keyword so
 * the refresh command repeats it. Check changes go through the itemChanged handler, Recolour and
 * UpdateStatus, which keep the cyan backgrounds and the checked count in step. Deletion and Excel
 * export are refused to non-administrators. Deletion takes the checked rows, or the selected
 * current row when none are checked, and lists the bill codes of any failures.
 */
#include "sms/ui/smsqueryform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandtable.h"
#include "core/session.h"
#include "data/messages.h"
#include "widgets/busyhint.h"
#include "widgets/failurelistdialog.h"
#include "widgets/viewexport.h"

namespace {
// Hidden per-row values kept on column 0, starting at Qt::UserRole so they never collide with Qt's
// own roles: the record id for deletion, the bill code for failure lines and the full message text
// for Memo1.
enum Role { SmsIdRole = Qt::UserRole, BillCodeRole, ContentRole };

// Numbers and dates sort as they read; text ignoring case.
class SmsItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Compares the text of the tree's current sort column, or column 0 when the item is not in a
  // tree. Case is ignored, so "abc" and "ABC" compare equal.
  bool operator<(const QTreeWidgetItem &other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
  }
};
}  // namespace

TForm_SM_Query1::TForm_SM_Query1(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_SM_Query1"));
  setWindowTitle(QStringLiteral("短信查询"));
  setMinimumSize(835, 500);

  ComboBox2 = new QComboBox;
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems({QStringLiteral("今日短信"), QStringLiteral("本月短信"), QStringLiteral("全部短信")});
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  SpeedButton3 = new QPushButton(QStringLiteral("查询"));
  SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
  SpBtDelete = new QPushButton(QStringLiteral("删除"));
  SpBtDelete->setObjectName(QStringLiteral("SpBtDelete"));
  SpBtClose = new QPushButton(QStringLiteral("退出"));
  SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(ComboBox2);
  top->addWidget(new QLabel(QStringLiteral("关键词：")));
  top->addWidget(Edit1, 1);
  top->addWidget(SpeedButton3);
  top->addWidget(SpBtDelete);
  top->addWidget(SpBtClose);

  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setToolTip(QStringLiteral("单击右键操作"));
  ListView1->setAlternatingRowColors(true);
  const QStringList captions{QStringLiteral("短信状态"), QStringLiteral("生成时间"), QStringLiteral("发送人"),
                             QStringLiteral("发送时间"), QStringLiteral("接收人"),   QStringLiteral("接收号码"),
                             QStringLiteral("单据编号"), QStringLiteral("失败原因")};
  ListView1->setHeaderLabels(captions);
  const int widths[] = {120, 145, 100, 145, 100, 120, 145, 200};
  // One width per caption, in column order; both hold eight entries.
  for (int i = 0; i < 8; ++i) ListView1->setColumnWidth(i, widths[i]);
  ListView1->setSortingEnabled(true);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

  auto *tabs = new QTabWidget;
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  tabs->addTab(Memo1, QStringLiteral("短信内容"));
  auto *split = new QSplitter(Qt::Vertical);
  split->addWidget(ListView1);
  split->addWidget(tabs);
  split->setStretchFactor(0, 3);

  auto *status = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    Panel[i] = new QLabel;
    Panel[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    Panel[i]->setFrameShape(QFrame::StyledPanel);
    status->addWidget(Panel[i]);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addLayout(status);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Refresh repeats the last loaded keyword with the range selected now, not the text currently in
  // Edit1.
  QAction *refresh = PopupMenu1->addAction(QStringLiteral("刷新"), this, [this] { Load(lastKeyword_); });
  refresh->setShortcut(Qt::Key_F5);
  // The action is also added to the form itself, so F5 works while focus is anywhere inside the
  // form, not only when the popup is open.
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh);
  PopupMenu1->addAction(QStringLiteral("全选"), this, [this] { SetAllChecks(1); });
  PopupMenu1->addAction(QStringLiteral("全清"), this, [this] { SetAllChecks(0); });
  PopupMenu1->addAction(QStringLiteral("反选"), this, [this] { SetAllChecks(2); });
  PopupMenu1->addAction(QStringLiteral("导出Excel"), this, [this] {
    if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
    ExportViewToExcel(ListView1, ListView1->header());
  });
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });

  connect(ComboBox2, &QComboBox::activated, this, &TForm_SM_Query1::ComboBox2Change);
  connect(SpeedButton3, &QPushButton::clicked, this, &TForm_SM_Query1::SpeedButton3Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm_SM_Query1::SpeedButton3Click);
  connect(SpBtDelete, &QPushButton::clicked, this, &TForm_SM_Query1::SpBtDeleteClick);
  // Inside an MDI sub-window, the frame is closed so the form goes with it; on its own, the form
  // closes itself.
  connect(SpBtClose, &QPushButton::clicked, this, [this] {
    if (QWidget *w = parentWidget(); w && w->inherits("QMdiSubWindow"))
      w->close();
    else
      close();
  });
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    // A null item, as when the tree is cleared, empties the content pane.
    Memo1->setPlainText(item ? item->data(0, ContentRole).toString() : QString());
    UpdateStatus();
  });
  connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column != 0) return;
    // A check on one of several selected rows applies to all of them.
    const Qt::CheckState state = item->checkState(0);
    if (item->isSelected()) {
      const QSignalBlocker block(ListView1);
      for (QTreeWidgetItem *other : ListView1->selectedItems()) other->setCheckState(0, state);
    }
    // Colours and counts are redone after every column-0 change, since each row's background
    // follows its check.
    Recolour();
    UpdateStatus();
  });
}

void TForm_SM_Query1::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Loads only on the first show, so showing the form again keeps the current list and checks.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TForm_SM_Query1::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through the close button, so the MDI-aware close logic applies.
    SpBtClose->click();
    return;
  }
  if (event->key() == Qt::Key_Space && ListView1->hasFocus()) {
    // Space toggles the current row's check, and the resulting itemChanged spreads the new state
    // to the rest of the selection. The key is consumed even when there is no current row.
    if (QTreeWidgetItem *item = ListView1->currentItem())
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  QWidget::keyPressEvent(event);
}

SmsRange TForm_SM_Query1::range() const {
  // Index 1 means this month and 2 means all records; 0 and an empty selection (-1) mean today.
  switch (ComboBox2->currentIndex()) {
    case 1: return SmsRange::Month;
    case 2: return SmsRange::All;
    default: return SmsRange::Today;
  }
}

void TForm_SM_Query1::FormShow() {
  ComboBox2->setCurrentIndex(0);
  Load(QString());
  Edit1->setFocus();
}

// A range change drops the keyword. Edit1 keeps its text, but the list loads unfiltered, and
// refresh then repeats the empty keyword.
void TForm_SM_Query1::ComboBox2Change() { Load(QString()); }

void TForm_SM_Query1::SpeedButton3Click() {
  Load(Edit1->text());
  Edit1->setFocus();
  Edit1->end(false);
}

void TForm_SM_Query1::Load(const QString &keyword) {
  // Stored before loading, so the refresh command repeats this search.
  lastKeyword_ = keyword;
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  // Records are limited to the session's operator, with the range counted from today's date.
  const QList<SmsRecord> records = LoadSmsRecords(CurrentSession().operatorName, range(), keyword, QDate::currentDate());
  // The blocker lasts to the end of the method, so neither the inserts nor setCurrentItem below
  // emit itemChanged or currentItemChanged. That is why Memo1 and the status are set explicitly
  // afterwards.
  const QSignalBlocker block(ListView1);
  // Sorting is switched off before filling, so rows appear in the order LoadSmsRecords returns
  // them.
  ListView1->setSortingEnabled(false);
  ListView1->clear();
  for (const SmsRecord &r : records) {
    auto *item = new SmsItem(ListView1, QStringList{r.status, r.createDate, r.opName, r.sendDate, r.linkman,
                                                    r.mobile, r.billCode, r.sendError});
    // Every row gets an unchecked box in column 0, plus its hidden values in the roles above.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, SmsIdRole, r.smsid);
    item->setData(0, BillCodeRole, r.billCode);
    item->setData(0, ContentRole, r.content);
  }
  HideBusyHint();
  Memo1->clear();
  // The first row becomes current while signals are blocked, so Memo1 stays empty until the
  // current row changes.
  if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
  Recolour();
  UpdateStatus();
}

// Counts only fully checked top-level rows; with no rows the result is 0.
int TForm_SM_Query1::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    n += ListView1->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
  return n;
}

void TForm_SM_Query1::UpdateStatus() {
  QTreeWidgetItem *current = ListView1->currentItem();
  // The current row is given as its 1-based display position, or 0 when there is none. For
  // example, the third visible row with two ticked rows reads 当前行：3 and 已勾选：2.
  Panel[0]->setText(QStringLiteral("总记录：%1").arg(ListView1->topLevelItemCount()));
  Panel[1]->setText(QStringLiteral("当前行：%1").arg(current ? ListView1->indexOfTopLevelItem(current) + 1 : 0));
  Panel[2]->setText(QStringLiteral("已勾选：%1").arg(CheckedCount()));
}

void TForm_SM_Query1::Recolour() {
  // setBackground emits itemChanged, so signals are blocked to keep the check handler from running
  // once per cell.
  const QSignalBlocker block(ListView1);
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = ListView1->topLevelItem(i);
    // Checked rows turn cyan across every column; an empty brush gives unchecked rows the default
    // background again.
    const QBrush brush = item->checkState(0) == Qt::Checked ? QBrush(Qt::cyan) : QBrush();
    for (int c = 0; c < ListView1->columnCount(); ++c) item->setBackground(c, brush);
  }
}

void TForm_SM_Query1::SetAllChecks(int mode) {
  {
    // Blocked so each row's change does not re-enter the itemChanged handler and spread to the
    // selection. The block ends before Recolour, which sets up its own.
    const QSignalBlocker block(ListView1);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
      QTreeWidgetItem *item = ListView1->topLevelItem(i);
      // Mode 2 flips each row, mode 1 checks all rows, and 0 or any other value clears all rows.
      const bool checked = mode == 2 ? item->checkState(0) != Qt::Checked : mode == 1;
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  Recolour();
  UpdateStatus();
}

void TForm_SM_Query1::SpBtDeleteClick() {
  // Non-administrators get the refusal hint, and nothing is deleted.
  if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
  QList<QTreeWidgetItem *> rows;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked) rows << ListView1->topLevelItem(i);
  // With no checked rows, the current row is used only if it is also selected; otherwise the
  // method returns without asking.
  if (rows.isEmpty()) {
    QTreeWidgetItem *current = ListView1->currentItem();
    if (!current || !current->isSelected()) return;
    rows << current;
  }
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  QString errors;
  // Rows are processed last to first. A row leaves the tree only when its record was deleted; a
  // failed row stays, and its bill code is added to errors. For example, three rows with one
  // failure leave one row and one line in the failure list.
  for (int i = rows.size() - 1; i >= 0; --i) {
    QTreeWidgetItem *item = rows[i];
    if (DeleteSmsRecord(item->data(0, SmsIdRole).toLongLong()))
      delete item;
    else
      errors += item->data(0, BillCodeRole).toString() + QStringLiteral("：删除失败！\r\n");
  }
  // The content pane follows whichever row is current after the deletions, or empties when none is
  // left.
  Memo1->setPlainText(ListView1->currentItem() ? ListView1->currentItem()->data(0, ContentRole).toString() : QString());
  Recolour();
  UpdateStatus();
  // Failures are listed only after the tree and status are up to date.
  if (!errors.isEmpty()) FailureListDialog::Execute(this, errors);
}
