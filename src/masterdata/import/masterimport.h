#pragma once
// Import of one sheet record into the master tables: rooms (aa_goods),
// customers (aa_company) or payment methods (aa_chargetype). Each record is
// checked for a duplicate code or name, gets its category by name, a code
// from the numbering rule when its code is empty, and is inserted in a
// savepoint of its own: a record that fails leaves no row, key or code
// behind, and records before it stay.
#include <QList>
#include <QString>
#include <QStringList>

#include "masterdata/import/sheettable.h"

struct ImportRowResult {
  bool ok = false;
  QString line;  // "导入成功！行(2)" or the error line
};

class MasterImporter {
 public:
  // `columns` holds, per field of the kind (ImportKindOf(mode).fields), the
  // sheet column matched to it or -1.
  MasterImporter(int mode, QList<int> columns);

  ImportRowResult Import(const SheetRecord &record);

  // Texts of the record per field name ("房号", …): trimmed cells, "" for an
  // unmatched field or a missing cell.
  QString Value(const SheetRecord &record, const QString &fieldName) const;
  // A price text as a number; anything that is not a number gives 0.
  static double PriceOf(const QString &text);

 private:
  QString check(const SheetRecord &record, int row, qint64 *categoryKey) const;
  void insert(const SheetRecord &record, qint64 categoryKey);

  int mode_;
  QStringList fieldNames_;
  QList<int> columns_;
};
