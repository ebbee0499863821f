#pragma once
// The record dialog behaviour the small lists share: it works on the list
// directly (loads from its selected row, writes saved rows back into it),
// walks it with 前一记录/后一记录, moves on with Enter and offers unsaved
// changes for saving when it closes.
#include <QDialog>
#include <QList>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class SmallListEditBase : public QDialog {
  Q_OBJECT
 public:
  SmallListEditBase(QTreeWidget *list, bool changeMode, QWidget *parent);

  QTreeWidget *List;
  bool ChangeMode;
  bool Cancelled = false;

  // Saves as a new record (asNew) or in the current mode; on success the
  // list is updated and the dialog reloads (emptied after a new record).
  bool SaveData(bool asNew);
  // 前一记录 (-1) / 后一记录 (+1).
  void Navigate(int step);

 public slots:
  void reject() override;

 protected:
  // Fills the fields from the row (null: an empty new record) and remembers
  // the loaded values.
  virtual void LoadFrom(QTreeWidgetItem *row) = 0;
  virtual bool IsChanged() const = 0;
  // Saves; on failure shows the message and focuses the field at fault. On
  // success writes the row into `row` (null: appends a new one, selected).
  virtual bool SaveRow(bool changeMode, QTreeWidgetItem *row) = 0;
  // Fields Enter walks through, in order; after the last the first enabled
  // save button gets the focus.
  void SetEnterChain(const QList<QWidget *> &fields);
  // The navigation and save buttons, laid out in one row.
  QHBoxLayout *ButtonRow();
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool CanLeave();
  QList<QWidget *> chain_;
  bool started_ = false;
  QToolButton *previousButton_ = nullptr;   // 前一记录
  QToolButton *nextButton_ = nullptr;       // 后一记录
  QPushButton *saveNewButton_ = nullptr;    // 保存新增
  QPushButton *saveCloseButton_ = nullptr;  // 保存退出
  QPushButton *cancelButton_ = nullptr;     // 取消退出
};
