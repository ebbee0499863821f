#pragma once
// The lines of the system log window as a table model: columns "操作员",
// "操作时间", "单据编号", "事件", a check box per row, odd rows and ticked rows
// coloured, and sorting by a column.
#include <QList>

#include "admin/syslog.h"
#include "data/checkablelistmodel.h"

class SysLogModel : public CheckableListModel {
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

  void RemoveRow(int row);

  // All columns are texts: compared ignoring case; ticks stay with their rows.
  void SortByColumn(int column, bool ascending);

  static QStringList Captions();
  static QList<int> Widths();

 private:
  QString cell(int row, int column) const;
  QList<SysLogRow> rows_;
};
