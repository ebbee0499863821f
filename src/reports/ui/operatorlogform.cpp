/*
 * A modal dialog that lists the operator log of one receipt in a flat, read-only three-column tree
 * (operator, time, event) with export and header sorting. Bill id and log flag must be set before
 * the first show, because the first show event calls FormShow. FormShow loads the rows through
 * LoadReceiptLog and selects the first one. Execute sets both values and runs the dialog modally.
 */
#include "reports/ui/operatorlogform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reports/receiptlog.h"
#include "widgets/viewexport.h"

TForm_AA_OperatorLog::TForm_AA_OperatorLog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_AA_OperatorLog"));
  setWindowTitle(QStringLiteral("操作日志"));
  setMinimumSize(430, 500);

  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // Rows are all top level, so no branch decoration is shown.
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setHeaderLabels({QStringLiteral("操作员"), QStringLiteral("操作时间"), QStringLiteral("操作事件")});
  ListView1->setColumnWidth(0, 110);
  ListView1->setColumnWidth(1, 135);
  ListView1->setColumnWidth(2, 155);
  ListView1->header()->setSectionsClickable(true);
  ListView1->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                          "border-bottom: 1px solid #d0d0d0; }"));

  SpBtAdd = new QPushButton(QStringLiteral("导出"));
  SpBtAdd->setObjectName(QStringLiteral("SpBtAdd"));
  SpBtClose = new QPushButton(QStringLiteral("退出"));
  SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
  connect(SpBtAdd, &QPushButton::clicked, this, [this] { ExportViewToExcel(ListView1, ListView1->header()); });
  // The exit button rejects the dialog; Execute ignores the exec() result.
  connect(SpBtClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpBtAdd);
  buttons->addWidget(SpBtClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListView1);
  layout->addLayout(buttons);
  resize(460, 520);
}

void TForm_AA_OperatorLog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // shown_ limits loading to the first show, so hiding and reshowing keeps the rows and their
  // sort.
  if (!shown_) FormShow();
}

void TForm_AA_OperatorLog::FormShow() {
  shown_ = true;
  // Clearing first means a repeated direct call replaces the rows instead of adding them again.
  ListView1->clear();
  QList<QTreeWidgetItem *> items;
  for (const ReceiptLogRow &r : LoadReceiptLog(billId_, logFlag_)) {
    auto *item = new QTreeWidgetItem({r.opName, r.opDate, r.opContent});
    // The first column carries the row's log id under Qt::UserRole, out of sight.
    item->setData(0, Qt::UserRole, r.logId);
    items.append(item);
  }
  ListView1->addTopLevelItems(items);
  // With no log rows, no item is made current.
  if (!items.isEmpty()) ListView1->setCurrentItem(items.first());
}

void TForm_AA_OperatorLog::SortByColumn(int column) {
  // All columns are text; every click turns the direction.
  ascending_ = !ascending_;
  ListView1->sortItems(column, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TForm_AA_OperatorLog::Execute(QWidget *parent, qint64 billId, int logFlag) {
  // A stack-based dialog, destroyed once exec() returns. Both setters run before exec() so that
  // the show event reads them.
  TForm_AA_OperatorLog form(parent);
  form.SetBillId(billId);
  form.SetLogFlag(logFlag);
  form.exec();
}
