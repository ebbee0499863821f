#pragma once
// The table view of the lists with a check box per row: whole rows
// selected, no editing, fixed row height, the current row aqua like ticked
// ones, Space ticks the current row, and a tick given to one of several
// selected rows goes to all of them.
#include <QTableView>

class CheckableListModel;

// The look of every list table: whole rows selected, no editing, grid, fixed
// row height, no row numbers, and selected rows aqua like ticked ones.
void ApplyListLook(QTableView *view);

class CheckableListView : public QTableView {
  Q_OBJECT
 public:
  explicit CheckableListView(QWidget *parent = nullptr);

  void SetListModel(CheckableListModel *model);
  CheckableListModel *ListModel() const { return model_; }

  // Position (0-based) of the selected row, -1 for none.
  int CurrentRowIndex() const;
  void SelectRow(int row);
  // Selected rows, ascending.
  QList<int> SelectedRowIndexes() const;
  // Ticks or unticks `row` as the operator does, together with every other
  // selected row when `row` is one of several selected.
  void TickLikeUser(int row, bool on);

 signals:
  // The operator changed ticks (by mouse or Space).
  void TicksChangedByUser();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  CheckableListModel *model_ = nullptr;
  bool spreading_ = false;
};
