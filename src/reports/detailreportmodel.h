#pragma once
// The detail report "单据明细" as a table model for large results: a load
// reads the line count and the totals by one aggregate query. The line keys
// are read in report order a block at a time (a few thousand keys, sorted
// over narrow rows), and the cells of a page of those keys when the view
// shows them. A block that follows one already read starts after that
// block's last line (keyset); any other block is reached by offset from the
// nearest block end known. So the first screen needs no read of every
// matching line, and a whole history of millions of lines holds little
// memory. Sorting orders in SQL with the report order as tie-breaker. The
// last row is the totals row, as in RunDetailReport.
#include <QHash>
#include <QVariant>
#include <QVector>

#include "data/listexport.h"
#include "reports/querycondition.h"
#include "reports/reportviewmodel.h"

class QSqlQuery;

class DetailReportModel : public ReportViewModel, public ExportRowSource {
 public:
  explicit DetailReportModel(QObject *parent = nullptr, int pageRows = 256, int pagesPerBlock = 32);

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
  int LineCount() const { return lineCount_; }
  // Texts of a row (the totals row too), first column first.
  QStringList RowCells(int row) const;
  // The receipt id of a line; empty for the totals row.
  QString RowKey(int row) const;
  // Pages of cells and blocks of keys read since the last load or sort,
  // and the blocks of those reached by offset rather than after a known
  // block (for tests).
  int PagesRead() const { return pagesRead_; }
  int KeyBlocksRead() const { return blocksRead_; }
  int KeyBlocksReadByOffset() const { return blocksByOffset_; }

  // Every line in the shown order by one ordered read, then the totals row.
  bool ForEachExportRow(const QList<int> &columns, const ExportRowSink &take, QString *error) const override;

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
  // One term of the order: an SQL expression and its direction.
  struct OrderTerm {
    QString expr;
    bool ascending = true;
  };

  bool ReadCountAndTotals();
  void ForgetPages();
  const ReportRow *Line(int row) const;
  void FetchPage(int page) const;
  const QVector<qint64> *KeyBlock(int block) const;
  QString OrderBy() const;
  // "The line comes after `end` in the order", null-safe; its values go to binds.
  QString AfterCondition(const QVariantList &end, QVariantList *binds) const;
  // Cells and key of a line read by a statement selecting LineFields().
  ReportRow LineOf(const QSqlQuery &q, int first) const;
  QString LineFields() const;
  void PageReadFailed(const QString &error) const;

  int pageRows_;
  QList<ReportColumn> columns_;
  QStringList exprs_;  // SQL of each configured column; empty when unknown
  int configured_ = 0;
  int splitCount_ = 0;
  QChar separator_;
  SqlCondition condition_;
  QList<OrderTerm> order_;
  int lineCount_ = 0;
  QStringList totals_;
  int pagesPerBlock_;
  mutable QHash<int, QVector<ReportRow>> pages_;
  mutable QHash<int, QVector<qint64>> blocks_;
  // Order values of the last line of every full block read, kept for the
  // whole load: the next block starts right after them.
  mutable QHash<int, QVariantList> blockEnds_;
  mutable int pagesRead_ = 0;
  mutable int blocksRead_ = 0;
  mutable int blocksByOffset_ = 0;
  mutable bool pageErrorShown_ = false;
  QVariant oddBrush_;
  QVariant totalsBrush_;
};
