/*
 * Builds report tables row by row. Reset sets the columns and zero totals. AddRow pads the cells
 * to the column count and adds each totalled column's number to its total. AddTotalsRow writes
 * those totals as the last row. Cell texts come from ReportValueText and are read back by
 * ReportNumber, which SortReportRows also uses for numeric order.
 */
#include "reports/reporttable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// The value of `v` written with 15 significant digits and read back.
double roundedTo15Digits(double v) {
  // In general format with 15 digits, 0.1+0.2 (0.30000000000000004) is written "0.3" and read back
  // as 0.3, so the totals keep no binary noise.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  double back = 0;
  std::from_chars(text, written.ptr, back);
  return back;
}
}  // namespace

QList<ReportColumn> ReportTable::FromGrid(const QList<AppliedColumn> &applied) {
  QList<ReportColumn> columns;
  for (const AppliedColumn &a : applied)
    columns.append({a.field, a.caption, a.width, a.rightAligned, a.rightAligned, NumberKindOfField(a.field)});
  return columns;
}

void ReportTable::Reset(const QList<ReportColumn> &newColumns) {
  columns = newColumns;
  rows.clear();
  totals = QVector<double>(columns.size(), 0.0);
}

void ReportTable::AddRow(const QStringList &cells, const QString &key) {
  ReportRow row;
  row.cells = cells;
  while (row.cells.size() < columns.size()) row.cells.append(QString());
  for (int i = 0; i < columns.size(); ++i) {
    if (!columns[i].totalled) continue;
    // A total that has overflowed to a non-finite value starts again from 0.
    const double before = std::isfinite(totals[i]) ? totals[i] : 0.0;
    totals[i] = roundedTo15Digits(before + ReportNumber(row.cells[i]));
  }
  row.key = key;
  rows.append(row);
}

void ReportTable::AddTotalsRow() {
  // With no rows there is no totals row, so an empty report stays empty.
  if (rows.isEmpty()) return;
  QStringList cells;
  for (int i = 0; i < columns.size(); ++i)
    cells << (columns[i].totalled ? QString::number(totals.value(i), 'g', 15) : QStringLiteral("-"));
  rows.append({cells, QString()});
}

QString ReportValueText(const QVariant &value) {
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Doubles are written to 15 significant digits, so a stored 0.1 shows as "0.1".
      return QString::number(value.toDouble(), 'g', 15);
    default:
      return value.toString();
  }
}

double ReportNumber(const QString &text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Text that is not a number, and a parsed value that is not finite, both count as 0.
  return ok && std::isfinite(v) ? v : 0.0;
}

void SortReportRows(ReportTable &table, int column, bool asText, bool ascending) {
  // A column outside the table leaves the rows as they are.
  if (column < 0 || column >= table.columns.size()) return;
  auto compare = [column, asText](const ReportRow &x, const ReportRow &y) -> int {
    if (asText) return x.cells.value(column).compare(y.cells.value(column), Qt::CaseInsensitive);
    // The difference is scaled by 10000 and truncated. For 1.00005 against 1.0 it is 0.5,
    // truncated to 0, so the two are equal. For 2.5 against 1.5 it is 10000, so the result is 1.
    const double d = (ReportNumber(x.cells.value(column)) - ReportNumber(y.cells.value(column))) * 10000.0;
    const double t = std::trunc(d);
    return t < 0 ? -1 : (t > 0 ? 1 : 0);
  };
  // A stable sort keeps rows that compare equal in their current order.
  std::stable_sort(table.rows.begin(), table.rows.end(), [&](const ReportRow &x, const ReportRow &y) {
    const int c = compare(x, y);
    return ascending ? c < 0 : c > 0;
  });
}
