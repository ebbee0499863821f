#pragma once
// What a report window needs of its table model besides the item model
// itself: the columns (captions, widths, alignment) and sorting by a column.
#include <QAbstractTableModel>
#include <QList>

#include "reports/reporttable.h"

class ReportViewModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  virtual const QList<ReportColumn> &Columns() const = 0;
  // As text without regard to case, or as numbers.
  virtual void Sort(int column, bool asText, bool ascending) = 0;
};
