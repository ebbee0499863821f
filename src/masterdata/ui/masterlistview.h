#pragma once
// The list of a master-data window (rooms, customers): a checkable list
// whose number columns are right-aligned, a click on a column header sorts
// (number columns as numbers, the others as text; one direction flag for
// all columns flips before every sort), and the counts the status panels
// show. Holds tens of thousands of rows.
#include <QVector>

#include "core/moneytext.h"
#include "data/checkablelistmodel.h"
#include "masterdata/masterlist.h"
#include "widgets/checkablelistview.h"

class MasterListModel : public CheckableListModel {
  Q_OBJECT
 public:
  MasterListModel(const QStringList &headers, const QList<bool> &numberColumns, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetRows(QVector<MasterRow> rows);
  const MasterRow &Row(int row) const { return rows_.at(row); }
  void SetRow(int row, const MasterRow &data);  // keeps the tick
  void AppendRow(const MasterRow &data);
  void RemoveRow(int row);
  // Removes many rows at once (a batch delete of thousands stays quick).
  void RemoveRows(QList<int> rows);
  int RowOfKey(qint64 key) const;

  bool IsNumberColumn(int column) const { return numberColumns_.value(column); }
  // The one number column of the master lists is the room's price.
  NumberKind KindOf(int column) const { return IsNumberColumn(column) ? NumberKind::Amount : NumberKind::None; }
  // Sorts by `column`: text columns compare case-insensitively, number
  // columns by value; `flip` reverses the sense (see MasterListView).
  void SortBy(int column, bool asText, bool flip);

 private:
  QStringList headers_;
  QList<bool> numberColumns_;
  QVector<MasterRow> rows_;
};

class MasterListView : public CheckableListView {
  Q_OBJECT
 public:
  MasterListView(const QStringList &headers, const QList<int> &widths, const QList<bool> &numberColumns,
                 QWidget *parent = nullptr);

  MasterListModel *Model() const { return model_; }

  // Sort state: the last clicked column, whether it sorts as text, and the
  // one direction flag (true when the view is made, flipped before a sort).
  int SortColumn = -1;
  bool SortAsText = true;
  bool SortFlip = true;
  // Sorts as a click on the column header does.
  void ClickColumn(int column);

  // Replaces the rows and selects the first one.
  void SetRows(QVector<MasterRow> rows);

 signals:
  // Row counts or the current row changed: the status panels follow.
  void CountsChanged();
  void RowActivated(int row);

 private:
  MasterListModel *model_;
};
