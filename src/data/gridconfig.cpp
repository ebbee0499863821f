/*
 * Reads and writes the g_config rows that set each grid's column captions, widths and order. Edits
 * from the configuration window pass CheckGridEdits, then SaveGridEdits writes them in one
 * transaction, matching rows by grid name and default caption. The restore functions copy the
 * default columns back. AppliedGridColumns, ReceiptLabelCaptions and EntryGridColumns give the
 * views the saved rows ordered by colno, then recid.
 */
#include "data/gridconfig.h"

#include <QSqlQuery>
#include <QtGlobal>

#include "data/database.h"

namespace {

// Default caption of the line-number column; its order must be 0 in every grid.
const QString kLineNoColumn = QStringLiteral("序");

// The entry grid's key column must stay visible and first after "序": the
// frame starts every line there. "房号" is that column in the installed rows;
// "编号" is kept for data files that call it so.
bool isEntryKeyColumn(const QString &defaultCaption) {
  return defaultCaption == QStringLiteral("编号") || defaultCaption == QStringLiteral("房号");
}

bool readInt(const QString &text, int *value) {
  bool ok = false;
  // Trimmed and base 10, so " 12 " reads as 12 while "1.5" and "" fail. *value is untouched on
  // failure.
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

QString refusal(const QString &defaultCaption, const QString &ending) {
  return QStringLiteral("保存失败！列名(") + defaultCaption + ending;
}

// Stops at the first failing check, so a row gives at most one message. A width may be 0 or
// negative, except for the entry grid's key column, which needs at least 1. Order must be 0 for
// "序", at least 1 for other entry-grid rows, and exactly 1 for the key column. For example,
// entry-grid 房号 with width 90 and order 2 fails with the "必须为“1”" message.
QString checkRow(const QString &gridName, const GridColumnEdit &row) {
  const bool entryGrid = gridName == kGridEntryLines;
  const QString widthEnding = QStringLiteral(")的列宽必须为大于0的整数！");
  const QString orderEnding = QStringLiteral(")的顺序必须为大于0的整数！");

  // Only emptiness is checked, so a caption of spaces passes.
  if (row.caption.isEmpty()) return refusal(row.defaultCaption, QStringLiteral(")不能为空！"));

  int width = 0;
  if (!readInt(row.width, &width)) return refusal(row.defaultCaption, widthEnding);
  if (entryGrid && isEntryKeyColumn(row.defaultCaption) && width < 1) return refusal(row.defaultCaption, widthEnding);

  int order = 0;
  if (!readInt(row.order, &order)) return refusal(row.defaultCaption, orderEnding);
  if (entryGrid && row.defaultCaption != kLineNoColumn && order < 1) return refusal(row.defaultCaption, orderEnding);

  if (row.defaultCaption == kLineNoColumn && order != 0)
    return refusal(row.defaultCaption, QStringLiteral(")的顺序必须为“0”！"));
  if (entryGrid && isEntryKeyColumn(row.defaultCaption) && order != 1)
    return refusal(row.defaultCaption, QStringLiteral(")的顺序必须为“1”！"));
  return {};
}

GridConfigRow readRow(const QSqlQuery &q) {
  GridConfigRow r;
  r.recid = q.value(QStringLiteral("recid")).toLongLong();
  r.gridname = q.value(QStringLiteral("gridname")).toString();
  r.colno = q.value(QStringLiteral("colno")).toInt();
  r.colname = q.value(QStringLiteral("colname")).toString();
  r.colcaption = q.value(QStringLiteral("colcaption")).toString();
  // Read as a double and rounded, so a stored 89.6 becomes 90.
  r.colwidth = qRound(q.value(QStringLiteral("colwidth")).toDouble());
  r.alignment = q.value(QStringLiteral("alignment")).toInt();
  r.defaultcaption = q.value(QStringLiteral("defaultcaption")).toString();
  r.defaultwidth = q.value(QStringLiteral("defaultwidth")).toInt();
  r.defaultcolno = q.value(QStringLiteral("defaultcolno")).toInt();
  return r;
}

// recid breaks ties between equal colno values, so the order is stable.
const QString kGridOrder = QStringLiteral("colno asc,recid asc");

}  // namespace

// For example, grouping 3 gives "单据汇总3".
QString SummaryGridName(int grouping) { return QStringLiteral("单据汇总") + QString::number(grouping); }

QList<GridConfigRow> LoadGridRows(const QString &gridName) {
  QList<GridConfigRow> rows;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("g_config"), QStringLiteral("*"), kGridOrder, QStringLiteral(" and gridname=?"),
                  {gridName}))
    return rows;
  while (q.next()) rows.append(readRow(q));
  return rows;
}

QString CheckGridEdits(const QString &gridName, const QList<GridColumnEdit> &rows) {
  for (const GridColumnEdit &row : rows) {
    const QString message = checkRow(gridName, row);
    if (!message.isEmpty()) return message;
  }
  return {};
}

// The checks run again here, so readInt below cannot fail, and its results go unchecked.
GridSaveResult SaveGridEdits(const QString &gridName, const QList<GridColumnEdit> &rows, QString *message) {
  const QString refused = CheckGridEdits(gridName, rows);
  if (!refused.isEmpty()) {
    if (message) *message = refused;
    return GridSaveResult::Refused;
  }
  try {
    Transaction t;
    for (const GridColumnEdit &row : rows) {
      int width = 0;
      int order = 0;
      readInt(row.width, &width);
      readInt(row.order, &order);
      // Each update matches on default caption and grid name. An edit whose default caption the
      // grid lacks changes nothing, and duplicate rows are all set alike.
      ExecSql(
          QStringLiteral("update g_config set colcaption=?,colwidth=?,colno=? where defaultcaption=? and gridname=?"),
          {row.caption, width, order, row.defaultCaption, gridName});
    }
    // A commit that returns false, or a DbError thrown by any update, both end in Failed, with the
    // Transaction left uncommitted.
    if (t.Commit()) return GridSaveResult::Saved;
  } catch (const DbError &) {
  }
  if (message) *message = QStringLiteral("保存失败！");
  return GridSaveResult::Failed;
}

bool RestoreGridDefaults(const QString &gridName) {
  return ExecUpdate(QStringLiteral("g_config"),
                    QStringLiteral("colwidth=defaultwidth,colcaption=defaultcaption,colno=defaultcolno"),
                    QStringLiteral("gridname=?"), {gridName});
}

void ResetAllGridConfigs() {
  // There is no grid filter and no catch: every g_config row is reset, and a DbError reaches the
  // caller.
  ExecSql(QStringLiteral("update g_config set colwidth=defaultwidth,colcaption=defaultcaption,colno=defaultcolno"));
}

QList<AppliedColumn> AppliedGridColumns(const QString &gridName) {
  QList<AppliedColumn> columns;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("g_config"), QStringLiteral("*"), kGridOrder,
                  QStringLiteral(" and gridname=? and colwidth>0"), {gridName}))
    return columns;
  // The limit counts only kept columns, so skipped "colno" rows do not use up places.
  while (q.next() && columns.size() < kMaxGridColumns) {
    const GridConfigRow r = readRow(q);
    // Checked again after rounding: a stored width of 0.3 passes colwidth>0 but rounds to 0.
    if (r.colname == kNoFieldColumn || r.colwidth <= 0) continue;
    columns.append({r.colname, r.colcaption, r.colwidth, r.rightAligned()});
  }
  return columns;
}

QString GridFieldList(const QString &head, const QList<AppliedColumn> &columns) {
  QString fields = head;
  // For example, head "saleid" with columns billcode and amt gives "saleid,billcode,amt". With no
  // columns, the result is head alone.
  for (const AppliedColumn &c : columns) fields += QLatin1Char(',') + c.field;
  return fields;
}

QList<LabelCaption> ReceiptLabelCaptions() {
  QList<LabelCaption> captions;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("g_config"), QStringLiteral("colcaption,defaultcaption"), kGridOrder,
                  QStringLiteral(" and gridname=?"), {kGridQueryList}))
    return captions;
  // Hidden rows are included, unlike in AppliedGridColumns, because a label's caption does not
  // depend on column width.
  while (q.next() && captions.size() < kMaxLabelCaptions)
    captions.append({q.value(0).toString(), q.value(1).toString()});
  return captions;
}

QString LabelCaptionText(const QList<LabelCaption> &captions, const QString &defaultCaption) {
  for (const LabelCaption &c : captions)
    if (c.defaultCaption == defaultCaption) return c.caption + QStringLiteral("：");
  return defaultCaption + QStringLiteral("：");
}

QList<EntryGridColumn> EntryGridColumns() {
  QList<EntryGridColumn> columns;
  QSqlQuery q;
  // Hidden columns are kept along with their width, so the frame can find every column by
  // identity.
  if (!OpenSelect(q, QStringLiteral("g_config"), QStringLiteral("colwidth,colcaption,defaultcaption"), kGridOrder,
                  QStringLiteral(" and gridname=?"), {kGridEntryLines}))
    return columns;
  while (q.next()) columns.append({qRound(q.value(0).toDouble()), q.value(1).toString(), q.value(2).toString()});
  return columns;
}
