#pragma once
// Configurable grid columns (g_config): reading a grid's rows, checking and
// saving the edits of the column configuration window, restoring defaults,
// and the column sets the list grids and the receipt-entry frames apply.
#include <QList>
#include <QString>

// Grid names of g_config.
inline const QString kGridQueryList = QStringLiteral("单据查询主表");
inline const QString kGridEntryLines = QStringLiteral("单据录入明细");
inline const QString kGridDetailReport = QStringLiteral("单据明细");
// "单据汇总" + grouping index 0 (date) … 6 (payment method).
QString SummaryGridName(int grouping);

// Field name of a column without a database field (the entry grid's line
// number); list grids skip it.
inline const QString kNoFieldColumn = QStringLiteral("colno");

// Most columns a list window holds; rows beyond are not shown.
inline constexpr int kMaxGridColumns = 150;
// Caption pairs the receipt-entry frames keep from "单据查询主表".
inline constexpr int kMaxLabelCaptions = 22;

// One g_config row.
struct GridConfigRow {
  qint64 recid = 0;
  QString gridname;
  int colno = 0;
  QString colname;
  QString colcaption;
  int colwidth = 0;
  int alignment = 0;
  QString defaultcaption;
  int defaultwidth = 0;
  int defaultcolno = 0;
  bool rightAligned() const { return alignment != 0; }
};

// Every row of a grid, hidden ones included, by colno then recid. Empty when
// the grid has no rows or the read fails.
QList<GridConfigRow> LoadGridRows(const QString &gridName);

// One row of the configuration window as the user typed it.
struct GridColumnEdit {
  QString defaultCaption;
  QString caption;
  QString width;
  QString order;
};

// The first failing check, top row first, as the message to show; empty when
// every row is acceptable.
QString CheckGridEdits(const QString &gridName, const QList<GridColumnEdit> &rows);

enum class GridSaveResult { Saved, Refused, Failed };

// Checks, then writes every row in one transaction (captions stored exactly as
// typed). Refused: nothing written, *message holds the check's text. Failed:
// a database error rolled everything back, *message is "保存失败！".
GridSaveResult SaveGridEdits(const QString &gridName, const QList<GridColumnEdit> &rows, QString *message);

// Captions, widths and orders of one grid back to their defaults.
bool RestoreGridDefaults(const QString &gridName);

// Every grid back to its defaults, inside the caller's transaction (clearing
// the data). Throws DbError.
void ResetAllGridConfigs();

// A column a list grid shows.
struct AppliedColumn {
  QString field;  // colname: field of the grid's result set
  QString caption;
  int width = 0;
  bool rightAligned = false;  // number column: sorted as a number, totalled
};

// The visible columns of a list grid: width above 0, not the "colno" column,
// by colno then recid, at most kMaxGridColumns.
QList<AppliedColumn> AppliedGridColumns(const QString &gridName);

// head + "," + field for every column: the SELECT field list of a query grid.
QString GridFieldList(const QString &head, const QList<AppliedColumn> &columns);

// Configured caption of a receipt-entry label (pairs of "单据查询主表").
struct LabelCaption {
  QString caption;
  QString defaultCaption;
};
// Up to kMaxLabelCaptions pairs by colno then recid.
QList<LabelCaption> ReceiptLabelCaptions();
// The label text for a field whose built-in caption is defaultCaption:
// configured caption + "：", or defaultCaption + "：" when no row names it.
QString LabelCaptionText(const QList<LabelCaption> &captions, const QString &defaultCaption);

// One column of the receipt-entry line grid, in grid order.
struct EntryGridColumn {
  int width = 0;  // 0 or less: the column is hidden and skipped by Enter
  QString caption;
  QString identity;  // defaultcaption: how the frame finds the column
};
QList<EntryGridColumn> EntryGridColumns();
