/*
 * Edits one master record in a form of line edits or editable combos, with a category drop-down
 * between fields 2 and 3, and writes each save straight into the list view's model. LoadFromList
 * copies the selected list row, or blanks, into the fields and sets State's baseline. SaveData
 * hands the field values to State.Save, then rewrites or appends the list row and resets the
 * baseline. IsChanged compares the fields with that baseline, and CanClose, used by cancel, close
 * and record stepping, asks whether to save unsaved edits. Subclasses fill fields through
 * FieldLeft when one loses focus.
 */
#include "masterdata/ui/mastereditdialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/moneytext.h"
#include "data/messages.h"
#include "masterdata/ui/categorydropdown.h"
#include "masterdata/ui/masterlistview.h"

// kind_ refers to the caller's MasterKind, which must outlive the dialog. `fields` needs at least
// four entries with a plain edit first: the code field is cast to QLineEdit, and categoryBox_ is
// made only at index 3 yet used throughout.
MasterEditDialog::MasterEditDialog(const MasterKind &kind, const QString &objectName, const QString &title,
                                   const QSize &size, const QList<MasterFieldSetup> &fields, const QString &codeHint,
                                   MasterListView *list, QWidget *parent)
    : QDialog(parent), State(kind), List(list), kind_(kind) {
  setObjectName(objectName);
  setWindowTitle(title);
  auto *form = new QFormLayout;
  for (int i = 0; i < fields.size(); ++i) {
    const MasterFieldSetup &f = fields.at(i);
    QWidget *w;
    if (f.combo) {
      auto *combo = new QComboBox;
      combo->setEditable(true);
      combo->lineEdit()->setMaxLength(f.maxLength);
      // Key presses reach the inner line edit, which eventFilter maps back to the combo; FieldLeft
      // runs only for focus-out seen on the combo itself.
      combo->installEventFilter(this);
      combo->lineEdit()->installEventFilter(this);
      w = combo;
    } else {
      auto *edit = new QLineEdit;
      edit->setMaxLength(f.maxLength);
      edit->installEventFilter(this);
      w = edit;
    }
    w->setObjectName(f.objectName);
    Fields << w;
    if (i == 3) {
      categoryBox_ = new CategoryDropDown;
      categoryBox_->setObjectName(QStringLiteral("BoxType"));
      categoryBox_->SetTable(kind.typeTable, kind.typeKey);
      categoryBox_->Editor()->installEventFilter(this);
      form->addRow(QStringLiteral("类别："), categoryBox_);
    }
    form->addRow(f.label, w);
  }
  auto *code = qobject_cast<QLineEdit *>(Fields.first());
  code->setPlaceholderText(codeHint);
  code->setToolTip(codeHint);
  if (kind.numberField >= 0) SetFieldText(kind.numberField, QStringLiteral("0"));

  previousButton_ = new QPushButton(QStringLiteral("前一记录(&B)"));
  previousButton_->setObjectName(QStringLiteral("SpeedButton1"));
  nextButton_ = new QPushButton(QStringLiteral("后一记录(&N)"));
  nextButton_->setObjectName(QStringLiteral("SpeedButton2"));
  // With auto-default off, Enter presses no button; eventFilter turns it into a move to the next
  // field instead.
  for (QPushButton *b : {previousButton_, nextButton_}) {
    b->setStyleSheet(QStringLiteral("color: blue;"));
    b->setAutoDefault(false);
  }
  saveNewButton_ = new QPushButton(QStringLiteral("保存新增(&S)"));
  saveNewButton_->setObjectName(QStringLiteral("BitBtn1"));
  saveCloseButton_ = new QPushButton(QStringLiteral("保存退出(&A)"));
  saveCloseButton_->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton_ = new QPushButton(QStringLiteral("取消退出(&C)"));
  cancelButton_->setObjectName(QStringLiteral("BitBtn3"));
  for (QPushButton *b : {saveNewButton_, saveCloseButton_, cancelButton_}) b->setAutoDefault(false);
  auto *steps = new QHBoxLayout;
  steps->addWidget(previousButton_);
  steps->addWidget(nextButton_);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(saveNewButton_);
  buttons->addWidget(saveCloseButton_);
  buttons->addWidget(cancelButton_);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(steps);
  layout->addLayout(buttons);
  setFixedSize(size);

  connect(categoryBox_, &CategoryDropDown::CategoryChosen, this, [this] { Fields.at(3)->setFocus(); });
  connect(previousButton_, &QPushButton::clicked, this, &MasterEditDialog::PreviousRecord);
  connect(nextButton_, &QPushButton::clicked, this, &MasterEditDialog::NextRecord);
  connect(saveNewButton_, &QPushButton::clicked, this, [this] { SaveData(true); });
  // closing_ lets a later reject or close event skip the unsaved-changes prompt; a failed save
  // keeps the dialog open.
  connect(saveCloseButton_, &QPushButton::clicked, this, [this] {
    if (SaveData(false)) {
      closing_ = true;
      done(QDialog::Accepted);
    }
  });
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    State.Cancelled = true;
    reject();
  });
}

QString MasterEditDialog::FieldText(int field) const {
  QWidget *w = Fields.value(field);
  if (auto *edit = qobject_cast<QLineEdit *>(w)) return edit->text();
  if (auto *combo = qobject_cast<QComboBox *>(w)) return combo->currentText();
  return QString();
}

void MasterEditDialog::SetFieldText(int field, const QString &text) {
  QWidget *w = Fields.value(field);
  if (auto *edit = qobject_cast<QLineEdit *>(w)) edit->setText(text);
  if (auto *combo = qobject_cast<QComboBox *>(w)) combo->setEditText(text);
}

QStringList MasterEditDialog::FieldValues() const {
  QStringList values;
  for (int i = 0; i < Fields.size(); ++i) values << FieldText(i);
  return values;
}

qint64 MasterEditDialog::TypeId() const { return categoryBox_->CategoryId(); }

// Only the first show loads the form, so showing the dialog again after a hide keeps what was
// typed.
void MasterEditDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  LoadFromList();
  State.Cancelled = false;
}

// Change mode with a selected row fills field i from list cell kind_.ListColumnOfField(i), empty
// when that cell is missing; otherwise the fields are cleared, the amount set to "0" and the
// default category applied.
void MasterEditDialog::LoadFromList() {
  const int row = List ? List->CurrentRowIndex() : -1;
  if (State.ChangeMode && row >= 0) {
    const MasterRow &record = List->Model()->Row(row);
    QStringList values;
    for (int i = 0; i < Fields.size(); ++i) {
      // For example a cell "120" stays "120" in values while the field shows
      // EditableAmountText(120.0).
      values << record.cells.value(kind_.ListColumnOfField(i));
      // The price reads as the list shows it; the stored value stays the
      // one a change is measured against.
      SetFieldText(i, i == kind_.numberField ? EditableAmountText(values.last().toDouble()) : values.last());
    }
    categoryBox_->SetCategoryId(record.typeId);
    State.StartChange(record.key, values, record.typeId);
  } else {
    for (int i = 0; i < Fields.size(); ++i) SetFieldText(i, i == kind_.numberField ? QStringLiteral("0") : QString());
    categoryBox_->SetCategoryId(DefaultTypeId);
    // If a default id above 0 was given but the box still reports 0, the default name is written
    // into its editor so it is at least shown.
    if (DefaultTypeId > 0 && categoryBox_->CategoryId() == 0) categoryBox_->Editor()->setText(DefaultTypeName);
    State.StartNew(categoryBox_->CategoryId());
  }
  auto *code = qobject_cast<QLineEdit *>(Fields.first());
  code->setFocus();
  code->end(false);
}

// Save new always inserts, even from change mode. A change needs a selected list row, else false
// comes back with no message; RecordId is refreshed from that row's key just before saving.
bool MasterEditDialog::SaveData(bool asNew) {
  QStringList values = FieldValues();
  const qint64 typeId = TypeId();
  const bool change = !asNew && State.ChangeMode;
  const int row = List ? List->CurrentRowIndex() : -1;
  if (change && row < 0) return false;
  if (change) State.RecordId = List->Model()->Row(row).key;
  qint64 key = 0;
  const MasterSaveResult result = State.Save(!change, values, typeId, &key);
  // The amount field is rewritten from values after Save whether or not the save worked, so it
  // shows what values then holds.
  if (kind_.numberField >= 0) SetFieldText(kind_.numberField, values.value(kind_.numberField));
  if (!result.Ok()) {
    ShowHint(result.message);
    Fields.value(result.focusField)->setFocus();
    return false;
  }
  // Cells are the field values with the category name inserted at kind_.CategoryColumn(): values
  // [a, b, c] with column 1 give [a, name, b, c].
  MasterRow saved;
  saved.cells = values;
  saved.cells.insert(kind_.CategoryColumn(), categoryBox_->CategoryName());
  saved.key = change ? State.RecordId : key;
  saved.code = values.first();
  saved.typeId = typeId;
  if (List) {
    if (change) {
      List->Model()->SetRow(row, saved);
    } else {
      List->Model()->AppendRow(saved);
      List->SelectRow(List->Model()->rowCount() - 1);
    }
  }
  // After a change the saved values become the new baseline, so IsChanged is false until the next
  // edit; after an insert the form is cleared for another record.
  if (change) {
    State.StartChange(saved.key, values, typeId);
  } else {
    for (int i = 0; i < Fields.size(); ++i) SetFieldText(i, i == kind_.numberField ? QStringLiteral("0") : QString());
    categoryBox_->SetCategoryId(DefaultTypeId);
    State.StartNew(categoryBox_->CategoryId());
    Fields.first()->setFocus();
  }
  return true;
}

bool MasterEditDialog::IsChanged() const { return State.IsChanged(FieldValues(), TypeId()); }

// No prompt when nothing changed or the current mode's save button is disabled. Yes closes only if
// the save works, No discards the edits, and any other answer keeps the dialog open.
bool MasterEditDialog::CanClose() {
  if (!IsChanged()) return true;
  QPushButton *save = State.ChangeMode ? saveCloseButton_ : saveNewButton_;
  if (!save->isEnabled()) return true;
  switch (AskYesNoCancel(MasterMsg::AskSave)) {
    case MsgAnswer::Yes:
      return SaveData(false);
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void MasterEditDialog::reject() {
  if (closing_ || CanClose()) {
    closing_ = true;
    QDialog::reject();
  }
  State.Cancelled = false;
}

void MasterEditDialog::closeEvent(QCloseEvent *event) {
  if (closing_ || CanClose()) {
    closing_ = true;
    event->accept();
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

// ChangeMode is set before the range check, so an out-of-range step stays in change mode without
// reloading: with 5 rows and row 4 current, delta +1 gives target 5 and returns.
void MasterEditDialog::Step(int delta) {
  if (!List || List->Model()->rowCount() == 0) return;
  if (!CanClose()) return;
  State.ChangeMode = true;
  const int row = List->CurrentRowIndex();
  const int target = row + delta;
  if (row < 0 || target < 0 || target >= List->Model()->rowCount()) return;
  List->SelectRow(target);
  LoadFromList();
}

void MasterEditDialog::PreviousRecord() { Step(-1); }

void MasterEditDialog::NextRecord() { Step(1); }

// After the last field, or for a widget not in Fields, focus goes to the first enabled button of
// save new, save and close, cancel.
void MasterEditDialog::MoveFocusAfter(QWidget *widget) {
  if (widget == categoryBox_->Editor()) {
    Fields.at(3)->setFocus();
    return;
  }
  const int index = Fields.indexOf(widget);
  if (index == 2) {
    categoryBox_->setFocus();
  } else if (index >= 0 && index + 1 < Fields.size()) {
    Fields.at(index + 1)->setFocus();
  } else {
    for (QPushButton *b : {saveNewButton_, saveCloseButton_, cancelButton_})
      if (b->isEnabled()) {
        b->setFocus();
        break;
      }
  }
}

bool MasterEditDialog::eventFilter(QObject *watched, QEvent *event) {
  if (!categoryBox_) return QDialog::eventFilter(watched, event);  // still being built
  QWidget *w = qobject_cast<QWidget *>(watched);
  // The combo's line edit stands for the combo.
  if (w && !Fields.contains(w) && w != categoryBox_->Editor() && Fields.contains(w->parentWidget()))
    w = w->parentWidget();
  if (w && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      MoveFocusAfter(w);
      return true;
    }
  }
  // Only focus-out of a field itself counts: a combo's line edit was remapped above, so watched
  // differs from w and it is skipped.
  if (w && event->type() == QEvent::FocusOut && Fields.contains(w) && watched == w) FieldLeft(Fields.indexOf(w));
  return QDialog::eventFilter(watched, event);
}
