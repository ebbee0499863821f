#pragma once
// Puts a grid's configured columns (AppliedGridColumns) onto a list widget:
// header captions, widths and alignment. The header item of each column
// keeps its field name under Qt::UserRole and its NumberKind under
// kNumberKindRole. Existing rows are removed, since
// they no longer match the columns.
#include <QList>
#include <Qt>

#include "data/gridconfig.h"

class QStandardItemModel;
class QStandardItem;
class QTableView;
class QTreeWidget;

// Right-aligned number columns, left-aligned text, both vertically centred.
Qt::Alignment GridColumnAlignment(const AppliedColumn &column);

// Model columns with their header texts; the view (may be null) gets the widths.
void ApplyGridColumns(QStandardItemModel *model, QTableView *view, const QList<AppliedColumn> &columns);
void ApplyGridColumns(QTreeWidget *tree, const QList<AppliedColumn> &columns);

// A read-only cell of a configured column, aligned like the column; amounts
// and quantities are written by the common rule, the text as read is kept
// under kNumberValueRole.
QStandardItem *NewGridCell(const AppliedColumn &column, const QString &text);
