/*
 * Builds the customer picker: a keyword bar above a splitter that holds the category tree and a
 * tickable customer list. Clicking a category, searching or refreshing first sets ListCondition
 * and then calls LoadList, which rereads the rows. The first show loads every row. 确定 sets Chosen
 * only when the list has rows, and PickCustomers then returns the ticked rows through TickedRows,
 * which can be empty.
 */
#include "masterdata/ui/customerpickerdialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/ui/categorytreeview.h"
#include "masterdata/ui/masterlistview.h"
#include "widgets/busyhint.h"
#include "widgets/listcommands.h"

namespace {
QPushButton *Button(const QString &name, const QString &text) {
  auto *b = new QPushButton(text);
  b->setObjectName(name);
  // With autoDefault off, Enter in the keyword edit only runs the search and does not also press
  // 确定.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CustomerPickerDialog::CustomerPickerDialog(QWidget *parent) : QDialog(parent) {
  const MasterKind &kind = CustomerKind();
  setObjectName(QStringLiteral("TForm_AA_Company_Select1"));
  setWindowTitle(QStringLiteral("选择客户"));
  setMinimumSize(835, 500);
  QPushButton *okButton = Button(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
  QPushButton *exitButton = Button(QStringLiteral("ToolButton2"), QStringLiteral("退出"));
  auto *label4 = new QLabel(QStringLiteral("关键词："));
  label4->setObjectName(QStringLiteral("Label4"));
  keywordEdit_ = new QLineEdit;
  keywordEdit_->setObjectName(QStringLiteral("Edit3"));
  QPushButton *searchButton = Button(QStringLiteral("SpeedButton1"), QStringLiteral("查询"));
  auto *bar = new QHBoxLayout;
  bar->addWidget(okButton);
  bar->addWidget(exitButton);
  bar->addSpacing(20);
  bar->addWidget(label4);
  bar->addWidget(keywordEdit_, 1);
  bar->addWidget(searchButton);
  bar->addStretch(1);

  categoryTree_ = new QTreeWidget;
  categoryTree_->setObjectName(QStringLiteral("TreeView1"));
  categoryTree_->setHeaderHidden(true);
  QList<bool> numbers;
  // Marks each column as numeric or not, in column order, for the list view.
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  listView_ = new MasterListView(kind.headers, kind.widths, numbers);
  listView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  listView_->addAction(NewRefreshCommand(this, this, QStringLiteral("MenuItem1"), [this] { LoadList(); }));
  listView_->addActions(
      NewTickCommands(this, listView_->Model(), {QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N13")}));

  auto *split = new QSplitter;
  split->addWidget(categoryTree_);
  split->addWidget(listView_);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);

  // The tree is loaded with its root in the constructor, before the first show.
  LoadCategoryTree(categoryTree_, true, kind.typeTable, kind.typeKey);

  connect(okButton, &QPushButton::clicked, this, [this] {
    // With an empty list, 确定 still closes the dialog but leaves Chosen false.
    if (listView_->Model()->rowCount() > 0) Chosen = true;
    accept();
  });
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(searchButton, &QPushButton::clicked, this, &CustomerPickerDialog::Search);
  connect(keywordEdit_, &QLineEdit::returnPressed, this, &CustomerPickerDialog::Search);
  connect(categoryTree_, &QTreeWidget::itemClicked, this, [this] {
    // The root node gives an empty level code, so clicking it is the same as choosing no category.
    ListCondition = CategoryFilter(CustomerKind(), SelectedLevelCode());
    LoadList();
  });
}

void CustomerPickerDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Runs on the first show only. Later shows keep the current filter and rows.
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  keywordEdit_->setFocus();
}

QString CustomerPickerDialog::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_);
  if (!item) return QString();
  const CategoryNodeData node = CategoryDataOf(item);
  return node.IsRoot() ? QString() : node.levelcode;
}

void CustomerPickerDialog::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  QVector<MasterRow> rows;
  // The rows are replaced only when loading succeeds. On failure the previous list stays.
  if (LoadMasterRows(CustomerKind(), ListCondition, &rows)) listView_->SetRows(std::move(rows));
  HideBusyHint();
}

void CustomerPickerDialog::Search() {
  ListCondition = KeywordFilter(CustomerKind(), keywordEdit_->text(), SelectedLevelCode());
  LoadList();
  keywordEdit_->setFocus();
  // Puts the cursor at the end of the keyword without selecting it, so typing adds to the keyword.
  keywordEdit_->end(false);
}

QVector<MasterRow> CustomerPickerDialog::TickedRows() const {
  QVector<MasterRow> rows;
  const MasterListModel *model = listView_->Model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->Ticked(r)) rows << model->Row(r);
  return rows;
}

bool PickCustomers(QWidget *parent, QVector<MasterRow> *rows) {
  CustomerPickerDialog picker(parent);
  // Set before exec, so the picker opens maximized.
  picker.setWindowState(picker.windowState() | Qt::WindowMaximized);
  picker.exec();
  if (!picker.Chosen) return false;
  if (rows) *rows = picker.TickedRows();
  return true;
}
