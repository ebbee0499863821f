/*
 * Shows the operator log of one receipt as a flat, read-only list with three columns (operator,
 * time, event), sortable headers and an export button. The caller sets the bill id and log flag
 * before the dialog is shown. The first show event runs FormShow, which fills the list from
 * LoadReceiptLog and makes the first row current. Execute combines the two setters and a blocking
 * exec() in one call.
 */
#include "reports/ui/operatorlogdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reports/receiptlog.h"
#include "widgets/viewexport.h"

OperatorLogDialog::OperatorLogDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_AA_OperatorLog"));
  setWindowTitle(QStringLiteral("操作日志"));
  setMinimumSize(430, 500);

  logList_ = new QTreeWidget;
  logList_->setObjectName(QStringLiteral("ListView1"));
  // Only top-level items are ever added, so no expand decoration is drawn.
  logList_->setRootIsDecorated(false);
  logList_->setUniformRowHeights(true);
  logList_->setAllColumnsShowFocus(true);
  logList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  logList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  logList_->setHeaderLabels({QStringLiteral("操作员"), QStringLiteral("操作时间"), QStringLiteral("操作事件")});
  logList_->setColumnWidth(0, 110);
  logList_->setColumnWidth(1, 135);
  logList_->setColumnWidth(2, 155);
  logList_->header()->setSectionsClickable(true);
  logList_->setStyleSheet(
      QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                     "border-bottom: 1px solid #d0d0d0; }"));

  exportButton_ = new QPushButton(QStringLiteral("导出"));
  exportButton_->setObjectName(QStringLiteral("SpBtAdd"));
  closeButton_ = new QPushButton(QStringLiteral("退出"));
  closeButton_->setObjectName(QStringLiteral("SpBtClose"));
  connect(exportButton_, &QPushButton::clicked, this, [this] { ExportViewToExcel(logList_, logList_->header()); });
  // Closing rejects the dialog; Execute does not read the exec() result.
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(logList_->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportButton_);
  buttons->addWidget(closeButton_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(logList_);
  layout->addLayout(buttons);
  resize(460, 520);
}

void OperatorLogDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The shown_ guard loads the rows once per dialog, so showing it again after it was hidden keeps
  // the rows and their order.
  if (!shown_) FormShow();
}

void OperatorLogDialog::FormShow() {
  shown_ = true;
  // Clearing first stops a second direct call from appending every row twice.
  logList_->clear();
  QList<QTreeWidgetItem *> items;
  for (const ReceiptLogRow &r : LoadReceiptLog(billId_, logFlag_)) {
    auto *item = new QTreeWidgetItem({r.opName, r.opDate, r.opContent});
    // The log id is stored on the first column under Qt::UserRole and is not displayed.
    item->setData(0, Qt::UserRole, r.logId);
    items.append(item);
  }
  logList_->addTopLevelItems(items);
  // An empty log leaves the list with no current item.
  if (!items.isEmpty()) logList_->setCurrentItem(items.first());
}

void OperatorLogDialog::SortByColumn(int column) {
  // All columns are text; every click turns the direction.
  ascending_ = !ascending_;
  logList_->sortItems(column, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void OperatorLogDialog::Execute(QWidget *parent, qint64 billId, int logFlag) {
  // The dialog lives on the stack and is destroyed when exec() returns. The setters run before
  // exec(), so the show event loads the right receipt.
  OperatorLogDialog form(parent);
  form.SetBillId(billId);
  form.SetLogFlag(logFlag);
  form.exec();
}
