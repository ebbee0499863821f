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

namespace {
QPushButton *Button(const QString &name, const QString &text) {
  auto *b = new QPushButton(text);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QAction *Action(QObject *parent, const QString &name, const QString &text) {
  auto *a = new QAction(text, parent);
  a->setObjectName(name);
  return a;
}
}  // namespace

CustomerPickerDialog::CustomerPickerDialog(QWidget *parent) : QDialog(parent) {
  const MasterKind &kind = CustomerKind();
  setObjectName(QStringLiteral("TForm_AA_Company_Select1"));
  setWindowTitle(QStringLiteral("选择客户"));
  setMinimumSize(835, 500);
  okButton = Button(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
  exitButton = Button(QStringLiteral("ToolButton2"), QStringLiteral("退出"));
  auto *label4 = new QLabel(QStringLiteral("关键词："));
  label4->setObjectName(QStringLiteral("Label4"));
  keywordEdit = new QLineEdit;
  keywordEdit->setObjectName(QStringLiteral("Edit3"));
  searchButton = Button(QStringLiteral("SpeedButton1"), QStringLiteral("查询"));
  auto *bar = new QHBoxLayout;
  bar->addWidget(okButton);
  bar->addWidget(exitButton);
  bar->addSpacing(20);
  bar->addWidget(label4);
  bar->addWidget(keywordEdit, 1);
  bar->addWidget(searchButton);
  bar->addStretch(1);

  categoryTree = new QTreeWidget;
  categoryTree->setObjectName(QStringLiteral("TreeView1"));
  categoryTree->setHeaderHidden(true);
  QList<bool> numbers;
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  listView = new MasterListView(kind.headers, kind.widths, numbers);
  listView->setContextMenuPolicy(Qt::ActionsContextMenu);
  refreshAction = Action(this, QStringLiteral("MenuItem1"), QStringLiteral("刷新"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  tickAllAction = Action(this, QStringLiteral("N2"), QStringLiteral("全选"));
  untickAllAction = Action(this, QStringLiteral("N3"), QStringLiteral("全清"));
  invertTicksAction = Action(this, QStringLiteral("N13"), QStringLiteral("反选"));
  listView->addActions({refreshAction, tickAllAction, untickAllAction, invertTicksAction});
  addAction(refreshAction);

  auto *split = new QSplitter;
  split->addWidget(categoryTree);
  split->addWidget(listView);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);

  LoadCategoryTree(categoryTree, true, kind.typeTable, kind.typeKey);

  connect(okButton, &QPushButton::clicked, this, [this] {
    if (listView->Model()->rowCount() > 0) Chosen = true;
    accept();
  });
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(searchButton, &QPushButton::clicked, this, &CustomerPickerDialog::Search);
  connect(keywordEdit, &QLineEdit::returnPressed, this, &CustomerPickerDialog::Search);
  connect(categoryTree, &QTreeWidget::itemClicked, this, [this] {
    ListCondition = CategoryFilter(CustomerKind(), SelectedLevelCode());
    LoadList();
  });
  connect(refreshAction, &QAction::triggered, this, &CustomerPickerDialog::LoadList);
  connect(tickAllAction, &QAction::triggered, this, [this] { listView->Model()->TickAll(); });
  connect(untickAllAction, &QAction::triggered, this, [this] { listView->Model()->UntickAll(); });
  connect(invertTicksAction, &QAction::triggered, this, [this] { listView->Model()->InvertTicks(); });
}

void CustomerPickerDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  keywordEdit->setFocus();
}

QString CustomerPickerDialog::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree);
  if (!item) return QString();
  const CategoryNodeData node = CategoryDataOf(item);
  return node.IsRoot() ? QString() : node.levelcode;
}

void CustomerPickerDialog::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  QVector<MasterRow> rows;
  if (LoadMasterRows(CustomerKind(), ListCondition, &rows)) listView->SetRows(std::move(rows));
  HideBusyHint();
}

void CustomerPickerDialog::Search() {
  ListCondition = KeywordFilter(CustomerKind(), keywordEdit->text(), SelectedLevelCode());
  LoadList();
  keywordEdit->setFocus();
  keywordEdit->end(false);
}

QVector<MasterRow> CustomerPickerDialog::TickedRows() const {
  QVector<MasterRow> rows;
  const MasterListModel *model = listView->Model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->IsTicked(r)) rows << model->Row(r);
  return rows;
}

bool PickCustomers(QWidget *parent, QVector<MasterRow> *rows) {
  CustomerPickerDialog picker(parent);
  picker.setWindowState(picker.windowState() | Qt::WindowMaximized);
  picker.exec();
  if (!picker.Chosen) return false;
  if (rows) *rows = picker.TickedRows();
  return true;
}
