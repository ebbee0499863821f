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
#include "widgets/viewexport.h"
#include "sms/smsgateway.h"
#include "sms/smssettings.h"

TForm_SM_Send2::TForm_SM_Send2(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Send2"));
  setWindowTitle(QStringLiteral("批量发送短信(严禁使用本软件发送非法短信)"));
  setMinimumSize(835, 500);

  SpBtSend = new QPushButton(QStringLiteral("发送短信"));
  SpBtSend->setObjectName(QStringLiteral("SpBtSend"));
  SpBtExport = new QPushButton(QStringLiteral("导出"));
  SpBtExport->setObjectName(QStringLiteral("SpBtExport"));
  SpBtClose = new QPushButton(QStringLiteral("退出"));
  SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
  for (QPushButton *b : {SpBtSend, SpBtExport, SpBtClose}) b->setAutoDefault(false);
  auto *top = new QHBoxLayout;
  top->addWidget(SpBtSend);
  top->addWidget(SpBtExport);
  top->addWidget(SpBtClose);
  top->addStretch();

  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setToolTip(QStringLiteral("双击删除"));
  ListView1->setHeaderLabels({QStringLiteral("已发送次数"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                              QStringLiteral("联系电话"), QStringLiteral("地址"), QStringLiteral("短信内容")});
  const int widths[] = {80, 150, 90, 120, 150, 400};
  for (int i = 0; i < 6; ++i) ListView1->setColumnWidth(i, widths[i]);
  StatusBar1 = new QLabel;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  SendProgress = new QProgressBar;
  SendProgress->setObjectName(QStringLiteral("SendProgress"));
  SendProgress->setRange(0, 1);
  SendProgress->setValue(0);
  SendProgressText = new QLabel;
  SendProgressText->setObjectName(QStringLiteral("SendProgressText"));
  CancelSending = new QPushButton(QStringLiteral("取消发送"));
  CancelSending->setObjectName(QStringLiteral("CancelSending"));
  CancelSending->setAutoDefault(false);
  CancelSending->setEnabled(false);
  auto *progress = new QHBoxLayout;
  progress->addWidget(SendProgressText);
  progress->addWidget(SendProgress, 1);
  progress->addWidget(CancelSending);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(500);
  connect(progressTimer_, &QTimer::timeout, this, &TForm_SM_Send2::RefreshProgress);
  connect(CancelSending, &QPushButton::clicked, this, &TForm_SM_Send2::CancelClick);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ListView1, 1);
  layout->addLayout(progress);
  layout->addWidget(StatusBar1);

  connect(SpBtSend, &QPushButton::clicked, this, &TForm_SM_Send2::SendClick);
  connect(SpBtExport, &QPushButton::clicked, this, [this] { ExportViewToExcel(ListView1, ListView1->header()); });
  connect(SpBtClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
    rows_.removeAt(ListView1->indexOfTopLevelItem(item));
    delete item;
    StatusBar1->setText(QStringLiteral("总记录：%1").arg(rows_.size()));
  });
}

void TForm_SM_Send2::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TForm_SM_Send2::FormShow() {
  ListView1->clear();
  rows_.clear();
  if (!SaleIds.isEmpty()) {
    ProgressStart(SaleIds.size());
    rows_ = BuildBatchSmsRows(SaleIds);
    ProgressFinish();
  }
  for (const BatchSmsRow &r : rows_)
    new QTreeWidgetItem(ListView1, QStringList{QString::number(r.smsqty), r.companyName, r.linkman, r.phone, r.adr,
                                               r.content});
  StatusBar1->setText(QStringLiteral("总记录：%1").arg(rows_.size()));
  if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void TForm_SM_Send2::SendClick() {
  if (rows_.isEmpty()) return;
  if (SmsGatewayBase(SmsWebType).isEmpty()) {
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
  queued_ += ids;
  RefreshProgress();
  progressTimer_->start();
  ShowHint(QStringLiteral("加入发送队列成功！"));
}

void TForm_SM_Send2::RefreshProgress() {
  BatchProgress p;
  if (!ReadBatchProgress(queued_, &p)) return;  // the data file is busy: next tick
  SendProgress->setRange(0, qMax(1, p.total));
  SendProgress->setValue(p.sent + p.failed + p.removed);
  QString text = QStringLiteral("已发送：%1  失败：%2  剩余：%3").arg(p.sent).arg(p.failed).arg(p.remaining);
  if (p.removed > 0) text += QStringLiteral("  已删除：%1").arg(p.removed);
  SendProgressText->setText(text);
  CancelSending->setEnabled(p.remaining > 0);
  if (p.remaining == 0) progressTimer_->stop();
}

void TForm_SM_Send2::CancelClick() {
  if (!AskYesNo(QStringLiteral("是否确定取消尚未发送的短信？"))) return;
  if (CancelQueuedSms(queued_, QStringLiteral("已取消")) < 0) ShowHint(QStringLiteral("取消失败！"));
  RefreshProgress();
}
