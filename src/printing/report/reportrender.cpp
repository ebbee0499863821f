/*
 * Draws prepared pages, whose items are placed in millimetres, by scaling every rectangle to
 * device units with a dots-per-millimetre factor. PaintPage does the drawing; RenderPageImage
 * wraps it for a raster image, and PaintReport for a printer or PDF writer, giving each sheet its
 * own page size. PDF output is then reread and its page boxes set to the exact paper sizes, and a
 * CUPS job with a custom size also asks for that size in points. Export files are written through
 * QSaveFile under OwnerOnlyCreation and RestrictToOwner.
 */
#include "printing/report/reportrender.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>

#include "data/ownerfiles.h"
#include "printing/report/memolayout.h"
#include "printing/report/pdfpagebox.h"

namespace report {

namespace {

// Pen width in device units, never below 0.5; e.g. 0.2 mm at 600 dpi (k ≈ 23.6) gives about 4.7,
// at 96 dpi (k ≈ 3.78) 0.76. Square caps let the separately drawn frame sides meet at the corners.
QPen MakePen(const DrawItem &i, double k) {
  QPen pen(i.color, qMax(0.5, i.penWidth * k));
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

// Draws only the sides whose bits are set in the frame mask; 0 draws nothing. Callers draw it
// after fill and content so the frame lies on top.
void DrawFrame(QPainter &p, const DrawItem &i, const QRectF &r, double k) {
  if (!i.frame) return;
  p.setPen(MakePen(i, k));
  if (i.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (i.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
  if (i.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
  if (i.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

// The offset is in millimetres and is scaled with k like every item; save and restore keep the
// translation and render hints from staying on the caller's painter.
void PaintPage(QPainter &p, const PreparedPage &page, double k, const QPointF &offset) {
  p.save();
  p.translate(offset * k);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const DrawItem &i : page.items) {
    const QRectF r(i.rect.left() * k, i.rect.top() * k, i.rect.width() * k, i.rect.height() * k);
    switch (i.kind) {
      case DrawItem::Text: {
        if (i.fill.isValid()) p.fillRect(r, i.fill);
        if (!i.text.isEmpty()) {
          p.setPen(i.color);
          // The layout is built from the unscaled millimetre size and only scaled while drawing,
          // so line breaks do not depend on the device resolution.
          const MemoLayout layout(i.text, i.font, i.font.pointSize, i.rect.size(), i.halign, i.valign, i.wordWrap);
          layout.draw(p, i.rect.topLeft(), k, i.clip);
        }
        DrawFrame(p, i, r, k);
        break;
      }
      case DrawItem::Line:
        p.setPen(MakePen(i, k));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
      case DrawItem::Rect:
        p.setPen(MakePen(i, k));
        p.setBrush(i.fill.isValid() ? QBrush(i.fill) : Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      case DrawItem::Fill:
        // A Fill item uses its fill colour, or its text colour when no fill is set.
        p.fillRect(r, i.fill.isValid() ? i.fill : i.color);
        break;
      case DrawItem::Image: {
        if (!i.image.isNull()) {
          QRectF target = r;
          // Fits the image inside r without distortion and centres it; e.g. a 200×100 image in a
          // 50×50 box becomes 50×25, placed 12.5 below the box top.
          if (i.keepAspect) {
            const QSizeF s = QSizeF(i.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
          }
          p.drawImage(target, i.image);
        }
        DrawFrame(p, i, r, k);
        break;
      }
    }
  }
  p.restore();
}

QImage RenderPageImage(const PreparedPage &page, double dpi, bool withBackground) {
  // Pixels per millimetre; at 300 dpi k ≈ 11.81, so a 210×297 mm page becomes 2480×3508 pixels.
  // Each side is rounded and kept at least 1 pixel.
  const double k = dpi / 25.4;
  QImage image(qMax(1, qRound(page.width * k)), qMax(1, qRound(page.height * k)), QImage::Format_RGB32);
  // The resolution is stored as dots per metre (dpi / 0.0254) so a saved PNG carries its print
  // size.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter p(&image);
  if (withBackground && !page.background.isNull()) {
    // The scanned form is drawn faded under the items; opacity is set back to 1 before the page
    // itself is painted.
    p.setOpacity(0.45);
    p.drawImage(QRectF(page.backgroundRect.left() * k, page.backgroundRect.top() * k, page.backgroundRect.width() * k,
                       page.backgroundRect.height() * k),
                page.background);
    p.setOpacity(1);
  }
  PaintPage(p, page, k);
  p.end();
  return image;
}

namespace {

QList<QSizeF> PaperSizes(const PreparedReport &report) {
  QList<QSizeF> sizes;
  for (const PreparedPage &page : report.pages) sizes << QSizeF(page.width, page.height);
  return sizes;
}

// Rewrites a finished PDF file with the exact paper sizes.
bool FixPdfFile(const QString &path, const PreparedReport &report) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray pdf = in.readAll();
  in.close();
  // Patches the page boxes in memory and replaces the file through QSaveFile, so a failure at any
  // step returns false and leaves the written PDF as it was.
  if (!SetExactPageBoxes(&pdf, PaperSizes(report))) return false;
  QSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size() && out.commit();
}

// A job sent to a CUPS printer asks for its paper by the name of the page
// size, and CUPS turns a custom one ("Custom.241x140mm") into whole points,
// so a 241 × 140 mm form would come out 683 × 396 pt. Where the printer has
// no paper of that size, the job also asks for the exact size in points
// (hundredths), which CUPS passes on unrounded.
void AskExactPaper(QPrinter *printer, const QSizeF &mm) {
  if (printer->outputFormat() != QPrinter::NativeFormat || !printer->printEngine()) return;
  if (printer->pageLayout().pageSize().id() != QPageSize::Custom) return;
  // The key under which Qt's CUPS engine takes extra job options, as
  // name/value pairs; other print engines ignore it.
  const auto jobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  QStringList options = printer->printEngine()->property(jobOptions).toStringList();
  // Options are name/value pairs, so stepping by two removes an earlier PageSize entry together
  // with its value before the new one is appended.
  for (int i = 0; i + 1 < options.size(); i += 2)
    if (options[i] == QLatin1String("PageSize")) {
      options.remove(i, 2);
      break;
    }
  // E.g. 241 × 140 mm becomes 683.15 × 396.85 points, sent as Custom.683.15x396.85.
  const QSizeF points = mm * (72.0 / 25.4);
  options << QStringLiteral("PageSize")
          << QStringLiteral("Custom.%1x%2").arg(points.width(), 0, 'f', 2).arg(points.height(), 0, 'f', 2);
  printer->printEngine()->setProperty(jobOptions, options);
}

}  // namespace

bool PaintReport(const PreparedReport &report, QPagedPaintDevice *device, QString *error, const PaperOptions &options) {
  if (report.pages.isEmpty()) {
    if (error) *error = QStringLiteral("没有可输出的页面");
    return false;
  }
  // Each sheet gets its prepared page's own size in millimetres, matched exactly, with zero
  // margins and portrait orientation; width and height are used as given.
  auto layoutFor = [](const PreparedPage &pg) {
    return QPageLayout(QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  };
  // The first sheet's layout is set before QPainter::begin starts output; every later sheet gets
  // its layout just before newPage.
  device->setPageLayout(layoutFor(report.pages.first()));
  auto *printer = dynamic_cast<QPrinter *>(device);
  if (printer && !options.documentName.isEmpty()) printer->setDocName(options.documentName);
  if (printer) AskExactPaper(printer, QSizeF(report.pages.first().width, report.pages.first().height));
  QPainter p;
  if (!p.begin(device)) {
    if (error) *error = QStringLiteral("无法开始输出");
    return false;
  }
  for (int n = 0; n < report.pages.size(); ++n) {
    const PreparedPage &page = report.pages[n];
    if (n > 0) {
      device->setPageLayout(layoutFor(page));
      device->newPage();
    }
    // The scale comes from the device's logical dpi, so the same drawing serves the 600 dpi PDF
    // writer and any printer.
    PaintPage(p, page, device->logicalDpiX() / 25.4, options.offset);
  }
  p.end();
  // Only a QPrinter writing a PDF file is patched here; ExportPdf patches its in-memory buffer
  // itself.
  if (printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty() &&
      !FixPdfFile(printer->outputFileName(), report)) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(printer->outputFileName());
    return false;
  }
  return true;
}

bool ExportPdf(const PreparedReport &report, const QString &path, QString *error, const PaperOptions &options) {
  const OwnerOnlyCreation ownerOnly;  // a printed receipt names the guest
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 600 dpi PaintPage draws with about 23.6 device units per millimetre.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("ZEL"));
    writer.setTitle(options.documentName.isEmpty() ? QFileInfo(path).completeBaseName() : options.documentName);
    if (!PaintReport(report, &writer, error, options)) return false;
  }
  // A buffer whose page boxes cannot be set is reported as a write failure and no file is written.
  if (!SetExactPageBoxes(&pdf, PaperSizes(report))) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit() || !RestrictToOwner(path)) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
    return false;
  }
  return true;
}

bool ExportPng(const PreparedReport &report, const QString &path, double dpi, QStringList *files, QString *error) {
  if (report.pages.isEmpty()) {
    if (error) *error = QStringLiteral("没有可输出的页面");
    return false;
  }
  const QFileInfo info(path);
  const OwnerOnlyCreation ownerOnly;
  QStringList written;
  for (int n = 0; n < report.pages.size(); ++n) {
    // The first page keeps path; page n+1 gets _n+1 before the suffix, with png when path has
    // none; e.g. out/bill.png gives out/bill.png, out/bill_2.png, out/bill_3.png.
    const QString name = n == 0 ? path
                                : info.path() + '/' + info.completeBaseName() + QStringLiteral("_%1.").arg(n + 1) +
                                      (info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !RenderPageImage(report.pages[n], dpi).save(&file, "PNG") ||
        !file.commit() || !RestrictToOwner(name)) {
      // Stops at the first failing page; files already written stay on disk and *files is left
      // unchanged.
      if (error) *error = QStringLiteral("无法写入文件：%1").arg(name);
      return false;
    }
    written << name;
  }
  if (files) *files = written;
  return true;
}

}  // namespace report
