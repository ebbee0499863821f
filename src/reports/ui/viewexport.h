#pragma once
// The table of a list view exactly as shown (visible columns in their shown
// order, rows in their sorted order) for ExportListToExcel.
#include "reports/listexport.h"

class QAbstractItemView;
class QHeaderView;

ExportTable ExportTableFromView(QAbstractItemView *view, QHeaderView *header);
// ExportListToExcel of the view; does nothing for an empty list.
void ExportViewToExcel(QAbstractItemView *view, QHeaderView *header);
