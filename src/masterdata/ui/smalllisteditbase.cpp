/*
 * Implements the shared record dialog. The constructor builds the navigation and save buttons and
 * wires them to Navigate and SaveData; the first show loads the selected row or an empty record;
 * the subclass's LoadFrom, IsChanged and SaveRow do the field work. ChangeMode decides whether a
 * save overwrites the selected row or adds one. Escape and navigation pass CanLeave, which offers
 * to save unsaved edits.
 */
#include "masterdata/ui/smalllisteditbase.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "data/messages.h"
#include "masterdata/ui/smalllistview.h"

SmallListEditBase::SmallListEditBase(QTreeWidget *list, bool changeMode, QWidget *parent)
    : QDialog(parent), List(list), ChangeMode(changeMode) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  previousButton_ = new QToolButton(this);
  previousButton_->setObjectName(QStringLiteral("SpeedButton1"));
  previousButton_->setText(QStringLiteral("前一记录(&B)"));
  nextButton_ = new QToolButton(this);
  nextButton_->setObjectName(QStringLiteral("SpeedButton2"));
  nextButton_->setText(QStringLiteral("后一记录(&N)"));
  for (QToolButton *b : {previousButton_, nextButton_}) {
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("color: blue;"));
  }
  saveNewButton_ = new QPushButton(QStringLiteral("保存新增(&S)"), this);
  saveNewButton_->setObjectName(QStringLiteral("BitBtn1"));
  saveCloseButton_ = new QPushButton(QStringLiteral("保存退出(&A)"), this);
  saveCloseButton_->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton_ = new QPushButton(QStringLiteral("取消退出(&C)"), this);
  cancelButton_->setObjectName(QStringLiteral("BitBtn3"));
  // Without auto-default no push button takes Enter, which leaves Enter to the chain handled in
  // eventFilter.
  for (QPushButton *b : {saveNewButton_, saveCloseButton_, cancelButton_}) b->setAutoDefault(false);

  connect(previousButton_, &QToolButton::clicked, this, [this] { Navigate(-1); });
  connect(nextButton_, &QToolButton::clicked, this, [this] { Navigate(1); });
  connect(saveNewButton_, &QPushButton::clicked, this, [this] { SaveData(true); });
  // 保存退出 closes only when the save worked; a failed save keeps the dialog open with its message
  // shown.
  connect(saveCloseButton_, &QPushButton::clicked, this, [this] {
    if (SaveData(false)) done(QDialog::Accepted);
  });
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    // Marks the dialog cancelled so CanLeave, called from reject, lets it close without asking
    // about unsaved edits.
    Cancelled = true;
    reject();
  });
}

QHBoxLayout *SmallListEditBase::ButtonRow() {
  auto *row = new QHBoxLayout;
  row->addWidget(previousButton_);
  row->addWidget(nextButton_);
  row->addStretch(1);
  row->addWidget(saveNewButton_);
  row->addWidget(saveCloseButton_);
  row->addWidget(cancelButton_);
  return row;
}

void SmallListEditBase::SetEnterChain(const QList<QWidget *> &fields) {
  chain_ = fields;
  for (QWidget *w : fields) w->installEventFilter(this);
}

void SmallListEditBase::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Loads only on the first show, so a dialog hidden and shown again keeps its edits.
  if (started_) return;
  started_ = true;
  LoadFrom(ChangeMode ? SelectedRow(List) : nullptr);
}

bool SmallListEditBase::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int at = chain_.indexOf(static_cast<QWidget *>(watched));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
      if (at + 1 < chain_.size()) {
        chain_.at(at + 1)->setFocus();
      } else {
        // After the last field, focus goes to the first enabled and visible button, 保存新增 ahead of
        // 保存退出.
        for (QPushButton *b : {saveNewButton_, saveCloseButton_, cancelButton_}) {
          if (b->isEnabled() && b->isVisible()) {
            b->setFocus();
            break;
          }
        }
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool SmallListEditBase::SaveData(bool asNew) {
  // 保存新增 always saves a new record, even while an existing row is being edited.
  const bool changeMode = ChangeMode && !asNew;
  QTreeWidgetItem *row = changeMode ? SelectedRow(List) : nullptr;
  // Editing needs a selected row to write into; without one nothing is saved.
  if (changeMode && !row) return false;
  if (!SaveRow(changeMode, row)) return false;
  if (changeMode) {
    // Reloading the saved row resets the remembered values, so IsChanged is false afterwards.
    LoadFrom(row);
  } else {
    // The emptied fields are a new record: a later 保存退出 adds it rather
    // than overwriting the row just added.
    ChangeMode = false;
    LoadFrom(nullptr);
  }
  return true;
}

void SmallListEditBase::Navigate(int step) {
  if (List->topLevelItemCount() == 0 || !CanLeave()) return;
  // Moving to a row always means editing it, whatever mode the dialog opened in.
  ChangeMode = true;
  QTreeWidgetItem *current = SelectedRow(List);
  const int at = current ? List->indexOfTopLevelItem(current) : -1;
  // With no selection it starts at the first row. For example, with three rows and the last one
  // selected, +1 gives 3, which is out of range, so the last row stays selected and is reloaded.
  const int next = at < 0 ? 0 : at + step;
  if (next >= 0 && next < List->topLevelItemCount()) SelectRow(List, List->topLevelItem(next));
  List->setFocus();
  LoadFrom(SelectedRow(List));
}

// Unsaved changes: Yes saves in the current mode, No lets go, Cancel stays.
bool SmallListEditBase::CanLeave() {
  if (Cancelled || !IsChanged()) return true;
  const QPushButton *saveButton = ChangeMode ? saveCloseButton_ : saveNewButton_;
  // If the save button of the current mode is disabled, the edits cannot be saved, so leaving is
  // allowed without asking.
  if (!saveButton->isEnabled()) return true;
  switch (AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))) {
    case MsgAnswer::Yes:
      return SaveData(false);
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void SmallListEditBase::reject() {
  if (CanLeave()) QDialog::reject();
}
