/*
 * Lists one message per receipt, queues them all for the SMS worker and follows their progress. On
 * first show it builds rows from SaleIds; rows_ and the tree's items stay index-aligned, and a
 * double-click removes a row from both. Sending queues every row in one transaction and adds the
 * new keys to queued_. A 500 ms timer then reads those keys' progress until none remain, and
 * cancelling gives up the rows still queued.
 */
#include "sms/ui/smsbatchdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/messages.h"
#include "data/progresshook.h"
#include "sms/smsgateway.h"
#include "sms/smssettings.h"
#include "widgets/viewexport.h"

SmsBatchDialog::SmsBatchDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Send2"));
  setWindowTitle(QStringLiteral("批量发送短信(严禁使用本软件发送非法短信)"));
  setMinimumSize(835, 500);

  sendButton_ = new QPushButton(QStringLiteral("发送短信"));
  sendButton_->setObjectName(QStringLiteral("SpBtSend"));
  exportButton_ = new QPushButton(QStringLiteral("导出"));
  exportButton_->setObjectName(QStringLiteral("SpBtExport"));
  closeButton_ = new QPushButton(QStringLiteral("退出"));
  closeButton_->setObjectName(QStringLiteral("SpBtClose"));
  // Keeps a focused button from becoming the default one, so Enter does not trigger it.
  for (QPushButton *b : {sendButton_, exportButton_, closeButton_}) b->setAutoDefault(false);
  auto *top = new QHBoxLayout;
  top->addWidget(sendButton_);
  top->addWidget(exportButton_);
  top->addWidget(closeButton_);
  top->addStretch();

  messageList_ = new QTreeWidget;
  messageList_->setObjectName(QStringLiteral("ListView1"));
  messageList_->setRootIsDecorated(false);
  messageList_->setToolTip(QStringLiteral("双击删除"));
  messageList_->setHeaderLabels({QStringLiteral("已发送次数"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                                 QStringLiteral("联系电话"), QStringLiteral("地址"), QStringLiteral("短信内容")});
  const int widths[] = {80, 150, 90, 120, 150, 400};
  for (int i = 0; i < 6; ++i) messageList_->setColumnWidth(i, widths[i]);
  statusLabel_ = new QLabel;
  statusLabel_->setObjectName(QStringLiteral("StatusBar1"));
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName(QStringLiteral("SendProgress"));
  // An empty bar until something is queued.
  progressBar_->setRange(0, 1);
  progressBar_->setValue(0);
  progressLabel_ = new QLabel;
  progressLabel_->setObjectName(QStringLiteral("SendProgressText"));
  cancelButton_ = new QPushButton(QStringLiteral("取消发送"));
  cancelButton_->setObjectName(QStringLiteral("CancelSending"));
  cancelButton_->setAutoDefault(false);
  // Only RefreshProgress enables it, while queued rows remain.
  cancelButton_->setEnabled(false);
  auto *progress = new QHBoxLayout;
  progress->addWidget(progressLabel_);
  progress->addWidget(progressBar_, 1);
  progress->addWidget(cancelButton_);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(500);
  connect(progressTimer_, &QTimer::timeout, this, &SmsBatchDialog::RefreshProgress);
  connect(cancelButton_, &QPushButton::clicked, this, &SmsBatchDialog::CancelRemaining);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(messageList_, 1);
  layout->addLayout(progress);
  layout->addWidget(statusLabel_);

  connect(sendButton_, &QPushButton::clicked, this, &SmsBatchDialog::QueueAll);
  connect(exportButton_, &QPushButton::clicked, this,
          [this] { ExportViewToExcel(messageList_, messageList_->header()); });
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  // rows_ and the items share indexes because both are filled in the same order. The index is read
  // before the item is deleted. queued_ is untouched, so deleting a row already queued does not
  // stop its message.
  connect(messageList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
    rows_.removeAt(messageList_->indexOfTopLevelItem(item));
    delete item;
    statusLabel_->setText(QStringLiteral("总记录：%1").arg(rows_.size()));
  });
}

void SmsBatchDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // FormShow runs only on the first show; later shows keep the list and any deletions.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void SmsBatchDialog::FormShow() {
  messageList_->clear();
  rows_.clear();
  // Without sale ids the list stays empty and nothing is read.
  if (!SaleIds.isEmpty()) {
    ProgressStart(SaleIds.size());
    rows_ = BuildBatchSmsRows(SaleIds);
    ProgressFinish();
  }
  for (const BatchSmsRow &r : rows_)
    new QTreeWidgetItem(messageList_,
                        QStringList{QString::number(r.smsqty), r.companyName, r.linkman, r.phone, r.adr, r.content});
  statusLabel_->setText(QStringLiteral("总记录：%1").arg(rows_.size()));
  if (messageList_->topLevelItemCount() > 0) messageList_->setCurrentItem(messageList_->topLevelItem(0));
}

void SmsBatchDialog::QueueAll() {
  // The address check comes before the question, so nothing is asked when sending cannot start.
  if (rows_.isEmpty()) return;
  if (SmsGatewayBase(CurrentSmsSettings().webType).isEmpty()) {
    ShowHint(kNoGatewayAddressHint);
    return;
  }
  if (!AskYesNo(QStringLiteral("是否确定全部加入短信发送队列？"))) return;
  ProgressStart(rows_.size());
  QList<qint64> ids;
  const bool ok = QueueBatchSms(rows_, &ids);
  ProgressFinish();
  if (!ok) {
    ShowHint(QStringLiteral("发送失败！"));
    return;
  }
  // Keys accumulate: queuing the same 10 rows twice gives 20 keys, and progress counts both sends.
  queued_ += ids;
  RefreshProgress();
  progressTimer_->start();
  ShowHint(QStringLiteral("加入发送队列成功！"));
}

void SmsBatchDialog::RefreshProgress() {
  BatchProgress p;
  if (!ReadBatchProgress(queued_, &p)) return;  // the data file is busy: next tick
  // qMax keeps the range non-empty when total is 0. With total 10, sent 6, failed 1, removed 1 and
  // remaining 2, the bar shows 8 of 10, cancel stays enabled and the timer goes on.
  progressBar_->setRange(0, qMax(1, p.total));
  progressBar_->setValue(p.sent + p.failed + p.removed);
  QString text = QStringLiteral("已发送：%1  失败：%2  剩余：%3").arg(p.sent).arg(p.failed).arg(p.remaining);
  if (p.removed > 0) text += QStringLiteral("  已删除：%1").arg(p.removed);
  progressLabel_->setText(text);
  cancelButton_->setEnabled(p.remaining > 0);
  // Stops polling once nothing remains; a later QueueAll restarts it.
  if (p.remaining == 0) progressTimer_->stop();
}

void SmsBatchDialog::CancelRemaining() {
  if (!AskYesNo(QStringLiteral("是否确定取消尚未发送的短信？"))) return;
  // -1 means a database error. The refresh runs anyway to show the rows given up; a row already
  // under way still finishes.
  if (CancelQueuedSms(queued_, QStringLiteral("已取消")) < 0) ShowHint(QStringLiteral("取消失败！"));
  RefreshProgress();
}
