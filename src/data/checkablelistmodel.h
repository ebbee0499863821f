#pragma once
// What every list with a check box per row shares: the ticks (kept per row,
// counted), the check box in the first column, ticking all, none or the
// other rows, and the colours of odd and ticked rows. A subclass holds the
// rows; it calls ResetTicks, RemoveTickAt and ReorderTicks when its rows
// change, and asks TickData for the check and background roles.
#include <QAbstractTableModel>
#include <QList>
#include <QVariant>
#include <QVector>

class CheckableListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CheckableListModel(QObject *parent = nullptr);

  bool Ticked(int row) const { return row >= 0 && row < ticks_.size() && ticks_[row]; }
  void SetTicked(int row, bool ticked);
  int TickCount() const { return tickCount_; }
  void TickAll();
  void ClearTicks();
  void InvertTicks();
  // Rows ticked, in list order.
  QList<int> TickedRows() const;

  // Brushes (or colours) of odd rows and of ticked rows; ticked wins.
  void SetRowColours(const QVariant &oddRows, const QVariant &ticked) {
    oddBrush_ = oddRows;
    tickedBrush_ = ticked;
  }

  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // The check box of the first column: ticks the row and emits TickToggled.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

 signals:
  // The user changed a tick through the check box.
  void TickToggled(int row, bool ticked);

 protected:
  // The check state (first column) and background of a cell; an invalid
  // value for any other role.
  QVariant TickData(const QModelIndex &index, int role) const;
  // `rows` rows, none ticked. Call between begin/endResetModel.
  void ResetTicks(int rows);
  // Call between beginInsertRows/endInsertRows and begin/endRemoveRows.
  void InsertTickAt(int row, bool ticked = false);
  void RemoveTickAt(int row);
  // The rows were put in a new order: order[i] is the old place of new row i.
  void ReorderTicks(const QList<int> &order);
  // Every row from `first` on repaints (ticks or the odd-row colour moved).
  void RowsChangedFrom(int first);

 private:
  QVector<char> ticks_;
  int tickCount_ = 0;
  QVariant oddBrush_;
  QVariant tickedBrush_;
};
