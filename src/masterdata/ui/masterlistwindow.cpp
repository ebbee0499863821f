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
#include "masterdata/ui/categorywindow.h"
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
  searchFieldBox = new QComboBox;
  searchFieldBox->setObjectName(QStringLiteral("ComboBox1"));
  for (const MasterSearchItem &item : kind.searches) searchFieldBox->addItem(item.caption);
  searchFieldBox->setMaxVisibleItems(searchFieldBox->count());
  auto *label7 = new QLabel(QStringLiteral("条件："));
  label7->setObjectName(QStringLiteral("Label7"));
  searchEdit = new QLineEdit;
  searchEdit->setObjectName(QStringLiteral("Edit1"));
  searchButton = Button(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
  addButton = Button(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
  editButton = Button(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
  deleteButton = Button(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
  closeButton_ = Button(QStringLiteral("SpBtClose"), QStringLiteral("退出"));
  auto *top = new QHBoxLayout;
  top->addWidget(label6);
  top->addWidget(searchFieldBox);
  top->addWidget(label7);
  top->addWidget(searchEdit, 1);
  top->addWidget(searchButton);
  top->addStretch(1);
  for (QPushButton *b : {addButton, editButton, deleteButton, closeButton_}) top->addWidget(b);

  categoryTree = new QTreeWidget;
  categoryTree->setObjectName(QStringLiteral("TreeView1"));
  categoryTree->setHeaderHidden(true);
  categoryTree->setToolTip(QStringLiteral("单击右键刷新类别"));
  categoryTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  refreshTreeAction_ = Action(this, setup.treeRefreshName, QStringLiteral("刷新类别"));
  categoryTree->addAction(refreshTreeAction_);
  auto *pages = new QTabWidget;
  pages->addTab(categoryTree, QStringLiteral("类别"));

  QList<bool> numbers;
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  listView = new MasterListView(kind.headers, kind.widths, numbers);
  listView->setContextMenuPolicy(Qt::CustomContextMenu);

  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  refreshAction = Action(this, QStringLiteral("MenuItem1"), QStringLiteral("刷新"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refreshAction);
  tickAllAction = Action(this, QStringLiteral("N2"), QStringLiteral("全选"));
  untickAllAction = Action(this, QStringLiteral("N3"), QStringLiteral("全清"));
  invertTicksAction = Action(this, QStringLiteral("N13"), QStringLiteral("反选"));
  updateCategoryAction_ = Action(this, setup.updateName, setup.updateCaption);
  exportAction = Action(this, QStringLiteral("MenuItem3"), QStringLiteral("导出Excel"));
  contextMenu_->addActions({refreshAction, tickAllAction, untickAllAction, invertTicksAction});
  contextMenu_->addSeparator();
  if (!setup.copyCaption.isEmpty()) {
    copyAction_ = Action(this, QStringLiteral("N10"), setup.copyCaption);
    contextMenu_->addAction(copyAction_);
  }
  contextMenu_->addAction(updateCategoryAction_);
  contextMenu_->addSeparator();
  contextMenu_->addAction(exportAction);

  statusBar_ = new QStatusBar;
  statusBar_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar_->setSizeGripEnabled(false);
  totalPanel = new QLabel;
  currentRowPanel = new QLabel;
  tickedPanel = new QLabel;
  totalPanel->setObjectName(QStringLiteral("Panel1"));
  currentRowPanel->setObjectName(QStringLiteral("Panel2"));
  tickedPanel->setObjectName(QStringLiteral("Panel3"));
  totalPanel->setFixedWidth(105);
  currentRowPanel->setFixedWidth(105);
  tickedPanel->setFixedWidth(setup.tickPanelWidth);
  statusBar_->addWidget(totalPanel);
  statusBar_->addWidget(currentRowPanel);
  statusBar_->addWidget(tickedPanel);

  auto *split = new QSplitter;
  split->addWidget(pages);
  split->addWidget(listView);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(statusBar_);

  LoadCategoryTree(categoryTree, true, kind.typeTable, kind.typeKey);

  connect(refreshTreeAction_, &QAction::triggered, this,
          [this] { LoadCategoryTree(categoryTree, true, kind_.typeTable, kind_.typeKey); });
  connect(categoryTree, &QTreeWidget::itemClicked, this, &MasterListWindow::CategoryClicked);
  connect(searchFieldBox, QOverload<int>::of(&QComboBox::activated), this, &MasterListWindow::SearchFieldChanged);
  searchFieldBox->installEventFilter(this);
  connect(searchButton, &QPushButton::clicked, this, &MasterListWindow::Search);
  connect(searchEdit, &QLineEdit::returnPressed, this, &MasterListWindow::Search);
  connect(addButton, &QPushButton::clicked, this, &MasterListWindow::AddRecord);
  connect(editButton, &QPushButton::clicked, this, &MasterListWindow::EditRecord);
  connect(deleteButton, &QPushButton::clicked, this, &MasterListWindow::DeleteBatch);
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  connect(listView, &MasterListView::RowActivated, this, &MasterListWindow::EditRecord);
  if (copyAction_) connect(copyAction_, &QAction::triggered, this, &MasterListWindow::EditRecord);
  connect(refreshAction, &QAction::triggered, this, &MasterListWindow::LoadList);
  connect(tickAllAction, &QAction::triggered, this, [this] { listView->Model()->TickAll(); });
  connect(untickAllAction, &QAction::triggered, this, [this] { listView->Model()->UntickAll(); });
  connect(invertTicksAction, &QAction::triggered, this, [this] { listView->Model()->InvertTicks(); });
  connect(updateCategoryAction_, &QAction::triggered, this, &MasterListWindow::ChooseCategoryAndUpdate);
  connect(exportAction, &QAction::triggered, this,
          [this] { ExportViewToExcel(listView, listView->horizontalHeader()); });
  connect(listView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { contextMenu_->popup(listView->viewport()->mapToGlobal(pos)); });
  connect(listView, &MasterListView::CountsChanged, this, &MasterListWindow::RefreshPanels);
  RefreshPanels();
}

int MasterListWindow::TickCount() const { return listView->Model()->TickCount(); }

void MasterListWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  searchFieldBox->setCurrentIndex(0);
  searchEdit->setFocus();
}

bool MasterListWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchFieldBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      searchEdit->setFocus();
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
  const int row = listView->CurrentRowIndex();
  CurrentRow = row + 1;
  CurrentId = row >= 0 ? listView->Model()->Row(row).key : 0;
  totalPanel->setText(QStringLiteral("总记录：%1").arg(listView->Model()->rowCount()));
  currentRowPanel->setText(QStringLiteral("当前行：%1").arg(CurrentRow));
  tickedPanel->setText(QStringLiteral("已勾选：%1").arg(TickCount()));
}

void MasterListWindow::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  CurrentId = 0;
  QVector<MasterRow> rows;
  if (LoadMasterRows(kind_, ListCondition, &rows)) listView->SetRows(std::move(rows));
  RefreshPanels();
  HideBusyHint();
}

QString MasterListWindow::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree);
  if (!item) return QString();
  const CategoryNodeData node = CategoryDataOf(item);
  return node.IsRoot() ? QString() : node.levelcode;
}

void MasterListWindow::CategoryClicked() {
  if (!SelectedCategoryItem(categoryTree)) return;
  ListCondition = CategoryFilter(kind_, SelectedLevelCode());
  LoadList();
}

void MasterListWindow::SearchFieldChanged() {
  if (searchFieldBox->currentIndex() == kind_.searches.size() - 1) {
    ListCondition = CategoryFilter(kind_, SelectedLevelCode());
    LoadList();
  }
  searchEdit->setFocus();
}

void MasterListWindow::Search() {
  const int item = searchFieldBox->currentIndex();
  const QString text = searchEdit->text();
  // "显示全部" searches nothing; an empty text lists the whole category.
  if (!text.isEmpty() && kind_.searches.value(item).columns.isEmpty()) return;
  ListCondition = SearchFilter(kind_, item, text, SelectedLevelCode());
  LoadList();
  searchEdit->setFocus();
  searchEdit->end(false);
}

void MasterListWindow::AddRecord() {
  qint64 id = 0;
  QString name;
  if (const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree)) {
    const CategoryNodeData node = CategoryDataOf(item);
    if (!node.IsRoot()) {
      id = node.id;
      name = node.name;
    }
  }
  OpenDialog(false, id, name);
  RefreshPanels();
}

void MasterListWindow::EditRecord() {
  if (listView->CurrentRowIndex() < 0) return;
  OpenDialog(true, 0, QString());
  RefreshPanels();
}

QList<int> MasterListWindow::ConcernedRows(bool lastFirst) const {
  QList<int> rows;
  MasterListModel *model = listView->Model();
  if (model->TickCount() > 0) {
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->IsTicked(r)) rows << r;
  } else if (listView->CurrentRowIndex() >= 0) {
    rows << listView->CurrentRowIndex();
  }
  if (lastFirst) std::reverse(rows.begin(), rows.end());
  return rows;
}

void MasterListWindow::DeleteBatch() {
  const QList<int> rows = ConcernedRows(true);
  if (rows.isEmpty()) return;
  if (!AskYesNo(MasterMsg::AskDelete)) return;
  MasterListModel *model = listView->Model();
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
  if (model->rowCount() > 0) listView->SelectRow(0);
  RefreshPanels();
  progress->Finish();
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

void MasterListWindow::UpdateCategoryBatch(qint64 typeId) {
  const QList<int> rows = ConcernedRows(false);
  if (rows.isEmpty()) return;
  MasterListModel *model = listView->Model();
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
  if (listView->Model()->rowCount() == 0) return;
  if (TickCount() == 0 && listView->CurrentRowIndex() < 0) return;
  CategoryNodeData chosen;
  if (!ChooseCategory(this, kind_.typeTable, kind_.typeKey, setup_.typeCaption, &chosen)) return;
  UpdateCategoryBatch(chosen.id > 0 ? chosen.id : 0);
}
