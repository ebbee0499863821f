/*
 * Turns raw sheet rows into a SheetTable in one pass. Blank rows are skipped, the first filled row
 * becomes the headings and the rest become records. The width is the furthest non-blank cell of
 * any kept row.
 */
#include "masterdata/import/sheettable.h"

namespace {
bool isBlank(const QStringList &cells) {
  for (const QString &c : cells)
    if (!c.trimmed().isEmpty()) return false;
  return true;
}
}  // namespace

SheetTable MakeSheetTable(const QList<SheetRecord> &rows) {
  SheetTable table;
  int width = 0;
  bool haveHeadings = false;
  for (const SheetRecord &r : rows) {
    if (isBlank(r.cells)) continue;
    int last = r.cells.size();
    while (last > 0 && r.cells.at(last - 1).trimmed().isEmpty()) --last;
    width = qMax(width, last);
    if (!haveHeadings) {
      table.headings = r.cells;
      haveHeadings = true;
    } else {
      table.records.append(r);
    }
  }
  while (table.headings.size() > width) table.headings.removeLast();
  while (table.headings.size() < width) table.headings.append(QString());
  for (int k = 0; k < width; ++k) {
    table.headings[k] = table.headings[k].trimmed();
    if (table.headings[k].isEmpty()) table.headings[k] = QStringLiteral("F") + QString::number(k + 1);
  }
  for (SheetRecord &r : table.records)
    if (r.cells.size() > width) r.cells = r.cells.mid(0, width);
  return table;
}
