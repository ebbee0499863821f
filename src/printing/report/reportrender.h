#pragma once
// Drawing prepared pages with QPainter: onto a PDF file, a printer, or an
// image for the preview and PNG export.
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "printing/report/reportengine.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// Draws one page; the painter's origin is the paper's top-left corner and
// one millimetre is dotsPerMm device pixels. Text is laid out once in
// device-independent units, so every device breaks lines alike.
void PaintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm, const QPointF &offset = QPointF());

// One page as an image at the given resolution, on white; the preview
// shows the scanned form under it, exports never do.
QImage RenderPageImage(const PreparedPage &page, double dpi, bool withBackground = false);

// Every page onto a paged device (a printer or a PDF writer), one sheet per
// page, each sheet sized to its page.
// A PDF written by a QPrinter gets the exact paper size as well.
bool PaintReport(const PreparedReport &report, QPagedPaintDevice *device, QString *error,
                 const PaperOptions &options = PaperOptions());

// Writes the pages to a PDF file (atomically), each page exactly its paper
// size, fonts embedded.
bool ExportPdf(const PreparedReport &report, const QString &path, QString *error,
               const PaperOptions &options = PaperOptions());

// Writes one PNG per page: the first under `path`, the others with "_2",
// "_3" … before the extension. Returns the files written in *files.
bool ExportPng(const PreparedReport &report, const QString &path, double dpi, QStringList *files, QString *error);

}  // namespace report
