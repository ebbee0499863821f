/*
 * Supplies the cell editors and colours of the settings grids. SettingsGridDelegate picks an
 * editor per column: an editable combo box where a pick list is set, an EllipsisEditor for the
 * ellipsis column, a line edit otherwise. It caps the editor's length and tracks the open editor
 * so commitOpenEditor can flush it. PaintGridRow and initStyleOption both read the delegate's
 * editable columns, so those must be set before rows are painted.
 */
#include "receipts/ui/systemsettingsgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>
#include <QToolButton>

namespace {
const QColor kInfoYellow(0xFF, 0xFF, 0xE1);  // the system's info background
const QColor kButtonFace(0xF0, 0xF0, 0xF0);
const QColor kAqua(0x00, 0xFF, 0xFF);
}  // namespace

EllipsisEditor::EllipsisEditor(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cfgvaluesEditor"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("cfgvaluesEdit"));
  edit_->setFrame(false);
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("cfgvaluesEllipsis"));
  button_->setText(QStringLiteral("…"));
  // The button takes no focus, so clicking it leaves keyboard focus in the line edit.
  button_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  // Focus the grid gives to the editor goes on to the line edit.
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &EllipsisEditor::ellipsisClicked);
}

SettingsGridDelegate::SettingsGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *SettingsGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const {
  const int column = index.column();
  // A length of 0, also for columns never given one, leaves the editor's default limit.
  const int maxLength = maxLengths_.value(column, 0);
  QWidget *editor = nullptr;
  if (pickLists_.contains(column)) {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is accepted but never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(pickLists_.value(column));
    if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
    editor = combo;
  } else if (column == ellipsisColumn_) {
    auto *e = new EllipsisEditor(parent);
    if (maxLength > 0) e->edit()->setMaxLength(maxLength);
    // createEditor is const, but the signals must be emitted on the delegate itself.
    auto *self = const_cast<SettingsGridDelegate *>(this);
    connect(e, &EllipsisEditor::ellipsisClicked, self, [self, e] {
      const QString answer = self->ask_ ? self->ask_() : QString();
      // An empty answer keeps the editor open with its text unchanged; any other answer is written
      // to the cell and the editor closed at once.
      if (answer.isEmpty()) return;
      e->edit()->setText(answer);
      emit self->commitData(e);
      emit self->closeEditor(e, QAbstractItemDelegate::NoHint);
    });
    editor = e;
  } else {
    auto *line = new QLineEdit(parent);
    if (maxLength > 0) line->setMaxLength(maxLength);
    editor = line;
  }
  // Held as a QPointer, so it reads null once the editor object is deleted.
  openEditor_ = editor;
  return editor;
}

void SettingsGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto *combo = qobject_cast<QComboBox *>(editor))
    combo->setEditText(text);
  else if (auto *e = qobject_cast<EllipsisEditor *>(editor))
    e->edit()->setText(text);
  else if (auto *line = qobject_cast<QLineEdit *>(editor))
    line->setText(text);
}

void SettingsGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
  QString text;
  if (auto *combo = qobject_cast<QComboBox *>(editor))
    text = combo->currentText();
  else if (auto *e = qobject_cast<EllipsisEditor *>(editor))
    text = e->edit()->text();
  else if (auto *line = qobject_cast<QLineEdit *>(editor))
    text = line->text();
  model->setData(index, text, Qt::EditRole);
}

void SettingsGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const {
  // Only the tracked editor clears the pointer; destroying another editor leaves it set.
  if (openEditor_ == editor) openEditor_.clear();
  QStyledItemDelegate::destroyEditor(editor, index);
}

void SettingsGridDelegate::commitOpenEditor() {
  if (!openEditor_) return;
  QWidget *editor = openEditor_;
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SettingsGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // A selected cell in an editable column loses the selection state and is drawn aqua with black
  // text instead; read-only cells keep the normal highlight.
  if (editable_.contains(index.column()) && (option->state & QStyle::State_Selected)) {
    option->state &= ~QStyle::State_Selected;
    option->backgroundBrush = kAqua;
    option->palette.setColor(QPalette::Text, Qt::black);
  }
}

void PaintGridRow(QTableWidget *grid, int row, const SettingsGridDelegate *delegate) {
  // Records count from 1, so row 1 is record 2 and gets coloured: rows 1, 3, 5 … are painted,
  // while rows 0, 2, 4 … have their background cleared to the grid's default.
  const bool evenRecord = (row + 1) % 2 == 0;
  for (int c = 0; c < grid->columnCount(); ++c) {
    QTableWidgetItem *item = grid->item(row, c);
    if (!item) continue;
    if (!evenRecord)
      item->setData(Qt::BackgroundRole, QVariant());
    else
      item->setBackground(delegate->isEditableColumn(c) ? kInfoYellow : kButtonFace);
  }
}
