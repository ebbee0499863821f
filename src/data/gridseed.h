#pragma once
// Installed g_config rows: the column sets of every configurable grid.
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One installed column: its grid, order, field, caption, width and whether
// it is a number column (right-aligned, totalled).
struct GridSeedRow {
  QString grid;
  int colno = 0;
  QString field;
  QString caption;
  int width = 0;
  bool number = false;
};
QList<GridSeedRow> GridSeedRows();

bool InsertGridSeedRows(QSqlDatabase db, QString *error);

// Puts back every installed column that a grid lacks (found by grid name and
// default caption), with its installed caption, width and order. The names
// of the grids that got rows back go to *restored. False on a database error.
bool RestoreMissingGridRows(QSqlDatabase db, QStringList *restored, QString *error);
