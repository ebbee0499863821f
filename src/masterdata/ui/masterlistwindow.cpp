#include "masterdata/ui/masterlistwindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/messages.h"
#include "masterdata/ui/categorytreeview.h"
#include "masterdata/ui/form_aa_tree.h"
#include "masterdata/ui/masterlistview.h"
#include "widgets/batchprogresswindow.h"
#include "widgets/busyhint.h"
#include "widgets/failurelistdialog.h"
#include "widgets/viewexport.h"

namespace {
QPushButton *Button(const QString &name, const QString &text) {
  auto *b = new QPushButton(text);
  b->setObjectName(name);
  b->setFlat(true);
  return b;
}

QAction *Action(QObject *parent, const QString &name, const QString &text) {
  auto *a = new QAction(text, parent);
  a->setObjectName(name);
  return a;
}
}  // namespace

MasterListWindow::MasterListWindow(const MasterKind &kind, const MasterListSetup &setup, QWidget *parent)
    : QWidget(parent), kind_(kind), setup_(setup) {
  setObjectName(setup.objectName);
  setWindowTitle(setup.title);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  auto *label6 = new QLabel(QStringLiteral("字段名："));
  label6->setObjectName(QStringLiteral("Label6"));
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  for (const MasterSearchItem &item : kind.searches) ComboBox1->addItem(item.caption);
  ComboBox1->setMaxVisibleItems(ComboBox1->count());
  auto *label7 = new QLabel(QStringLiteral("条件："));
  label7->setObjectName(QStringLiteral("Label7"));
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  SpeedButton3 = Button(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
  SpBtAdd = Button(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
  SpBtEdit = Button(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
  SpBtDelete = Button(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
  SpBtClose = Button(QStringLiteral("SpBtClose"), QStringLiteral("退出"));
  auto *top = new QHBoxLayout;
  top->addWidget(label6);
  top->addWidget(ComboBox1);
  top->addWidget(label7);
  top->addWidget(Edit1, 1);
  top->addWidget(SpeedButton3);
  top->addStretch(1);
  for (QPushButton *b : {SpBtAdd, SpBtEdit, SpBtDelete, SpBtClose}) top->addWidget(b);

  TreeView1 = new QTreeWidget;
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setToolTip(QStringLiteral("单击右键刷新类别"));
  TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
  TreeRefresh = Action(this, setup.treeRefreshName, QStringLiteral("刷新类别"));
  TreeView1->addAction(TreeRefresh);
  auto *pages = new QTabWidget;
  pages->addTab(TreeView1, QStringLiteral("类别"));

  QList<bool> numbers;
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  ListView1 = new MasterListView(kind.headers, kind.widths, numbers);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  MenuItem1 = Action(this, QStringLiteral("MenuItem1"), QStringLiteral("刷新"));
  MenuItem1->setShortcut(QKeySequence(Qt::Key_F5));
  MenuItem1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(MenuItem1);
  N2 = Action(this, QStringLiteral("N2"), QStringLiteral("全选"));
  N3 = Action(this, QStringLiteral("N3"), QStringLiteral("全清"));
  N13 = Action(this, QStringLiteral("N13"), QStringLiteral("反选"));
  UpdateAction = Action(this, setup.updateName, setup.updateCaption);
  MenuItem3 = Action(this, QStringLiteral("MenuItem3"), QStringLiteral("导出Excel"));
  PopupMenu1->addActions({MenuItem1, N2, N3, N13});
  PopupMenu1->addSeparator();
  if (!setup.copyCaption.isEmpty()) {
    CopyAction = Action(this, QStringLiteral("N10"), setup.copyCaption);
    PopupMenu1->addAction(CopyAction);
  }
  PopupMenu1->addAction(UpdateAction);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(MenuItem3);

  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  Panel1 = new QLabel;
  Panel2 = new QLabel;
  Panel3 = new QLabel;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel1->setFixedWidth(105);
  Panel2->setFixedWidth(105);
  Panel3->setFixedWidth(setup.tickPanelWidth);
  StatusBar1->addWidget(Panel1);
  StatusBar1->addWidget(Panel2);
  StatusBar1->addWidget(Panel3);

  auto *split = new QSplitter;
  split->addWidget(pages);
  split->addWidget(ListView1);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(StatusBar1);

  LoadCategoryTree(TreeView1, true, kind.typeTable, kind.typeKey);

  connect(TreeRefresh, &QAction::triggered, this,
          [this] { LoadCategoryTree(TreeView1, true, kind_.typeTable, kind_.typeKey); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, &MasterListWindow::TreeClicked);
  connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, &MasterListWindow::ComboChanged);
  ComboBox1->installEventFilter(this);
  connect(SpeedButton3, &QPushButton::clicked, this, &MasterListWindow::Search);
  connect(Edit1, &QLineEdit::returnPressed, this, &MasterListWindow::Search);
  connect(SpBtAdd, &QPushButton::clicked, this, &MasterListWindow::AddRecord);
  connect(SpBtEdit, &QPushButton::clicked, this, &MasterListWindow::EditRecord);
  connect(SpBtDelete, &QPushButton::clicked, this, &MasterListWindow::DeleteBatch);
  connect(SpBtClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ListView1, &MasterListView::RowActivated, this, &MasterListWindow::EditRecord);
  if (CopyAction) connect(CopyAction, &QAction::triggered, this, &MasterListWindow::EditRecord);
  connect(MenuItem1, &QAction::triggered, this, &MasterListWindow::LoadList);
  connect(N2, &QAction::triggered, this, [this] { ListView1->Model()->TickAll(); });
  connect(N3, &QAction::triggered, this, [this] { ListView1->Model()->UntickAll(); });
  connect(N13, &QAction::triggered, this, [this] { ListView1->Model()->InvertTicks(); });
  connect(UpdateAction, &QAction::triggered, this, &MasterListWindow::ChooseCategoryAndUpdate);
  connect(MenuItem3, &QAction::triggered, this,
          [this] { ExportViewToExcel(ListView1, ListView1->horizontalHeader()); });
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  connect(ListView1, &MasterListView::CountsChanged, this, &MasterListWindow::RefreshPanels);
  RefreshPanels();
}

int MasterListWindow::TickCount() const { return ListView1->Model()->TickCount(); }

void MasterListWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  ComboBox1->setCurrentIndex(0);
  Edit1->setFocus();
}

bool MasterListWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Edit1->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MasterListWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MasterListWindow::RefreshPanels() {
  const int row = ListView1->CurrentRowIndex();
  CurrentRow = row + 1;
  CurrentId = row >= 0 ? ListView1->Model()->Row(row).key : 0;
  Panel1->setText(QStringLiteral("总记录：%1").arg(ListView1->Model()->rowCount()));
  Panel2->setText(QStringLiteral("当前行：%1").arg(CurrentRow));
  Panel3->setText(QStringLiteral("已勾选：%1").arg(TickCount()));
}

void MasterListWindow::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  CurrentId = 0;
  QVector<MasterRow> rows;
  if (LoadMasterRows(kind_, ListCondition, &rows)) ListView1->SetRows(std::move(rows));
  RefreshPanels();
  HideBusyHint();
}

QString MasterListWindow::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(TreeView1);
  if (!item) return QString();
  const CategoryNodeData data = CategoryDataOf(item);
  return data.IsRoot() ? QString() : data.levelcode;
}

void MasterListWindow::TreeClicked() {
  if (!SelectedCategoryItem(TreeView1)) return;
  ListCondition = CategoryFilter(kind_, SelectedLevelCode());
  LoadList();
}

void MasterListWindow::ComboChanged() {
  if (ComboBox1->currentIndex() == kind_.searches.size() - 1) {
    ListCondition = CategoryFilter(kind_, SelectedLevelCode());
    LoadList();
  }
  Edit1->setFocus();
}

void MasterListWindow::Search() {
  const int item = ComboBox1->currentIndex();
  const QString text = Edit1->text();
  // "显示全部" searches nothing; an empty text lists the whole category.
  if (!text.isEmpty() && kind_.searches.value(item).columns.isEmpty()) return;
  ListCondition = SearchFilter(kind_, item, text, SelectedLevelCode());
  LoadList();
  Edit1->setFocus();
  Edit1->end(false);
}

void MasterListWindow::AddRecord() {
  qint64 id = 0;
  QString name;
  if (const QTreeWidgetItem *item = SelectedCategoryItem(TreeView1)) {
    const CategoryNodeData data = CategoryDataOf(item);
    if (!data.IsRoot()) {
      id = data.id;
      name = data.name;
    }
  }
  OpenDialog(false, id, name);
  RefreshPanels();
}

void MasterListWindow::EditRecord() {
  if (ListView1->CurrentRowIndex() < 0) return;
  OpenDialog(true, 0, QString());
  RefreshPanels();
}

QList<int> MasterListWindow::ConcernedRows(bool lastFirst) const {
  QList<int> rows;
  MasterListModel *model = ListView1->Model();
  if (model->TickCount() > 0) {
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->IsTicked(r)) rows << r;
  } else if (ListView1->CurrentRowIndex() >= 0) {
    rows << ListView1->CurrentRowIndex();
  }
  if (lastFirst) std::reverse(rows.begin(), rows.end());
  return rows;
}

void MasterListWindow::DeleteBatch() {
  const QList<int> rows = ConcernedRows(true);
  if (rows.isEmpty()) return;
  if (!AskYesNo(MasterMsg::AskDelete)) return;
  MasterListModel *model = ListView1->Model();
  BatchProgressWindow *progress = TheBatchProgressWindow();
  progress->Start(rows.size());
  QString failures;
  QList<int> deleted;
  for (int r : rows) {
    const MasterRow &row = model->Row(r);
    if (DeleteMasterRow(kind_, row.key))
      deleted << r;
    else
      failures += row.code + MasterMsg::DeleteFailed + QStringLiteral("\r\n");
    progress->Step();
  }
  model->RemoveRows(deleted);
  if (model->rowCount() > 0) ListView1->SelectRow(0);
  RefreshPanels();
  progress->Finish();
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

void MasterListWindow::UpdateCategoryBatch(qint64 typeId) {
  const QList<int> rows = ConcernedRows(false);
  if (rows.isEmpty()) return;
  MasterListModel *model = ListView1->Model();
  BatchProgressWindow *progress = TheBatchProgressWindow();
  progress->Start(rows.size());
  QString failures;
  for (int r : rows) {
    const MasterRow row = model->Row(r);
    QVector<MasterRow> fresh;
    if (UpdateMasterCategory(kind_, row.key, typeId)) {
      if (LoadMasterRows(kind_, KeyFilter(kind_, row.key), &fresh) && !fresh.isEmpty()) model->SetRow(r, fresh.first());
    } else {
      failures += row.code + MasterMsg::UpdateFailed + QStringLiteral("\r\n");
    }
    progress->Step();
  }
  progress->Finish();
  if (!failures.isEmpty())
    FailureListDialog::Execute(this, failures);
  else
    ShowHint(MasterMsg::Updated);
}

void MasterListWindow::ChooseCategoryAndUpdate() {
  if (ListView1->Model()->rowCount() == 0) return;
  if (TickCount() == 0 && ListView1->CurrentRowIndex() < 0) return;
  CategoryNodeData chosen;
  if (!ChooseCategory(this, kind_.typeTable, kind_.typeKey, setup_.typeCaption, &chosen)) return;
  UpdateCategoryBatch(chosen.id > 0 ? chosen.id : 0);
}
