/*
 * Builds the customer picker 选择客户 with public widgets and actions. The keyword bar sits above a
 * splitter holding the category tree and a tickable list. Clicking a category, 查询, Enter and F5
 * set ListCondition and reload the rows through LoadList. The first show loads all rows. 全选, 全清
 * and 反选 change the ticks. 确定 sets Chosen only when the list has rows, and PickCustomers then
 * reads TickedRows, which can be empty.
 */
#include "masterdata/ui/form_aa_company_select1.h"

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
  // With autoDefault off, Enter in Edit3 only triggers the search and no button.
  b->setAutoDefault(false);
  return b;
}

QAction *Action(QObject *parent, const QString &name, const QString &text) {
  auto *a = new QAction(text, parent);
  a->setObjectName(name);
  return a;
}
}  // namespace

TForm_AA_Company_Select1::TForm_AA_Company_Select1(QWidget *parent) : QDialog(parent) {
  const MasterKind &kind = CustomerKind();
  setObjectName(QStringLiteral("TForm_AA_Company_Select1"));
  setWindowTitle(QStringLiteral("选择客户"));
  setMinimumSize(835, 500);
  ToolButton1 = Button(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
  ToolButton2 = Button(QStringLiteral("ToolButton2"), QStringLiteral("退出"));
  auto *label4 = new QLabel(QStringLiteral("关键词："));
  label4->setObjectName(QStringLiteral("Label4"));
  Edit3 = new QLineEdit;
  Edit3->setObjectName(QStringLiteral("Edit3"));
  SpeedButton1 = Button(QStringLiteral("SpeedButton1"), QStringLiteral("查询"));
  auto *bar = new QHBoxLayout;
  bar->addWidget(ToolButton1);
  bar->addWidget(ToolButton2);
  bar->addSpacing(20);
  bar->addWidget(label4);
  bar->addWidget(Edit3, 1);
  bar->addWidget(SpeedButton1);
  bar->addStretch(1);

  TreeView1 = new QTreeWidget;
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  QList<bool> numbers;
  // Marks each column as numeric or not, in column order, for the list view.
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  ListView1 = new MasterListView(kind.headers, kind.widths, numbers);
  ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
  MenuItem1 = Action(this, QStringLiteral("MenuItem1"), QStringLiteral("刷新"));
  MenuItem1->setShortcut(QKeySequence(Qt::Key_F5));
  // The shortcut is also added to the dialog below, so with this context F5 refreshes wherever
  // focus sits inside the dialog.
  MenuItem1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  N2 = Action(this, QStringLiteral("N2"), QStringLiteral("全选"));
  N3 = Action(this, QStringLiteral("N3"), QStringLiteral("全清"));
  N13 = Action(this, QStringLiteral("N13"), QStringLiteral("反选"));
  ListView1->addActions({MenuItem1, N2, N3, N13});
  addAction(MenuItem1);

  auto *split = new QSplitter;
  split->addWidget(TreeView1);
  split->addWidget(ListView1);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);

  // The tree is loaded with its root in the constructor, before the first show.
  LoadCategoryTree(TreeView1, true, kind.typeTable, kind.typeKey);

  connect(ToolButton1, &QPushButton::clicked, this, [this] {
    // With an empty list, 确定 still closes the dialog but leaves Chosen false.
    if (ListView1->Model()->rowCount() > 0) Chosen = true;
    accept();
  });
  connect(ToolButton2, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QPushButton::clicked, this, &TForm_AA_Company_Select1::Search);
  connect(Edit3, &QLineEdit::returnPressed, this, &TForm_AA_Company_Select1::Search);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
    // The root node gives an empty level code, so clicking it is the same as choosing no category.
    ListCondition = CategoryFilter(CustomerKind(), SelectedLevelCode());
    LoadList();
  });
  connect(MenuItem1, &QAction::triggered, this, &TForm_AA_Company_Select1::LoadList);
  connect(N2, &QAction::triggered, this, [this] { ListView1->Model()->TickAll(); });
  connect(N3, &QAction::triggered, this, [this] { ListView1->Model()->UntickAll(); });
  connect(N13, &QAction::triggered, this, [this] { ListView1->Model()->InvertTicks(); });
}

void TForm_AA_Company_Select1::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Runs on the first show only. Later shows keep the current filter and rows.
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  Edit3->setFocus();
}

QString TForm_AA_Company_Select1::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(TreeView1);
  if (!item) return QString();
  const CategoryNodeData data = CategoryDataOf(item);
  // The root counts as no category, so an empty code is returned.
  return data.IsRoot() ? QString() : data.levelcode;
}

void TForm_AA_Company_Select1::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  QVector<MasterRow> rows;
  // The rows are replaced only when loading succeeds. On failure the previous list stays.
  if (LoadMasterRows(CustomerKind(), ListCondition, &rows)) ListView1->SetRows(std::move(rows));
  HideBusyHint();
}

void TForm_AA_Company_Select1::Search() {
  ListCondition = KeywordFilter(CustomerKind(), Edit3->text(), SelectedLevelCode());
  LoadList();
  Edit3->setFocus();
  // Puts the cursor at the end of the keyword without selecting it, ready for more typing.
  Edit3->end(false);
}

QVector<MasterRow> TForm_AA_Company_Select1::TickedRows() const {
  QVector<MasterRow> rows;
  const MasterListModel *model = ListView1->Model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->IsTicked(r)) rows << model->Row(r);
  return rows;
}

bool PickCustomers(QWidget *parent, QVector<MasterRow> *rows) {
  TForm_AA_Company_Select1 picker(parent);
  // Set before exec, so the picker opens maximized.
  picker.setWindowState(picker.windowState() | Qt::WindowMaximized);
  picker.exec();
  if (!picker.Chosen) return false;
  if (rows) *rows = picker.TickedRows();
  return true;
}
