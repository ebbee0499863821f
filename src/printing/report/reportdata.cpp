/*
 * Keeps every stored row exactly as long as the field list, so value() only has to check its row
 * and field bounds.
 */
#include "printing/report/reportdata.h"

namespace report {

void DataSet::addRow(QVariantList values) {
  while (values.size() < fields_.size()) values.append(QVariant());
  while (values.size() > fields_.size()) values.removeLast();
  rows_.append(values);
}

// An exact match wins; otherwise the first field equal when case is ignored.
int DataSet::fieldIndex(const QString &field) const {
  int i = fields_.indexOf(field);
  if (i >= 0) return i;
  for (i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant DataSet::value(int row, int field) const {
  // Out-of-range indexes, including the row -1 the engine sets for missing rows, give an invalid
  // QVariant, which prints as empty text.
  if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size()) return QVariant();
  return rows_[row][field];
}

}  // namespace report
