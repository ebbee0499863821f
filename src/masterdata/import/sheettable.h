#pragma once
// A worksheet read as a table: the first filled row gives the column
// headings, every later filled row is a record. Cells are texts as the sheet
// shows them; rows keep their sheet row numbers (the first record of a sheet
// whose headings stand in row 1 is row 2).
#include <QList>
#include <QString>
#include <QStringList>

struct SheetRecord {
  int row = 0;        // 1-based row number in the sheet
  QStringList cells;  // may be shorter than the headings: missing cells are empty
  QString cell(int column) const { return cells.value(column); }
};

struct SheetTable {
  QStringList headings;
  QList<SheetRecord> records;
};

// Builds the table from raw rows (row number, cells): blank rows are left
// out, trailing columns that are blank in every row are dropped, headings are
// trimmed and a blank heading is named F<column> so the column can be chosen.
SheetTable MakeSheetTable(const QList<SheetRecord> &rows);
