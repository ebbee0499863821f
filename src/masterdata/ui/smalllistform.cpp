/*
 * Implements the small-list window and its record dialog. The window loads its kind's list on
 * first show and keeps each row's key in kRowKeyRole. It hands ListView1 to
 * TForm_AA_SmallList_Edit1, which saves through SaveSmallListRow and writes the result straight
 * into that list, so no reload follows the dialog. Deletes go to the store first and touch the
 * list only on success.
 */
#include "masterdata/ui/smalllistform.h"

#include "masterdata/ui/namedcontrols.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/messages.h"
#include "masterdata/ui/smalllistview.h"
#include "data/listexport.h"

namespace {

const QString kDeleteFailed = QStringLiteral("删除失败！");
}  // namespace

TForm_AA_SmallList::TForm_AA_SmallList(const SmallListKind &kind, QWidget *parent) : QDialog(parent), Kind(kind) {
  setObjectName(kind.formName);
  setWindowTitle(kind.listCaption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(430, 500);
  resize(430, 500);

  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *top = new QHBoxLayout(panel);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(2);
  SpBtAdd = SpeedButton(panel, "SpBtAdd", QStringLiteral("新增"));
  SpBtEdit = SpeedButton(panel, "SpBtEdit", QStringLiteral("修改"));
  SpBtDelete = SpeedButton(panel, "SpBtDelete", QStringLiteral("删除"));
  SpBtClose = SpeedButton(panel, "SpBtClose", QStringLiteral("退出"));
  top->addWidget(SpBtAdd);
  top->addWidget(SpBtEdit);
  top->addWidget(SpBtDelete);
  top->addStretch(1);
  top->addWidget(SpBtClose);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // Two columns: the kind's own caption and width for the name, and a fixed 160 for the mnemonic
  // code.
  SetupSmallListView(ListView1, {kind.columnCaption, QStringLiteral("助记码")}, {kind.columnWidth, 160});
  ListView1->setToolTip(QStringLiteral("单击右键操作"));
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  Sorter = new SmallListSorter(ListView1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N6 = MenuItem(this, "N6", QStringLiteral("刷新"));
  N6->setShortcut(QKeySequence(Qt::Key_F5));
  N4 = MenuItem(this, "N4", QStringLiteral("全部删除"));
  N8 = MenuItem(this, "N8", QStringLiteral("导出Excel"));
  PopupMenu1->addAction(N6);
  PopupMenu1->addAction(N4);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(N8);
  addAction(N6);  // F5 without opening the menu

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(ListView1, 1);

  // The menu opens at the click point, mapped from viewport to screen coordinates.
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
  connect(N6, &QAction::triggered, this, &TForm_AA_SmallList::Reload);
  connect(N4, &QAction::triggered, this, &TForm_AA_SmallList::DeleteAll);
  connect(N8, &QAction::triggered, this, &TForm_AA_SmallList::ExportList);
  connect(SpBtAdd, &QToolButton::clicked, this, [this] { OpenEditor(false); });
  connect(SpBtEdit, &QToolButton::clicked, this, [this] { OpenEditor(true); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEditor(true); });
  connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_SmallList::DeleteSelected);
  connect(SpBtClose, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm_AA_SmallList::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  // Only the first show loads the list; later shows keep the rows as they are.
  Reload();
}

void TForm_AA_SmallList::Reload() {
  ListView1->clear();
  QList<SmallListRow> rows;
  if (!LoadSmallList(Kind, &rows)) return;  // a list that fails to load stays empty
  for (const SmallListRow &r : rows) {
    auto *item = new QTreeWidgetItem(ListView1, {r.name, r.namecode});
    // The key rides in column 0 under kRowKeyRole, where RowKey reads it for deletes and edits.
    item->setData(0, kRowKeyRole, r.key);
  }
  // Selecting the first row lets 修改 and 删除 work without a click.
  if (ListView1->topLevelItemCount() > 0) SelectRow(ListView1, ListView1->topLevelItem(0));
}

void TForm_AA_SmallList::OpenEditor(bool changeMode) {
  // Editing needs a selected row; with none the button does nothing.
  if (changeMode && !SelectedRow(ListView1)) return;
  // The dialog works on ListView1 itself: saved rows are written into it, and its selection moves
  // with 前一记录 and 后一记录.
  TForm_AA_SmallList_Edit1 dialog(Kind, ListView1, changeMode, this);
  dialog.exec();
}

void TForm_AA_SmallList::DeleteSelected() {
  QTreeWidgetItem *item = SelectedRow(ListView1);
  if (!item) return;
  if (!AskYesNo(QStringLiteral("是否确定删除数据？"))) return;
  // The store is asked first, so a failed delete leaves both the store and the list unchanged.
  if (!DeleteSmallListRow(Kind, RowKey(item))) {
    ShowHint(kDeleteFailed);
    return;
  }
  delete item;
  // Removing the selected item can leave nothing selected, so the current item, or else the first
  // row, is selected again.
  if (ListView1->topLevelItemCount() > 0 && !SelectedRow(ListView1))
    SelectRow(ListView1, ListView1->currentItem() ? ListView1->currentItem() : ListView1->topLevelItem(0));
}

void TForm_AA_SmallList::DeleteAll() {
  if (ListView1->topLevelItemCount() == 0) return;
  if (!AskYesNo(QStringLiteral("是否确定删除所有数据？"))) return;
  if (!DeleteAllSmallList(Kind)) {
    ShowHint(kDeleteFailed);
    return;
  }
  ListView1->clear();
}

void TForm_AA_SmallList::ExportList() {
  // Exports the columns and rows as shown, in their sorted order, titled with the window title.
  ExportTable table = ListExportTable(ListView1);
  table.title = windowTitle();
  ExportListToExcel(table);
}

TForm_AA_SmallList_Edit1::TForm_AA_SmallList_Edit1(const SmallListKind &kind, QTreeWidget *list, bool changeMode,
                                                   QWidget *parent)
    : SmallListEditBase(list, changeMode, parent), Kind(kind) {
  setObjectName(kind.formName + QStringLiteral("_Edit1"));
  setWindowTitle(kind.dialogCaption);
  Label4 = new QLabel(kind.nameLabel, this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(50);
  Edit1->setMinimumWidth(240);
  Label1 = new QLabel(QStringLiteral("助记码："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaxLength(50);
  Label4->setBuddy(Edit1);
  Label1->setBuddy(Edit2);

  auto *fields = new QGridLayout;
  fields->addWidget(Label4, 0, 0, Qt::AlignRight);
  fields->addWidget(Edit1, 0, 1);
  fields->addWidget(Label1, 1, 0, Qt::AlignRight);
  fields->addWidget(Edit2, 1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter moves from the name to the mnemonic code and then to the first usable save button; the
  // chain also installs this dialog's filter on both fields.
  SetEnterChain({Edit1, Edit2});
}

// The FocusOut handling works only because SetEnterChain installed this filter on Edit1 and Edit2;
// every event then goes on to the base for the Enter chain.
bool TForm_AA_SmallList_Edit1::eventFilter(QObject *watched, QEvent *event) {
  // Leaving either field: an empty mnemonic code is made from the name.
  if (event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit2))
    Edit2->setText(FilledNameCode(Edit2->text(), Edit1->text()));
  return SmallListEditBase::eventFilter(watched, event);
}

void TForm_AA_SmallList_Edit1::LoadFrom(QTreeWidgetItem *row) {
  if (row) {
    // old_ keeps the row's key and texts; IsChanged compares against them, and a change save sends
    // them to the store.
    old_ = {RowKey(row), row->text(0), row->text(1)};
  } else {
    // A new record starts from an empty SmallListRow, so any typed text counts as a change.
    old_ = {};
  }
  Edit1->setText(old_.name);
  Edit2->setText(old_.namecode);
  Edit1->setFocus();
  Edit1->end(false);
}

bool TForm_AA_SmallList_Edit1::IsChanged() const {
  return Edit1->text() != old_.name || Edit2->text() != old_.namecode;
}

bool TForm_AA_SmallList_Edit1::SaveRow(bool changeMode, QTreeWidgetItem *row) {
  // As leaving the name field would: a save by shortcut key leaves no field.
  Edit2->setText(FilledNameCode(Edit2->text(), Edit1->text()));
  // A change save passes the loaded row, key included, so the store can find the record; a new
  // save passes an empty row.
  const SmallListSaveResult result =
      SaveSmallListRow(Kind, changeMode, changeMode ? old_ : SmallListRow{}, Edit1->text(), Edit2->text());
  if (!result.Ok()) {
    ShowHint(result.message);
    Edit1->setFocus();
    return false;
  }
  // Without a row to overwrite, a new one is appended at the end, not at its sorted position.
  if (!row) row = new QTreeWidgetItem(List);
  row->setText(0, result.row.name);
  row->setText(1, result.row.namecode);
  // Keeps the key from the store's result, so a new row can be edited or deleted at once.
  row->setData(0, kRowKeyRole, result.row.key);
  // Selecting the saved row makes it the target of the next change save and of navigation.
  SelectRow(List, row);
  return true;
}
