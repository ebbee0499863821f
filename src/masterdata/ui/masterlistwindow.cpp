/*
 * Shows one kind of master data as a searchable list: a search bar and command buttons on top, a
 * category tree beside a MasterListView, and a status bar with row, current-row and tick counts.
 * Category clicks, searches and the last search item each set ListCondition to a filter and call
 * LoadList, which replaces the rows through LoadMasterRows. Add and edit go through OpenDialog;
 * delete and category update act on the ticked rows, or the current row when none is ticked, with
 * a progress window and a failure list. RefreshPanels, run on every CountsChanged, keeps
 * CurrentRow and CurrentId in step with the view.
 */
#include "masterdata/ui/masterlistwindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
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
    : ListWindow(parent), kind_(kind), setup_(setup) {
  setObjectName(setup.objectName);
  setWindowTitle(setup.title);
  // WA_DeleteOnClose deletes the window once it is closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);

  auto *label6 = new QLabel(QStringLiteral("字段名："));
  label6->setObjectName(QStringLiteral("Label6"));
  searchFieldBox_ = new QComboBox;
  searchFieldBox_->setObjectName(QStringLiteral("ComboBox1"));
  for (const MasterSearchItem &item : kind.searches) searchFieldBox_->addItem(item.caption);
  // All search items show without a scrollbar.
  searchFieldBox_->setMaxVisibleItems(searchFieldBox_->count());
  auto *label7 = new QLabel(QStringLiteral("条件："));
  label7->setObjectName(QStringLiteral("Label7"));
  searchEdit_ = new QLineEdit;
  searchEdit_->setObjectName(QStringLiteral("Edit1"));
  QPushButton *searchButton = Button(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
  QPushButton *addButton = Button(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
  QPushButton *editButton = Button(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
  QPushButton *deleteButton = Button(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
  QPushButton *closeButton = Button(QStringLiteral("SpBtClose"), QStringLiteral("退出"));
  auto *top = new QHBoxLayout;
  top->addWidget(label6);
  top->addWidget(searchFieldBox_);
  top->addWidget(label7);
  top->addWidget(searchEdit_, 1);
  top->addWidget(searchButton);
  top->addStretch(1);
  for (QPushButton *b : {addButton, editButton, deleteButton, closeButton}) top->addWidget(b);

  categoryTree_ = new QTreeWidget;
  categoryTree_->setObjectName(QStringLiteral("TreeView1"));
  categoryTree_->setHeaderHidden(true);
  categoryTree_->setToolTip(QStringLiteral("单击右键刷新类别"));
  // Right-click shows the tree's actions, here only the refresh.
  categoryTree_->setContextMenuPolicy(Qt::ActionsContextMenu);
  QAction *refreshTree = Action(this, setup.treeRefreshName, QStringLiteral("刷新类别"));
  categoryTree_->addAction(refreshTree);
  auto *pages = new QTabWidget;
  pages->addTab(categoryTree_, QStringLiteral("类别"));

  // One flag per column, driving right alignment and numeric sorting.
  QList<bool> numbers;
  for (int c = 0; c < kind.ColumnCount(); ++c) numbers << kind.IsNumberColumn(c);
  listView_ = new MasterListView(kind.headers, kind.widths, numbers);

  QMenu *menu = NewListMenu(QStringLiteral("PopupMenu1"), listView_);
  AddRefreshCommand(menu, QStringLiteral("MenuItem1"), [this] { LoadList(); });
  AddTickCommands(menu, listView_->Model(), {QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N13")});
  menu->addSeparator();
  // Shown only when the setup gives a caption; it runs EditRecord.
  if (!setup.copyCaption.isEmpty())
    AddCommand(menu, QStringLiteral("N10"), setup.copyCaption, [this] { EditRecord(); });
  AddCommand(menu, setup.updateName, setup.updateCaption, [this] { ChooseCategoryAndUpdate(); });
  menu->addSeparator();
  AddExportCommand(menu, QStringLiteral("MenuItem3"), listView_);

  QStatusBar *statusBar = NewStatusBar({QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("Panel3")},
                                       105, true, setup.tickPanelWidth);

  auto *split = new QSplitter;
  split->addWidget(pages);
  split->addWidget(listView_);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(statusBar);

  // The tree loads here once, and again only through its refresh action.
  LoadCategoryTree(categoryTree_, true, kind.typeTable, kind.typeKey);

  connect(refreshTree, &QAction::triggered, this,
          [this] { LoadCategoryTree(categoryTree_, true, kind_.typeTable, kind_.typeKey); });
  connect(categoryTree_, &QTreeWidget::itemClicked, this, &MasterListWindow::CategoryClicked);
  connect(searchFieldBox_, QOverload<int>::of(&QComboBox::activated), this, &MasterListWindow::SearchFieldChanged);
  searchFieldBox_->installEventFilter(this);
  connect(searchButton, &QPushButton::clicked, this, &MasterListWindow::Search);
  connect(searchEdit_, &QLineEdit::returnPressed, this, &MasterListWindow::Search);
  connect(addButton, &QPushButton::clicked, this, &MasterListWindow::AddRecord);
  connect(editButton, &QPushButton::clicked, this, &MasterListWindow::EditRecord);
  connect(deleteButton, &QPushButton::clicked, this, &MasterListWindow::DeleteBatch);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(listView_, &MasterListView::RowActivated, this, &MasterListWindow::EditRecord);
  connect(listView_, &MasterListView::CountsChanged, this, &MasterListWindow::RefreshPanels);
  RefreshPanels();
}

int MasterListWindow::TickCount() const { return listView_->Model()->TickCount(); }

// Only the first show loads the list, with all rows; later shows keep the current filter and rows.
void MasterListWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ListCondition = AllRowsFilter();
  LoadList();
  searchFieldBox_->setCurrentIndex(0);
  searchEdit_->setFocus();
}

// Enter in the field box is consumed and moves focus to the condition edit.
bool MasterListWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchFieldBox_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      searchEdit_->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// CurrentRow is 1-based and 0 with no current row, so row index 4 gives 5. CurrentId is that row's
// key, or 0.
void MasterListWindow::RefreshPanels() {
  const int row = listView_->CurrentRowIndex();
  CurrentRow = row + 1;
  CurrentId = row >= 0 ? listView_->Model()->Row(row).key : 0;
  ShowCounts(listView_->Model()->rowCount(), CurrentRow, TickCount());
}

// If LoadMasterRows fails the old rows stay, and RefreshPanels sets CurrentId again from the
// current row.
void MasterListWindow::LoadList() {
  ShowBusyHint(QStringLiteral("正在加载数据，请稍候......"));
  CurrentId = 0;
  QVector<MasterRow> rows;
  if (LoadMasterRows(kind_, ListCondition, &rows)) listView_->SetRows(std::move(rows));
  RefreshPanels();
  HideBusyHint();
}

// No selection, or the root node, gives an empty level code.
QString MasterListWindow::SelectedLevelCode() const {
  const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_);
  if (!item) return QString();
  const CategoryNodeData node = CategoryDataOf(item);
  return node.IsRoot() ? QString() : node.levelcode;
}

void MasterListWindow::CategoryClicked() {
  if (!SelectedCategoryItem(categoryTree_)) return;
  ListCondition = CategoryFilter(kind_, SelectedLevelCode());
  LoadList();
}

// Choosing the last search item reloads with the category filter at once; other items only move
// focus.
void MasterListWindow::SearchFieldChanged() {
  if (searchFieldBox_->currentIndex() == kind_.searches.size() - 1) {
    ListCondition = CategoryFilter(kind_, SelectedLevelCode());
    LoadList();
  }
  searchEdit_->setFocus();
}

void MasterListWindow::Search() {
  const int item = searchFieldBox_->currentIndex();
  const QString text = searchEdit_->text();
  // "显示全部" searches nothing; an empty text lists the whole category.
  if (!text.isEmpty() && kind_.searches.value(item).columns.isEmpty()) return;
  // The filter combines the search item, the text and the selected tree category's level code.
  ListCondition = SearchFilter(kind_, item, text, SelectedLevelCode());
  LoadList();
  searchEdit_->setFocus();
  searchEdit_->end(false);
}

// A selected non-root tree node gives the new record's default category id and name; otherwise id
// 0 and an empty name go to the dialog.
void MasterListWindow::AddRecord() {
  qint64 id = 0;
  QString name;
  if (const QTreeWidgetItem *item = SelectedCategoryItem(categoryTree_)) {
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
  if (listView_->CurrentRowIndex() < 0) return;
  OpenDialog(true, 0, QString());
  RefreshPanels();
}

// Ticked rows in ascending order when any are ticked, else the current row alone, else nothing;
// lastFirst reverses them, so ticks on 2, 5, 7 give 7, 5, 2.
QList<int> MasterListWindow::ConcernedRows(bool lastFirst) const {
  QList<int> rows;
  MasterListModel *model = listView_->Model();
  if (model->TickCount() > 0) {
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->Ticked(r)) rows << r;
  } else if (listView_->CurrentRowIndex() >= 0) {
    rows << listView_->CurrentRowIndex();
  }
  if (lastFirst) std::reverse(rows.begin(), rows.end());
  return rows;
}

// Rows are removed only after the loop, in one RemoveRows call that sorts the indices itself, so
// the last-first order does not change which rows go. Each failure adds a line holding the record
// code and the message.
void MasterListWindow::DeleteBatch() {
  const QList<int> rows = ConcernedRows(true);
  if (rows.isEmpty()) return;
  if (!AskYesNo(MasterMsg::AskDelete)) return;
  MasterListModel *model = listView_->Model();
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
  if (model->rowCount() > 0) listView_->SelectRow(0);
  RefreshPanels();
  progress->Finish();
  if (!failures.isEmpty()) FailureListDialog::Execute(this, failures);
}

// Each updated record is read again by key and replaces its row, so the shown category follows the
// stored one; if that read fails or finds nothing, the old row stays.
void MasterListWindow::UpdateCategoryBatch(qint64 typeId) {
  const QList<int> rows = ConcernedRows(false);
  if (rows.isEmpty()) return;
  MasterListModel *model = listView_->Model();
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
  // The success hint shows only when every row was updated.
  if (!failures.isEmpty())
    FailureListDialog::Execute(this, failures);
  else
    ShowHint(MasterMsg::Updated);
}

// Needs rows and either a tick or a current row; a cancelled choice changes nothing, and a chosen
// id of 0 or below is passed as 0.
void MasterListWindow::ChooseCategoryAndUpdate() {
  if (listView_->Model()->rowCount() == 0) return;
  if (TickCount() == 0 && listView_->CurrentRowIndex() < 0) return;
  CategoryNodeData chosen;
  if (!ChooseCategory(this, kind_.typeTable, kind_.typeKey, setup_.typeCaption, &chosen)) return;
  UpdateCategoryBatch(chosen.id > 0 ? chosen.id : 0);
}
