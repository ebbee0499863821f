#pragma once
// The receipt list of the query window as a table model. A load reads only
// the matching receipt keys, in list order; the cells are read a page at a
// time when the view first shows them, so a million receipts list quickly
// and hold little memory. Each row also carries the receipt's hidden values
// (saleid, billcode, billtype, printqty) and its tick.
#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include "core/moneytext.h"
#include "data/checkablelistmodel.h"
#include "data/gridconfig.h"
#include "data/listexport.h"
#include "reports/querycondition.h"

class ReceiptListModel : public CheckableListModel, public ExportRowSource {
  Q_OBJECT
 public:
  explicit ReceiptListModel(QObject *parent = nullptr);

  // The configured columns; a field that is not a plain column name is
  // left out. Keeps the rows (call Load afterwards).
  void SetColumns(const QList<AppliedColumn> &columns);
  const QList<AppliedColumn> &Columns() const { return columns_; }

  // Lists the receipts meeting the condition, newest first; ticks are
  // cleared. False when the read failed (the list is then empty).
  bool Load(const SqlCondition &condition);
  // Sorts the current receipts by a column: ascending when `ascending`,
  // numbers compared as numbers when asNumber. Ticks stay with their rows.
  bool Sort(int column, bool asNumber, bool ascending);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  qint64 SaleId(int row) const;
  QString BillCode(int row) const;
  int BillType(int row) const;
  bool Printed(int row) const;
  // Visible texts of a row, first column first.
  QStringList RowTexts(int row) const;
  int RowOf(qint64 saleId) const;

  // The listed receipts in list order by one ordered read of the same
  // statement (receipts saved since the load are left out).
  bool ForEachExportRow(const QList<int> &columns, const ExportRowSink &take, QString *error) const override;

  // Re-reads one row from the database (after a modify).
  void RefreshRow(int row);
  // Shows the printed icon on a row.
  void MarkPrinted(int row);
  void RemoveRow(int row);

  // Icon used for drawing, set by the screen. The blank icon keeps the
  // texts of unprinted rows in line.
  void SetPrintedIcon(const QVariant &printed, const QVariant &notPrinted = QVariant()) {
    printedIcon_ = printed;
    notPrintedIcon_ = notPrinted;
  }

 private:
  struct Cached {
    QStringList cells;
    QString billCode;
    int billType = 0;
    int printQty = 0;
  };
  const Cached *Row(int row) const;
  void FetchPage(int row) const;
  bool ReadIds(const QString &order);

  QList<AppliedColumn> columns_;
  QList<NumberKind> kinds_;  // of columns_: how their cells are written
  SqlCondition condition_;
  QString order_;  // of the keys read
  QVector<qint64> ids_;
  mutable QHash<qint64, Cached> cache_;
  mutable bool pageErrorShown_ = false;
  QSet<qint64> markedPrinted_;
  QVariant printedIcon_;
  QVariant notPrintedIcon_;
};

// True for a plain column name (letters, digits, "_", one optional "x."
// prefix): only such configured fields are put into a SELECT.
bool IsPlainFieldName(const QString &field);
