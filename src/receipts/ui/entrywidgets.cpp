#include "receipts/ui/entrywidgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

DropBox::DropBox(const QString &name, QWidget *parent) : QComboBox(parent) {
  setObjectName(name);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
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

void NameBox::setNames(const QStringList &names) {
  const QString keep = currentText();
  clear();
  addItems(names);
  setEditText(keep);
}

PickList::PickList(const QString &name, const QList<Column> &columns, QWidget *parent)
    : QTableWidget(parent), columns_(columns) {
  setObjectName(name);
  setColumnCount(columns.size());
  QStringList captions;
  for (int i = 0; i < columns.size(); ++i) {
    captions << columns[i].caption;
    setColumnWidth(i, columns[i].width);
  }
  setHorizontalHeaderLabels(captions);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(QStringLiteral("QTableWidget{alternate-background-color:#ffffe1;}"
                               "QTableWidget::item:selected{background:aqua;color:black;}"));
  resize(333, 160);
  hide();
  connect(this, &QTableWidget::cellClicked, this, [this] { emit picked(); });
}

void PickList::setRows(const QList<QVariantMap> &rows) {
  rows_ = rows;
  setRowCount(rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns_.size(); ++c)
      setItem(r, c, new QTableWidgetItem(rows[r].value(columns_[c].field).toString()));
  if (!rows.isEmpty()) selectRow(0);
}

QVariantMap PickList::selectedRow() const {
  const int r = currentRow();
  return r >= 0 && r < rows_.size() ? rows_[r] : QVariantMap();
}

void PickList::moveSelection(int delta) {
  if (rows_.isEmpty()) return;
  const int r = qBound(0, currentRow() + delta, rows_.size() - 1);
  selectRow(r);
  scrollToItem(item(r, 0));
}

void PickList::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit picked();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

QWidget *LineCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const {
  auto *edit = new QLineEdit(parent);
  edit->setFrame(false);
  const int row = index.row();
  const int column = index.column();
  connect(edit, &QLineEdit::textEdited, this, [this, row, column](const QString &t) { emit cellTyped(row, column, t); });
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
      emit commitData(w);
      emit closeEditor(w, QAbstractItemDelegate::NoHint);
      emit enterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}

void LineCellDelegate::updateEditor(int row, int column, const QString &text) const {
  if (editor_ && row == row_ && column == column_ && editor_->text() != text) editor_->setText(text);
}
