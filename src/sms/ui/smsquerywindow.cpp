/*
 * Shows the current operator's SMS records by range and keyword in a checkable tree on a
 * ListWindow, with the current message's text underneath and a three-cell status bar. The first
 * show runs FormShow, which loads today's records. Load fills the tree from LoadSmsRecords and
 * keeps the keyword for the refresh command. Check changes from clicks, Space or the tick commands
 * all end in Recolour and UpdateStatus, which keep the cyan backgrounds and the counts passed to
 * ShowCounts current. Deletion and Excel export refuse non-administrators.
 */
#include "sms/ui/smsquerywindow.h"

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
#include <QStatusBar>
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
// Hidden per-row values on column 0, starting at Qt::UserRole: the record id for DeleteChecked,
// the bill code for failure lines and the full text for contentView_.
enum Role { SmsIdRole = Qt::UserRole, BillCodeRole, ContentRole };

// Numbers and dates sort as they read; text ignoring case.
class SmsItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Orders rows by the text in the tree's sort column, or column 0 if the item has no tree,
  // ignoring case.
  bool operator<(const QTreeWidgetItem &other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
  }
};
}  // namespace

SmsQueryWindow::SmsQueryWindow(QWidget *parent) : ListWindow(parent) {
  setObjectName(QStringLiteral("Form_SM_Query1"));
  setWindowTitle(QStringLiteral("短信查询"));
  setMinimumSize(835, 500);

  rangeBox_ = new QComboBox;
  rangeBox_->setObjectName(QStringLiteral("ComboBox2"));
  rangeBox_->addItems({QStringLiteral("今日短信"), QStringLiteral("本月短信"), QStringLiteral("全部短信")});
  keywordEdit_ = new QLineEdit;
  keywordEdit_->setObjectName(QStringLiteral("Edit1"));
  searchButton_ = new QPushButton(QStringLiteral("查询"));
  searchButton_->setObjectName(QStringLiteral("SpeedButton3"));
  deleteButton_ = new QPushButton(QStringLiteral("删除"));
  deleteButton_->setObjectName(QStringLiteral("SpBtDelete"));
  closeButton_ = new QPushButton(QStringLiteral("退出"));
  closeButton_->setObjectName(QStringLiteral("SpBtClose"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(rangeBox_);
  top->addWidget(new QLabel(QStringLiteral("关键词：")));
  top->addWidget(keywordEdit_, 1);
  top->addWidget(searchButton_);
  top->addWidget(deleteButton_);
  top->addWidget(closeButton_);

  messageList_ = new QTreeWidget;
  messageList_->setObjectName(QStringLiteral("ListView1"));
  messageList_->setRootIsDecorated(false);
  messageList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  messageList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  messageList_->setToolTip(QStringLiteral("单击右键操作"));
  messageList_->setAlternatingRowColors(true);
  const QStringList captions{QStringLiteral("短信状态"), QStringLiteral("生成时间"), QStringLiteral("发送人"),
                             QStringLiteral("发送时间"), QStringLiteral("接收人"),   QStringLiteral("接收号码"),
                             QStringLiteral("单据编号"), QStringLiteral("失败原因")};
  messageList_->setHeaderLabels(captions);
  const int widths[] = {120, 145, 100, 145, 100, 120, 145, 200};
  // Eight widths for the eight captions, in column order.
  for (int i = 0; i < 8; ++i) messageList_->setColumnWidth(i, widths[i]);
  messageList_->setSortingEnabled(true);

  auto *tabs = new QTabWidget;
  contentView_ = new QPlainTextEdit;
  contentView_->setObjectName(QStringLiteral("Memo1"));
  contentView_->setReadOnly(true);
  tabs->addTab(contentView_, QStringLiteral("短信内容"));
  auto *split = new QSplitter(Qt::Vertical);
  split->addWidget(messageList_);
  split->addWidget(tabs);
  split->setStretchFactor(0, 3);

  // Three named status cells, filled by UpdateStatus through ShowCounts.
  QStatusBar *statusBar = NewStatusBar(
      {QStringLiteral("StatusBar1_0"), QStringLiteral("StatusBar1_1"), QStringLiteral("StatusBar1_2")}, 150, false);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(statusBar);

  QMenu *menu = NewListMenu(QStringLiteral("PopupMenu1"), messageList_);
  // Refresh reloads with lastKeyword_ and the range selected now, not the text currently in
  // keywordEdit_.
  AddRefreshCommand(menu, QString(), [this] { Load(lastKeyword_); });
  // The three tick commands call SetAllChecks with modes 1, 0 and 2, in that order.
  AddTickCommands(
      menu, [this] { SetAllChecks(1); }, [this] { SetAllChecks(0); }, [this] { SetAllChecks(2); });
  // Only an administrator takes the messages away as a file.
  AddCommand(menu, QString(), QStringLiteral("导出Excel"), [this] {
    if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
    ExportViewToExcel(messageList_, messageList_->header());
  });

  connect(rangeBox_, &QComboBox::activated, this, &SmsQueryWindow::RangeChanged);
  connect(searchButton_, &QPushButton::clicked, this, &SmsQueryWindow::Search);
  connect(keywordEdit_, &QLineEdit::returnPressed, this, &SmsQueryWindow::Search);
  connect(deleteButton_, &QPushButton::clicked, this, &SmsQueryWindow::DeleteChecked);
  // The main window closes the MDI window of a list window that closes.
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  connect(messageList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    // A null item, as when the tree is cleared, empties the pane.
    contentView_->setPlainText(item ? item->data(0, ContentRole).toString() : QString());
    UpdateStatus();
  });
  connect(messageList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column != 0) return;
    // A check on one of several selected rows applies to all of them.
    const Qt::CheckState state = item->checkState(0);
    if (item->isSelected()) {
      const QSignalBlocker block(messageList_);
      for (QTreeWidgetItem *other : messageList_->selectedItems()) other->setCheckState(0, state);
    }
    Recolour();
    UpdateStatus();
  });
}

void SmsQueryWindow::showEvent(QShowEvent *event) {
  ListWindow::showEvent(event);
  // Loads only once; later shows keep the list, checks and keyword.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void SmsQueryWindow::keyPressEvent(QKeyEvent *event) {
  // Space toggles the current row, and itemChanged then applies the new state to the whole
  // selection. The key is consumed even without a current row. Other keys, Escape included, go to
  // ListWindow.
  if (event->key() == Qt::Key_Space && messageList_->hasFocus()) {
    if (QTreeWidgetItem *item = messageList_->currentItem())
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  ListWindow::keyPressEvent(event);
}

SmsRange SmsQueryWindow::range() const {
  // 1 means this month and 2 means all records; 0 or no selection (-1) fall back to today.
  switch (rangeBox_->currentIndex()) {
    case 1:
      return SmsRange::Month;
    case 2:
      return SmsRange::All;
    default:
      return SmsRange::Today;
  }
}

void SmsQueryWindow::FormShow() {
  rangeBox_->setCurrentIndex(0);
  Load(QString());
  keywordEdit_->setFocus();
}

// Reloads without a keyword, though keywordEdit_ keeps its text.
void SmsQueryWindow::RangeChanged() { Load(QString()); }

void SmsQueryWindow::Search() {
  Load(keywordEdit_->text());
  keywordEdit_->setFocus();
  // Moves the caret to the end with nothing selected, ready for the next search.
  keywordEdit_->end(false);
}

void SmsQueryWindow::Load(const QString &keyword) {
  // Saved first so refresh can repeat this search.
  lastKeyword_ = keyword;
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  const QList<SmsRecord> records =
      LoadSmsRecords(CurrentSession().operatorName, range(), keyword, QDate::currentDate());
  // Blocked until the method returns, so filling and setCurrentItem send no itemChanged or
  // currentItemChanged. That is why the pane is cleared and UpdateStatus is called explicitly
  // below.
  const QSignalBlocker block(messageList_);
  // Rows keep the order LoadSmsRecords returns them in, since sorting is turned off before the
  // inserts.
  messageList_->setSortingEnabled(false);
  messageList_->clear();
  for (const SmsRecord &r : records) {
    auto *item = new SmsItem(messageList_, QStringList{r.status, r.createDate, r.opName, r.sendDate, r.linkman,
                                                       r.mobile, r.billCode, r.sendError});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, SmsIdRole, r.smsid);
    item->setData(0, BillCodeRole, r.billCode);
    item->setData(0, ContentRole, r.content);
  }
  HideBusyHint();
  contentView_->clear();
  // The first row is made current silently, so contentView_ stays empty until the current row
  // changes.
  if (messageList_->topLevelItemCount() > 0) messageList_->setCurrentItem(messageList_->topLevelItem(0));
  Recolour();
  UpdateStatus();
}

// Only fully checked top-level rows count.
int SmsQueryWindow::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < messageList_->topLevelItemCount(); ++i)
    n += messageList_->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
  return n;
}

void SmsQueryWindow::UpdateStatus() {
  QTreeWidgetItem *current = messageList_->currentItem();
  // The current row is passed as its 1-based display position, or 0 with no current row. For
  // example, five rows with the second current and none ticked gives 5, 2, 0.
  ShowCounts(messageList_->topLevelItemCount(), current ? messageList_->indexOfTopLevelItem(current) + 1 : 0,
             CheckedCount());
}

void SmsQueryWindow::Recolour() {
  // setBackground fires itemChanged; blocking stops the check handler from reacting to colouring.
  const QSignalBlocker block(messageList_);
  for (int i = 0; i < messageList_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = messageList_->topLevelItem(i);
    const QBrush brush = item->checkState(0) == Qt::Checked ? QBrush(Qt::cyan) : QBrush();
    for (int c = 0; c < messageList_->columnCount(); ++c) item->setBackground(c, brush);
  }
}

void SmsQueryWindow::SetAllChecks(int mode) {
  {
    const QSignalBlocker block(messageList_);
    for (int i = 0; i < messageList_->topLevelItemCount(); ++i) {
      QTreeWidgetItem *item = messageList_->topLevelItem(i);
      // Mode 2 flips each row, mode 1 checks all rows, and any other mode clears them. Rows are
      // set with signals blocked so the selection handler does not fire.
      const bool checked = mode == 2 ? item->checkState(0) != Qt::Checked : mode == 1;
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  Recolour();
  UpdateStatus();
}

void SmsQueryWindow::DeleteChecked() {
  // Refused outright for non-administrators.
  if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
  QList<QTreeWidgetItem *> rows;
  for (int i = 0; i < messageList_->topLevelItemCount(); ++i)
    if (messageList_->topLevelItem(i)->checkState(0) == Qt::Checked) rows << messageList_->topLevelItem(i);
  // With nothing checked, only a current row that is also selected is deleted; otherwise the
  // method returns before asking.
  if (rows.isEmpty()) {
    QTreeWidgetItem *current = messageList_->currentItem();
    if (!current || !current->isSelected()) return;
    rows << current;
  }
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  QString errors;
  // Each success removes its row from the tree. Each failure keeps its row and adds a line with
  // its bill code; for example, two of three deleted gives one failure line.
  for (int i = rows.size() - 1; i >= 0; --i) {
    QTreeWidgetItem *item = rows[i];
    if (DeleteSmsRecord(item->data(0, SmsIdRole).toLongLong()))
      delete item;
    else
      errors += item->data(0, BillCodeRole).toString() + QStringLiteral("：删除失败！\r\n");
  }
  // The pane follows the row current after the deletions, or empties when none remains.
  contentView_->setPlainText(messageList_->currentItem() ? messageList_->currentItem()->data(0, ContentRole).toString()
                                                         : QString());
  Recolour();
  UpdateStatus();
  // Any failures are shown together in one list after the view is updated.
  if (!errors.isEmpty()) FailureListDialog::Execute(this, errors);
}
