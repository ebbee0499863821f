#pragma once
// What the small master lists share: a report-style list with odd rows on
// the info-tip colour and the selected row aqua, sorting by a header click,
// the key kept with each row, and the export of the list as shown.
#include <QObject>
#include <QStringList>

#include "masterdata/smalllistsort.h"

class QTreeWidget;
class QTreeWidgetItem;
struct ExportTable;

// Roles of the hidden cells kept with a row's first column.
inline constexpr int kRowKeyRole = 0x0100;        // Qt::UserRole: the record key
inline constexpr int kRowLoginFlagRole = 0x0101;  // staff: "-1" / "0"

void SetupSmallListView(QTreeWidget *list, const QStringList &captions, const QList<int> &widths);
qint64 RowKey(const QTreeWidgetItem *item);
// The selected row, or null.
QTreeWidgetItem *SelectedRow(const QTreeWidget *list);
// Makes the row current and selected and scrolls to it.
void SelectRow(QTreeWidget *list, QTreeWidgetItem *item);
// The list's visible columns and rows, for ExportListToExcel.
ExportTable ListExportTable(const QTreeWidget *list);

// Sorts the list when a column header is clicked.
class SmallListSorter : public QObject {
  Q_OBJECT
 public:
  explicit SmallListSorter(QTreeWidget *list);
  void SortByColumn(int column);

 private:
  QTreeWidget *list_;
  SmallListSort state_;
};
