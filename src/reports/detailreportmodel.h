#pragma once
// The detail report "单据明细" as a table model for large results: a load
// reads only the line keys in report order and the totals by one aggregate
// query; the cells are read a page at a time when the view shows them, so a
// whole history of millions of lines holds little memory. Sorting orders
// the keys in SQL. The last row is the totals row, as in RunDetailReport.
#include <QHash>
#include <QVariant>
#include <QVector>

#include "reports/querycondition.h"
#include "reports/reportviewmodel.h"

class DetailReportModel : public ReportViewModel {
 public:
  explicit DetailReportModel(QObject *parent = nullptr, int pageRows = 256);

  // Lines meeting the condition with the columns of RunDetailReport. False
  // when the read failed (the report is then empty).
  bool Load(const SqlCondition &condition, int splitCount, const QString &splitWord);
  // The same with the system settings' split count and word.
  bool Load(const SqlCondition &condition);

  const QList<ReportColumn> &Columns() const override { return columns_; }
  // Numbers compare as numbers; ties keep the report order. A split column
  // sorts by the whole payment text.
  void Sort(int column, bool asText, bool ascending) override;

  // Lines shown, without the totals row.
  int LineCount() const { return int(ids_.size()); }
  // Texts of a row (the totals row too), first column first.
  QStringList RowCells(int row) const;
  // The receipt id of a line; empty for the totals row.
  QString RowKey(int row) const;
  // Pages read from the database since the last load (for tests).
  int PagesRead() const { return pagesRead_; }

  // Colours for drawing, set by the screen.
  void SetRowColours(const QVariant &oddRows, const QVariant &totals) {
    oddBrush_ = oddRows;
    totalsBrush_ = totals;
  }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  bool ReadIds(const QString &order);
  bool ReadTotals();
  const ReportRow *Line(int row) const;
  void FetchPage(int row) const;

  int pageRows_;
  QList<ReportColumn> columns_;
  QStringList exprs_;  // SQL of each configured column; empty when unknown
  int configured_ = 0;
  int splitCount_ = 0;
  QChar separator_;
  SqlCondition condition_;
  QVector<qint64> ids_;
  QStringList totals_;
  mutable QHash<qint64, ReportRow> cache_;
  mutable int pagesRead_ = 0;
  mutable bool pageErrorShown_ = false;
  QVariant oddBrush_;
  QVariant totalsBrush_;
};
