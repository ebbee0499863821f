/*
 * Reads one sheet through the import's workbook source and keeps its first rows as text lists.
 */
#include "reports/xlsxread.h"

#include "masterdata/import/workbookfile.h"

bool ReadXlsxRows(const QString &path, int sheet, int maxRows, QList<QStringList> *rows, QString *error) {
  rows->clear();
  const std::unique_ptr<WorkbookSource> source = OpenXlsxSource(path, error);
  if (!source) return false;
  if (sheet < 1 || sheet > source->sheetNames().size()) {
    *error = QStringLiteral("%1 has no sheet %2").arg(path).arg(sheet);
    return false;
  }
  QList<SheetRecord> records;
  // The 1-based sheet becomes 0-based here. On any failure rows stays empty, since it was cleared
  // first.
  if (!source->readRows(sheet - 1, &records, error)) return false;
  for (const SheetRecord &r : records) {
    if (rows->size() >= maxRows) break;
    rows->append(r.cells);
  }
  return true;
}
