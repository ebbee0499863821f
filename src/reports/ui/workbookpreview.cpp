/*
 * Builds a standalone preview widget of the first sheet of a workbook, read back through
 * ReadXlsxRows. A read failure shows the error text in place of a table.
 */
#include "reports/ui/workbookpreview.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/listexport.h"
#include "reports/xlsxread.h"

QWidget *NewWorkbookPreview(const QString &path, int maxRows) {
  auto *w = new QWidget;
  w->setObjectName(QStringLiteral("WorkbookPreview"));
  w->setWindowTitle(QFileInfo(path).fileName());
  auto *layout = new QVBoxLayout(w);
  auto *title = new QLabel(QFileInfo(path).fileName() + QStringLiteral(" — 数据表1"));
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  layout->addWidget(title);

  QList<QStringList> rows;
  QString error;
  if (!ReadXlsxRows(path, 1, maxRows, &rows, &error)) {
    layout->addWidget(new QLabel(error));
    return w;
  }
  int columns = 0;
  // Rows may differ in length, so the widest row sets the column count and shorter rows leave
  // their last cells empty.
  for (const QStringList &r : rows) columns = qMax(columns, int(r.size()));
  auto *table = new QTableWidget(int(rows.size()), columns);
  table->setObjectName(QStringLiteral("WorkbookCells"));
  QStringList letters;
  // ColumnLetters counts from 1, as spreadsheet columns do.
  for (int c = 1; c <= columns; ++c) letters << ColumnLetters(c);
  table->setHorizontalHeaderLabels(letters);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) {
      auto *item = new QTableWidgetItem(rows[r][c]);
      if (r == 0) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(0x80, 0x80, 0x80));  // Excel's colour index 16
      }
      table->setItem(r, c, item);
    }
  table->resizeColumnsToContents();
  layout->addWidget(table);
  // Width is the row-number header, the columns and a margin, capped at 1200. Three 100-pixel
  // columns beside a 30-pixel header give 30+4+300+24 = 358. Height allows one default row per
  // read row.
  int width = table->verticalHeader()->width() + 4;
  for (int c = 0; c < columns; ++c) width += table->columnWidth(c);
  w->resize(qMin(1200, width + 24), 80 + table->horizontalHeader()->height() +
                                        int(rows.size()) * table->verticalHeader()->defaultSectionSize());
  return w;
}
