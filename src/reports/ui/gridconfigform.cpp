/*
 * Runs the column configuration dialog for one named grid. Execute sets the grid name and title
 * prefix before exec, so the first showEvent's FormShow can build the title and load the rows.
 * LoadGrid fills a table whose first column is read-only. BitBtn1Click commits any open editor,
 * passes every row's four texts to SaveGridEdits and closes only on success; BitBtn2Click reloads
 * the rows after RestoreGridDefaults and keeps the window open. Either success sets changed_,
 * which Execute returns.
 */
#include "reports/ui/gridconfigform.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "data/messages.h"

namespace {
// Table column indexes; ColCount is the number of columns, one past the last index.
enum Column { ColDefault = 0, ColCaption, ColWidth, ColOrder, ColCount };

// The cell grid: Tab and Shift+Tab skip the read-only caption column, and
// Esc, which the always-open cell editor would otherwise swallow, closes the
// window.
class ConfigTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  std::function<void()> onEscape;

 protected:
  // Qt's own move may land on ColDefault. MoveNext then skips to ColCaption of the same row, and
  // MovePrevious wraps to ColOrder of the row above, or of the last row when on row 0. For
  // example, Shift+Tab on row 2's caption goes to row 1's order cell.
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
  // Esc closes the editor with RevertModelCache, so the window is rejected after the editor has
  // closed; onEscape stays empty until the constructor sets it.
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override {
    QTableWidget::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache && onEscape) onEscape();
  }
};
}  // namespace

TForm_XT_GridConfig::TForm_XT_GridConfig(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_XT_GridConfig"));
  // Adds the fixed-size hint and removes the context-help button; setFixedSize at the end sets the
  // size itself.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

  auto *table = new ConfigTable(this);
  // Esc in a cell editor closes the window the same way 退出 does.
  table->onEscape = [this] { reject(); };
  StringGrid1 = table;
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setColumnCount(ColCount);
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("默认列名"), QStringLiteral("自定义列名"), QStringLiteral("自定义列宽"), QStringLiteral("自定义顺序")});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(24);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The cell editor opens as soon as a cell becomes current, and Tab walks
  // from cell to cell.
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setColumnWidth(ColDefault, 65);
  StringGrid1->setColumnWidth(ColCaption, 100);
  StringGrid1->setColumnWidth(ColWidth, 70);
  StringGrid1->setColumnWidth(ColOrder, 70);

  BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("恢复默认"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  // No button is auto-default, so none becomes the dialog's default just by taking focus.
  for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_GridConfig::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_GridConfig::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(StringGrid1);
  layout->addLayout(buttons);
  setFixedSize(360, 480);
}

// FormShow runs only on the first show; later shows keep the rows as the user left them.
void TForm_XT_GridConfig::showEvent(QShowEvent *event) {
  if (!shown_) FormShow();
  QDialog::showEvent(event);
}

void TForm_XT_GridConfig::FormShow() {
  shown_ = true;
  setWindowTitle(titlePrefix_ + QStringLiteral("表格列配置(如不显示某些字段可将宽度设置为-1)"));
  LoadGrid();
}

// setRowCount(0) drops every old item first, so a reload after a restore starts from empty cells.
void TForm_XT_GridConfig::LoadGrid() {
  const QList<GridConfigRow> rows = LoadGridRows(gridName_);
  StringGrid1->setRowCount(0);
  StringGrid1->setRowCount(rows.size());
  const QBrush fixedColour = palette().button();
  for (int i = 0; i < rows.size(); ++i) {
    const GridConfigRow &r = rows[i];
    auto *fixed = new QTableWidgetItem(r.defaultcaption);
    // Only ItemIsEnabled, so the caption cell can be neither edited nor selected.
    fixed->setFlags(Qt::ItemIsEnabled);
    fixed->setTextAlignment(Qt::AlignCenter);
    fixed->setBackground(fixedColour);
    StringGrid1->setItem(i, ColDefault, fixed);
    StringGrid1->setItem(i, ColCaption, new QTableWidgetItem(r.colcaption));
    StringGrid1->setItem(i, ColWidth, new QTableWidgetItem(QString::number(r.colwidth)));
    StringGrid1->setItem(i, ColOrder, new QTableWidgetItem(QString::number(r.colno)));
  }
  // Starts on the first editable cell; with AllEditTriggers its editor opens at once.
  if (!rows.isEmpty()) StringGrid1->setCurrentCell(0, ColCaption);
}

QList<GridColumnEdit> TForm_XT_GridConfig::Edits() const {
  QList<GridColumnEdit> edits;
  // A cell with no item reads as empty text; every row is sent, changed or not.
  auto text = [this](int row, int column) {
    const QTableWidgetItem *item = StringGrid1->item(row, column);
    return item ? item->text() : QString();
  };
  for (int row = 0; row < StringGrid1->rowCount(); ++row)
    edits.append({text(row, ColDefault), text(row, ColCaption), text(row, ColWidth), text(row, ColOrder)});
  return edits;
}

void TForm_XT_GridConfig::BitBtn1Click() {
  // Take over what is still in an open cell editor.
  if (QWidget *editor = StringGrid1->indexWidget(StringGrid1->currentIndex()))
    QMetaObject::invokeMethod(StringGrid1, "commitData", Q_ARG(QWidget *, editor));
  QString message;
  // SaveGridEdits fills message; any result other than Saved shows it and leaves the window open
  // with the edits in place.
  if (SaveGridEdits(gridName_, Edits(), &message) != GridSaveResult::Saved) {
    ShowHint(message);
    return;
  }
  changed_ = true;
  accept();
}

void TForm_XT_GridConfig::BitBtn2Click() {
  // On failure the table keeps its rows. On success the reloaded rows replace any unsaved edits,
  // and the window stays open.
  if (!RestoreGridDefaults(gridName_)) {
    ShowHint(QStringLiteral("恢复失败！"));
    return;
  }
  LoadGrid();
  // Set even if the user then leaves with 退出, so Execute reports the restore as a change.
  changed_ = true;
  ShowHint(QStringLiteral("恢复成功！"));
}

// The dialog lives on the stack and is destroyed when Execute returns; name and prefix must be set
// before exec because FormShow reads them at the first show.
bool TForm_XT_GridConfig::Execute(QWidget *parent, const QString &gridName, const QString &titlePrefix) {
  TForm_XT_GridConfig form(parent);
  form.SetGridName(gridName);
  form.SetTitlePrefix(titlePrefix);
  form.exec();
  return form.Changed();
}
