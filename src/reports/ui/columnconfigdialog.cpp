/*
 * Edits the stored column settings of one grid. The table shows one row per configured column: the
 * fixed default caption, then the editable caption, width and order. These are loaded on the first
 * show, so the grid name and title prefix must be set before that. 保存 commits any open editor and
 * hands all rows to SaveGridEdits, closing only on success. 恢复默认 restores and reloads the rows.
 * Execute tells whether either changed anything.
 */
#include "reports/ui/columnconfigdialog.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "data/messages.h"

namespace {
// ColCount is the number of columns, and ColCount - 1 is the last one, the order column.
enum Column { ColDefault = 0, ColCaption, ColWidth, ColOrder, ColCount };

// The cell grid: Tab and Shift+Tab skip the read-only caption column, and
// Esc, which the always-open cell editor would otherwise swallow, closes the
// window.
class ConfigTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  std::function<void()> onEscape;

 protected:
  // When the cursor would land on the default-caption column, Tab moves on to the caption cell of
  // the same row. Shift+Tab goes to the last column of the row above, and from the first row it
  // wraps to the last row.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid() || next.column() != ColDefault) return next;
    if (action == MoveNext) return model()->index(next.row(), ColCaption);
    if (action == MovePrevious) {
      const int row = next.row() > 0 ? next.row() - 1 : model()->rowCount() - 1;
      return model()->index(row, ColCount - 1);
    }
    return next;
  }
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override {
    QTableWidget::closeEditor(editor, hint);
    // RevertModelCache is the hint of a cancelled edit. The editor is closed first, and then
    // onEscape closes the window.
    if (hint == QAbstractItemDelegate::RevertModelCache && onEscape) onEscape();
  }
};
}  // namespace

ColumnConfigDialog::ColumnConfigDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_XT_GridConfig"));
  // The size stays fixed and the context help button is removed.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

  auto *table = new ConfigTable(this);
  // Esc rejects the dialog, so edits not yet saved are dropped.
  table->onEscape = [this] { reject(); };
  columnTable_ = table;
  columnTable_->setObjectName(QStringLiteral("StringGrid1"));
  columnTable_->setColumnCount(ColCount);
  columnTable_->setHorizontalHeaderLabels({QStringLiteral("默认列名"), QStringLiteral("自定义列名"),
                                           QStringLiteral("自定义列宽"), QStringLiteral("自定义顺序")});
  columnTable_->verticalHeader()->hide();
  columnTable_->verticalHeader()->setDefaultSectionSize(24);
  columnTable_->horizontalHeader()->setSectionsClickable(false);
  columnTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  columnTable_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The cell editor opens as soon as a cell becomes current, and Tab walks
  // from cell to cell.
  columnTable_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  columnTable_->setTabKeyNavigation(true);
  columnTable_->setWordWrap(false);
  columnTable_->setColumnWidth(ColDefault, 65);
  columnTable_->setColumnWidth(ColCaption, 100);
  columnTable_->setColumnWidth(ColWidth, 70);
  columnTable_->setColumnWidth(ColOrder, 70);

  saveButton_ = new QPushButton(QStringLiteral("保存"), this);
  saveButton_->setObjectName(QStringLiteral("BitBtn1"));
  restoreButton_ = new QPushButton(QStringLiteral("恢复默认"), this);
  restoreButton_->setObjectName(QStringLiteral("BitBtn2"));
  closeButton_ = new QPushButton(QStringLiteral("退出"), this);
  closeButton_->setObjectName(QStringLiteral("BitBtn3"));
  // With autoDefault off, Enter in a cell editor does not press 保存 or any other button.
  for (QPushButton *b : {saveButton_, restoreButton_, closeButton_}) b->setAutoDefault(false);
  connect(saveButton_, &QPushButton::clicked, this, &ColumnConfigDialog::Save);
  connect(restoreButton_, &QPushButton::clicked, this, &ColumnConfigDialog::RestoreDefaults);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton_);
  buttons->addWidget(restoreButton_);
  buttons->addWidget(closeButton_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(columnTable_);
  layout->addLayout(buttons);
  setFixedSize(360, 480);
}

void ColumnConfigDialog::showEvent(QShowEvent *event) {
  // shown_ makes the load happen once, so showing the dialog again keeps the edits in the table.
  if (!shown_) FormShow();
  QDialog::showEvent(event);
}

void ColumnConfigDialog::FormShow() {
  shown_ = true;
  setWindowTitle(titlePrefix_ + QStringLiteral("表格列配置(如不显示某些字段可将宽度设置为-1)"));
  LoadGrid();
}

void ColumnConfigDialog::LoadGrid() {
  const QList<GridConfigRow> rows = LoadGridRows(gridName_);
  // Clearing to zero rows first drops every old item, so a reload after 恢复默认 starts from an empty
  // grid.
  columnTable_->setRowCount(0);
  columnTable_->setRowCount(rows.size());
  const QBrush fixedColour = palette().button();
  for (int i = 0; i < rows.size(); ++i) {
    const GridConfigRow &r = rows[i];
    auto *fixed = new QTableWidgetItem(r.defaultcaption);
    // With only ItemIsEnabled set, the default caption can be neither selected nor edited.
    fixed->setFlags(Qt::ItemIsEnabled);
    fixed->setTextAlignment(Qt::AlignCenter);
    fixed->setBackground(fixedColour);
    columnTable_->setItem(i, ColDefault, fixed);
    columnTable_->setItem(i, ColCaption, new QTableWidgetItem(r.colcaption));
    columnTable_->setItem(i, ColWidth, new QTableWidgetItem(QString::number(r.colwidth)));
    columnTable_->setItem(i, ColOrder, new QTableWidgetItem(QString::number(r.colno)));
  }
  // Making the first caption cell current opens its editor at once, because every edit trigger is
  // on.
  if (!rows.isEmpty()) columnTable_->setCurrentCell(0, ColCaption);
}

QList<GridColumnEdit> ColumnConfigDialog::Edits() const {
  QList<GridColumnEdit> edits;
  // A cell without an item reads as empty text.
  auto text = [this](int row, int column) {
    const QTableWidgetItem *item = columnTable_->item(row, column);
    return item ? item->text() : QString();
  };
  for (int row = 0; row < columnTable_->rowCount(); ++row)
    edits.append({text(row, ColDefault), text(row, ColCaption), text(row, ColWidth), text(row, ColOrder)});
  return edits;
}

void ColumnConfigDialog::Save() {
  // Take over what is still in an open cell editor.
  if (QWidget *editor = columnTable_->indexWidget(columnTable_->currentIndex()))
    QMetaObject::invokeMethod(columnTable_, "commitData", Q_ARG(QWidget *, editor));
  QString message;
  // On failure the dialog stays open with the edits, and the message from SaveGridEdits is shown.
  if (SaveGridEdits(gridName_, Edits(), &message) != GridSaveResult::Saved) {
    ShowHint(message);
    return;
  }
  changed_ = true;
  accept();
}

void ColumnConfigDialog::RestoreDefaults() {
  if (!RestoreGridDefaults(gridName_)) {
    ShowHint(QStringLiteral("恢复失败！"));
    return;
  }
  LoadGrid();
  // The defaults are already stored, so the change counts even if the dialog is then closed with
  // 退出.
  changed_ = true;
  ShowHint(QStringLiteral("恢复成功！"));
}

// Runs the dialog modally and returns Changed: true after a save or a successful restore, false
// when the dialog was only closed.
bool ColumnConfigDialog::Execute(QWidget *parent, const QString &gridName, const QString &titlePrefix) {
  ColumnConfigDialog form(parent);
  form.SetGridName(gridName);
  form.SetTitlePrefix(titlePrefix);
  form.exec();
  return form.Changed();
}
