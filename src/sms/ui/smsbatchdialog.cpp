#include "sms/ui/smsbatchdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/messages.h"
#include "data/progresshook.h"
#include "widgets/viewexport.h"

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

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ListView1, 1);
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
  if (!AskYesNo(QStringLiteral("是否确定全部加入短信发送队列？"))) return;
  if (QueueBatchSms(rows_))
    ShowHint(QStringLiteral("加入发送队列成功！"));
  else
    ShowHint(QStringLiteral("发送失败！"));
}
