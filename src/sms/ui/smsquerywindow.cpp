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
enum Role { SmsIdRole = Qt::UserRole, BillCodeRole, ContentRole };

// Numbers and dates sort as they read; text ignoring case.
class SmsItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem &other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
  }
};
}  // namespace

SmsQueryWindow::SmsQueryWindow(QWidget *parent) : QWidget(parent) {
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
  for (int i = 0; i < 8; ++i) messageList_->setColumnWidth(i, widths[i]);
  messageList_->setSortingEnabled(true);
  messageList_->setContextMenuPolicy(Qt::CustomContextMenu);

  auto *tabs = new QTabWidget;
  contentView_ = new QPlainTextEdit;
  contentView_->setObjectName(QStringLiteral("Memo1"));
  contentView_->setReadOnly(true);
  tabs->addTab(contentView_, QStringLiteral("短信内容"));
  auto *split = new QSplitter(Qt::Vertical);
  split->addWidget(messageList_);
  split->addWidget(tabs);
  split->setStretchFactor(0, 3);

  auto *status = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new QLabel;
    statusPanels_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
    status->addWidget(statusPanels_[i]);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addLayout(status);

  listMenu_ = new QMenu(this);
  listMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  QAction *refresh = listMenu_->addAction(QStringLiteral("刷新"), this, [this] { Load(lastKeyword_); });
  refresh->setShortcut(Qt::Key_F5);
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh);
  listMenu_->addAction(QStringLiteral("全选"), this, [this] { SetAllChecks(1); });
  listMenu_->addAction(QStringLiteral("全清"), this, [this] { SetAllChecks(0); });
  listMenu_->addAction(QStringLiteral("反选"), this, [this] { SetAllChecks(2); });
  listMenu_->addAction(QStringLiteral("导出Excel"), this, [this] {
    if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
    ExportViewToExcel(messageList_, messageList_->header());
  });
  connect(messageList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { listMenu_->popup(messageList_->viewport()->mapToGlobal(pos)); });

  connect(rangeBox_, &QComboBox::activated, this, &SmsQueryWindow::RangeChanged);
  connect(searchButton_, &QPushButton::clicked, this, &SmsQueryWindow::Search);
  connect(keywordEdit_, &QLineEdit::returnPressed, this, &SmsQueryWindow::Search);
  connect(deleteButton_, &QPushButton::clicked, this, &SmsQueryWindow::DeleteChecked);
  connect(closeButton_, &QPushButton::clicked, this, [this] {
    if (QWidget *w = parentWidget(); w && w->inherits("QMdiSubWindow"))
      w->close();
    else
      close();
  });
  connect(messageList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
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
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void SmsQueryWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    closeButton_->click();
    return;
  }
  if (event->key() == Qt::Key_Space && messageList_->hasFocus()) {
    if (QTreeWidgetItem *item = messageList_->currentItem())
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  QWidget::keyPressEvent(event);
}

SmsRange SmsQueryWindow::range() const {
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

void SmsQueryWindow::RangeChanged() { Load(QString()); }

void SmsQueryWindow::Search() {
  Load(keywordEdit_->text());
  keywordEdit_->setFocus();
  keywordEdit_->end(false);
}

void SmsQueryWindow::Load(const QString &keyword) {
  lastKeyword_ = keyword;
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  const QList<SmsRecord> records =
      LoadSmsRecords(CurrentSession().operatorName, range(), keyword, QDate::currentDate());
  const QSignalBlocker block(messageList_);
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
  if (messageList_->topLevelItemCount() > 0) messageList_->setCurrentItem(messageList_->topLevelItem(0));
  Recolour();
  UpdateStatus();
}

int SmsQueryWindow::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < messageList_->topLevelItemCount(); ++i)
    n += messageList_->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
  return n;
}

void SmsQueryWindow::UpdateStatus() {
  QTreeWidgetItem *current = messageList_->currentItem();
  statusPanels_[0]->setText(QStringLiteral("总记录：%1").arg(messageList_->topLevelItemCount()));
  statusPanels_[1]->setText(
      QStringLiteral("当前行：%1").arg(current ? messageList_->indexOfTopLevelItem(current) + 1 : 0));
  statusPanels_[2]->setText(QStringLiteral("已勾选：%1").arg(CheckedCount()));
}

void SmsQueryWindow::Recolour() {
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
      const bool checked = mode == 2 ? item->checkState(0) != Qt::Checked : mode == 1;
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  Recolour();
  UpdateStatus();
}

void SmsQueryWindow::DeleteChecked() {
  if (!IsAdministrator()) return ShowHint(AdminRefusalText(AdminRule::Staff));
  QList<QTreeWidgetItem *> rows;
  for (int i = 0; i < messageList_->topLevelItemCount(); ++i)
    if (messageList_->topLevelItem(i)->checkState(0) == Qt::Checked) rows << messageList_->topLevelItem(i);
  if (rows.isEmpty()) {
    QTreeWidgetItem *current = messageList_->currentItem();
    if (!current || !current->isSelected()) return;
    rows << current;
  }
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  QString errors;
  for (int i = rows.size() - 1; i >= 0; --i) {
    QTreeWidgetItem *item = rows[i];
    if (DeleteSmsRecord(item->data(0, SmsIdRole).toLongLong()))
      delete item;
    else
      errors += item->data(0, BillCodeRole).toString() + QStringLiteral("：删除失败！\r\n");
  }
  contentView_->setPlainText(messageList_->currentItem() ? messageList_->currentItem()->data(0, ContentRole).toString()
                                                         : QString());
  Recolour();
  UpdateStatus();
  if (!errors.isEmpty()) FailureListDialog::Execute(this, errors);
}
