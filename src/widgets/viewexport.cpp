/*
 * Turns a list view into an ExportTable and hands it to the Excel export. Columns come from the
 * header in visual order, hidden ones skipped, each with its caption, width, alignment and number
 * kind. Rows are read on demand through the row closure. A model that is also an ExportRowSource
 * adds forEachRow to pass all rows in one pass. InstallExportSaveDialog plugs a save-file dialog
 * into the export.
 */
#include "widgets/viewexport.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>

ExportTable ExportTableFromView(QAbstractItemView *view, QHeaderView *header) {
  ExportTable t;
  QAbstractItemModel *model = view->model();
  if (!model) return t;
  QList<int> columns;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (logical < 0 || header->isSectionHidden(logical)) continue;
    columns.append(logical);
    t.captions.append(model->headerData(logical, Qt::Horizontal).toString());
    t.widths.append(header->sectionSize(logical));
    const auto align = Qt::Alignment(model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    t.rightAligned.append(align.testFlag(Qt::AlignRight));
    t.kinds.append(NumberKind(model->headerData(logical, Qt::Horizontal, kNumberKindRole).toInt()));
  }
  t.title = ExportTitleOf(view);
  t.rowCount = model->rowCount();
  const QList<NumberKind> kinds = t.kinds;
  // The closure keeps the raw model pointer plus copies of the column and kind lists, so it reads
  // the model as it is when called and must not be used after the model is gone.
  t.row = [model, columns, kinds](int r) {
    QStringList cells;
    for (int i = 0; i < columns.size(); ++i) {
      const QModelIndex index = model->index(r, columns[i]);
      // Amounts go out as read, not as rounded for the screen.
      const QVariant value = kinds[i] == NumberKind::None ? QVariant() : index.data(kNumberValueRole);
      // A numeric column falls back to the display text when the model gives no raw value for the
      // cell.
      cells.append(value.isValid() ? value.toString() : index.data().toString());
    }
    return cells;
  };
  // A model over a large store reads its rows in one pass.
  if (const auto *source = dynamic_cast<const ExportRowSource *>(model))
    t.forEachRow = [source, columns](const ExportRowSink &take, QString *error) {
      return source->ForEachExportRow(columns, take, error);
    };
  return t;
}

void ExportViewToExcel(QAbstractItemView *view, QHeaderView *header) {
  ExportListToExcel(ExportTableFromView(view, header));
}

QString ExportTitleOf(const QWidget *widget) {
  // The nearest window title: the list window, not the main window around it.
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (!w->windowTitle().isEmpty()) return w->windowTitle();
  return {};
}

void InstallExportSaveDialog() {
  SetExportPathChooser([](const QString &suggested) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("导出Excel"), suggested,
                                        QStringLiteral("Excel文件 (*.xlsx)"));
  });
}
