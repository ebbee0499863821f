#pragma once
// The table a summary or detail report shows: its columns, its rows with
// one hidden value each (group key or receipt id; empty for the totals row)
// and the running column totals that make the totals row.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/moneytext.h"
#include "data/gridconfig.h"

struct ReportColumn {
  QString field;
  QString caption;
  int width = 0;
  bool rightAligned = false;
  bool totalled = false;               // summed in the totals row; otherwise its total is "-"
  NumberKind kind = NumberKind::None;  // how the screens write its cells
};

struct ReportRow {
  QStringList cells;  // one text per column
  QString key;        // hidden value; empty for the totals row
};

struct ReportTable {
  QList<ReportColumn> columns;
  QVector<ReportRow> rows;
  // Running totals, rounded to 15 significant digits after every row just
  // as the totals row shows them; kept as numbers so a row costs no parsing
  // of the totals.
  QVector<double> totals;

  // Columns from a grid's configuration; right-aligned ones are totalled,
  // money and quantity fields are known by name.
  static QList<ReportColumn> FromGrid(const QList<AppliedColumn> &applied);

  // New columns, no rows, every total "0".
  void Reset(const QList<ReportColumn> &newColumns);
  // Appends a row and adds its values to the totals.
  void AddRow(const QStringList &cells, const QString &key);
  // The totals row (hidden value empty); nothing when there are no rows.
  void AddTotalsRow();
};

// Text of a value read from the database: numbers as general decimal text
// of up to 15 significant digits, others as they are.
QString ReportValueText(const QVariant &value);

// A cell's number: 0 for a text that is not one.
double ReportNumber(const QString &text);

// Sorts the rows by a column, stably: as text without regard to case, or as
// numbers that count as equal when they differ by less than 0.0001.
void SortReportRows(ReportTable &table, int column, bool asText, bool ascending);
