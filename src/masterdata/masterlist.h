#pragma once
// Reading and batch-writing a master list (rooms, customers): the list
// query with its filter, the search conditions, deletes and category
// updates of single rows.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "masterdata/masterkind.h"

// One list row: the shown texts (code first) and the hidden key, code and
// category key.
struct MasterRow {
  QStringList cells;
  qint64 key = 0;
  QString code;
  qint64 typeId = 0;
};

// A " and …" condition of the list query with its bound values.
struct ListFilter {
  QString condition;
  QVariantList binds;
};

// Every row.
ListFilter AllRowsFilter();
// The rows of a category and its sub-categories (its level code as prefix);
// an empty level code (the root 全部) gives every row.
ListFilter CategoryFilter(const MasterKind &kind, const QString &levelcode);
// The search of the list window: item `item` of kind.searches, the text
// matched literally anywhere in the columns (apostrophes, % and _ are plain
// characters), limited to the category `levelcode` when it is not empty.
// "显示全部" (no columns) gives every row of the category.
ListFilter SearchFilter(const MasterKind &kind, int item, const QString &text, const QString &levelcode);
// The picker's keyword search over kind.fuzzyColumns.
ListFilter KeywordFilter(const MasterKind &kind, const QString &text, const QString &levelcode);
// One row by key.
ListFilter KeyFilter(const MasterKind &kind, qint64 key);

// Reads the rows ordered by code; false (rows untouched) when the query fails.
bool LoadMasterRows(const MasterKind &kind, const ListFilter &filter, QVector<MasterRow> *rows);

bool DeleteMasterRow(const MasterKind &kind, qint64 key);
// Sets the category (0: none) of one row.
bool UpdateMasterCategory(const MasterKind &kind, qint64 key, qint64 typeId);

// `text` with \, % and _ escaped for "like ? escape '\'".
QString LikeEscaped(const QString &text);
