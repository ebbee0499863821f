#pragma once
// The lines of the system log window as a table model: columns "操作员",
// "操作时间", "单据编号", "事件", a check box per row, odd rows and ticked rows
// coloured, and sorting by a column.
#include <QAbstractTableModel>
#include <QList>

#include "admin/syslog.h"

class SysLogModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SysLogModel(QObject *parent = nullptr);

  // Reads the lines; ticks are cleared. False when the read failed.
  bool Load(const SqlCondition &condition);
  const SysLogRow &Line(int row) const { return rows_[row]; }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // The check box of the first column: ticks the row and emits TickToggled.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  bool Ticked(int row) const { return row >= 0 && row < ticks_.size() && ticks_[row]; }
  void SetTicked(int row, bool ticked);
  int TickCount() const { return tickCount_; }
  void TickAll();
  void ClearTicks();
  void InvertTicks();
  QList<int> TickedRows() const;
  void RemoveRow(int row);

  // All columns are texts: compared ignoring case; ticks stay with their rows.
  void SortByColumn(int column, bool ascending);

  static QStringList Captions();
  static QList<int> Widths();

  void SetRowColours(const QVariant &oddRows, const QVariant &ticked) {
    oddBrush_ = oddRows;
    tickedBrush_ = ticked;
  }

 signals:
  void TickToggled(int row, bool ticked);

 private:
  QString cell(int row, int column) const;
  QList<SysLogRow> rows_;
  QList<bool> ticks_;
  int tickCount_ = 0;
  QVariant oddBrush_;
  QVariant tickedBrush_;
};
