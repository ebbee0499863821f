#pragma once
// Drawing prepared pages with QPainter: onto a PDF file, a printer, or an
// image for the preview and PNG export.
#include <QImage>
#include <QString>
#include <QStringList>

#include "printing/report/reportengine.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// Draws one page; the painter's origin is the paper's top-left corner and
// one millimetre is dotsPerMm device pixels.
void PaintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);

// One page as an image at the given resolution, on white.
QImage RenderPageImage(const PreparedPage &page, double dpi);

// Every page onto a paged device (a printer or a PDF writer), one sheet per
// page, each sheet sized to its page.
bool PaintReport(const PreparedReport &report, QPagedPaintDevice *device, QString *error);

// Writes the pages to a PDF file (atomically).
bool ExportPdf(const PreparedReport &report, const QString &path, QString *error);

// Writes one PNG per page: the first under `path`, the others with "_2",
// "_3" … before the extension. Returns the files written in *files.
bool ExportPng(const PreparedReport &report, const QString &path, double dpi, QStringList *files, QString *error);

}  // namespace report
