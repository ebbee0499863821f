#pragma once
// The table of a list view exactly as shown (visible columns in their shown
// order, rows in their sorted order) for ExportListToExcel.
#include "data/listexport.h"

class QAbstractItemView;
class QHeaderView;
class QWidget;

ExportTable ExportTableFromView(QAbstractItemView *view, QHeaderView *header);
// ExportListToExcel of the view; does nothing for an empty list.
void ExportViewToExcel(QAbstractItemView *view, QHeaderView *header);
// The title of the window that holds `widget` (names the suggested file).
QString ExportTitleOf(const QWidget *widget);
// Makes every export ask where to save, in a file dialog (at program start).
void InstallExportSaveDialog();
