/*
 * The entry frames' small widgets. DropBox and NameBox are editable combo boxes that never insert
 * typed text as an item and have no completer; NameBox keeps the typed text when its list is
 * replaced. PickList shows the rows of a PickRowsModel, which holds either a list handed over in
 * full or pages pulled through a PageReader whenever the view or moveSelection asks for more.
 * LineCellDelegate builds frameless one-line cell editors and remembers the last one, so
 * updateEditor can echo text set elsewhere into it. In that editor, Enter commits, closes and
 * emits enterPressed.
 */
#include "receipts/ui/entrywidgets.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/moneytext.h"

DropBox::DropBox(const QString &name, QWidget *parent) : QComboBox(parent) {
  setObjectName(name);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // With no completer, typing is not auto-filled from the box's items.
  setCompleter(nullptr);
}

void DropBox::setText(const QString &t) { setEditText(t); }

NameBox::NameBox(const QString &name, QWidget *parent) : QComboBox(parent) {
  setObjectName(name);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  setCompleter(nullptr);
}

// clear() also empties the edit text of an editable box, so the text is saved first and put back
// after the new items are added.
void NameBox::setNames(const QStringList &names) {
  const QString keep = currentText();
  clear();
  addItems(names);
  setEditText(keep);
}

// Rows of a pick list as read so far, with more on request.
class PickRowsModel : public QAbstractTableModel {
 public:
  PickRowsModel(const QList<PickList::Column> &columns, QObject *parent)
      : QAbstractTableModel(parent), columns_(columns) {}

  // Dropping the reader makes canFetchMore false, so a list given in full never pages.
  void setRows(const QList<QVariantMap> &rows) {
    beginResetModel();
    rows_ = rows;
    reader_ = nullptr;
    more_ = false;
    endResetModel();
  }

  void setPages(const PickList::PageReader &reader, int pageSize) {
    beginResetModel();
    reader_ = reader;
    // A page size of 0 or less becomes 1, so reads always ask for at least one row.
    pageSize_ = qMax(1, pageSize);
    rows_ = reader_(0, pageSize_);
    // A full first page is taken to mean more rows may follow. With a size of 50, 50 rows returned
    // sets more_ and 37 clears it. If exactly 50 rows exist, the next fetch returns nothing and
    // clears more_.
    more_ = rows_.size() == pageSize_;
    endResetModel();
  }

  const QList<QVariantMap> &rows() const { return rows_; }

  int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
  int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns_.size(); }

  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid()) return {};
    const QString &field = columns_.at(index.column()).field;
    if (role == Qt::TextAlignmentRole) return int(NumberColumnAlignment(NumberKindOfField(field), false));
    if (role != Qt::DisplayRole) return {};
    // A field missing from the row gives an empty string to NumberCellText.
    return NumberCellText(NumberKindOfField(field), rows_.at(index.row()).value(field).toString());
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
      return columns_.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  // The view calls fetchMore when it is scrolled to the end while this is true.
  bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && more_; }

  void fetchMore(const QModelIndex &parent) override {
    if (!canFetchMore(parent)) return;
    // The offset is the number of rows already read, so with 50 read the next call is reader_(50,
    // 50).
    const QList<QVariantMap> page = reader_(rows_.size(), pageSize_);
    more_ = page.size() == pageSize_;
    // An empty page returns before beginInsertRows, whose range would otherwise end before it
    // starts.
    if (page.isEmpty()) return;
    beginInsertRows({}, rows_.size(), rows_.size() + page.size() - 1);
    rows_ += page;
    endInsertRows();
  }

 private:
  QList<PickList::Column> columns_;
  QList<QVariantMap> rows_;
  PickList::PageReader reader_;
  int pageSize_ = 1;
  bool more_ = false;
};

PickList::PickList(const QString &name, const QList<Column> &columns, QWidget *parent)
    : QTableView(parent), model_(new PickRowsModel(columns, this)) {
  setObjectName(name);
  setModel(model_);
  for (int i = 0; i < columns.size(); ++i) setColumnWidth(i, columns[i].width);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  // Clicking the list leaves focus in the search box, so typing can go on.
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(
      QStringLiteral("QTableView{alternate-background-color:#ffffe1;}"
                     "QTableView::item:selected{background:aqua;color:black;}"));
  resize(333, 160);
  hide();
  // A click on a row picks it, just as Enter does in keyPressEvent.
  connect(this, &QTableView::clicked, this, [this] { emit picked(); });
}

void PickList::setRows(const QList<QVariantMap> &rows) {
  model_->setRows(rows);
  // The first row is preselected so that Enter picks it at once.
  if (!rows.isEmpty()) selectAt(0);
}

void PickList::setPages(const PageReader &reader, int pageSize) {
  model_->setPages(reader, pageSize);
  if (!model_->rows().isEmpty()) selectAt(0);
}

bool PickList::isEmptyList() const { return model_->rows().isEmpty(); }

int PickList::rowCount() const { return model_->rows().size(); }

int PickList::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QVariantMap PickList::selectedRow() const {
  const int r = currentRow();
  // An out-of-range or missing current row gives an empty map.
  return r >= 0 && r < model_->rows().size() ? model_->rows().at(r) : QVariantMap();
}

void PickList::selectAt(int row) {
  const QModelIndex i = model_->index(row, 0);
  setCurrentIndex(i);
  selectRow(row);
  scrollTo(i);
}

// Pages are read until the wanted row exists or no more remain, then the row is clamped. With 50
// rows read and row 49 current, +1 reads the next page; if that page is empty, row 49 stays
// selected. With no current row (-1), +1 selects row 0.
void PickList::moveSelection(int delta) {
  if (model_->rows().isEmpty()) return;
  const int wanted = currentRow() + delta;
  while (wanted >= model_->rows().size() && model_->canFetchMore({})) model_->fetchMore({});
  selectAt(qBound(0, wanted, static_cast<int>(model_->rows().size()) - 1));
}

void PickList::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit picked();
    return;
  }
  QTableView::keyPressEvent(e);
}

QWidget *LineCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const {
  auto *edit = new QLineEdit(parent);
  edit->setFrame(false);
  // The editor keeps the cell's alignment: numbers stay on the right.
  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  if (alignment.isValid()) edit->setAlignment(Qt::Alignment(alignment.toInt()));
  const int row = index.row();
  const int column = index.column();
  // textEdited fires only for typing, not for setText, so updateEditor's echo does not re-emit
  // cellTyped. Row and column are captured by value for this editor.
  connect(edit, &QLineEdit::textEdited, this,
          [this, row, column](const QString &t) { emit cellTyped(row, column, t); });
  // QPointer turns null when the editor is deleted, so updateEditor skips closed editors.
  editor_ = edit;
  row_ = row;
  column_ = column;
  return edit;
}

bool LineCellDelegate::eventFilter(QObject *editor, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      auto *w = qobject_cast<QWidget *>(editor);
      // The commit comes before closeEditor and enterPressed, so the cell holds the typed value
      // before the frame moves on. Returning true keeps Enter from the line edit.
      emit commitData(w);
      emit closeEditor(w, QAbstractItemDelegate::NoHint);
      emit enterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}

void LineCellDelegate::updateEditor(int row, int column, const QString &text) const {
  // Equal text is left alone, because setText would move the caret to the end.
  if (editor_ && row == row_ && column == column_ && editor_->text() != text) editor_->setText(text);
}
