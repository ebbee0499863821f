// Tour screens of the printing area.
#include <QBuffer>

#include "core/session.h"
#include "data/database.h"
#include "printing/calibrationpage.h"
#include "printing/printfields.h"
#include "printing/report/reportrender.h"
#include "printing/sampleprint.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/printbill.h"
#include "printing/ui/printconfig.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"
#include "printing/ui/screenfit.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// Joins the session's company name, or a fixed sample name when that name is empty, with a fixed
// receipt suffix.
QString SampleTitle() {
  return (CurrentSession().company.name.isEmpty() ? QStringLiteral("青禾宾馆") : CurrentSession().company.name) +
         QStringLiteral("收据");
}

// Resolves the report file against the program directory, prepares a sample receipt from it with
// this title and wraps the prepared report in a preview dialog fitted into 1100x700.
QWidget *PreviewOf(const QString &relative) {
  report::PreparedReport prepared;
  QString error;
  PrepareSampleReceipt(AppFile(relative), 3, SampleTitle(), &prepared, &error);
  auto *preview = new ReportPreviewDialog(prepared);
  FitToScreen(preview, QSize(1100, 700));
  return preview;
}
}  // namespace

void RegisterPrintingTourShots() {
  RegisterTourShot(QStringLiteral("34_print_config"), [] { return new PrintStyleListDialog; });

  RegisterTourShot(QStringLiteral("35_print_config_edit"), [] {
    const QList<StyleRow> rows = LoadPrintStyles();
    // The edit dialog gets the first stored print style, or nullptr when no styles are stored.
    return new PrintStyleEditDialog(rows.isEmpty() ? nullptr : &rows.first(), QString());
  });

  RegisterTourShot(QStringLiteral("36_print_blank_receipt"), [] { return new BlankReceiptPrintDialog; });

  RegisterTourShot(QStringLiteral("30_print_preview_a4"),
                   [] { return PreviewOf(QStringLiteral("Print/ss_sale1.fr3")); });

  RegisterTourShot(QStringLiteral("31_print_preview_half_sheet"),
                   [] { return PreviewOf(QStringLiteral("Print/ss_sale2.fr3")); });

  RegisterTourShot(QStringLiteral("32_print_preview_sample"),
                   [] { return PreviewOf(QStringLiteral("Print_bak/Sample.fr3")); });

  RegisterTourShot(QStringLiteral("37_print_calibration_page"), []() -> QWidget * {
    // Previews the page built by CalibrationReport, fitted into the same 1100x700 as the other
    // previews.
    auto *preview = new ReportPreviewDialog(CalibrationReport(241, 140));
    FitToScreen(preview, QSize(1100, 700));
    return preview;
  });

  // The designer over a scan of the form: here the blank half-sheet form
  // itself, drawn slightly shifted and tinted as a scanner would give it.
  RegisterTourShot(QStringLiteral("38_report_designer_scan"), []() -> QWidget * {
    auto *designer = new ReportDesignerDialog;
    QString error;
    const QString path = AppFile(QStringLiteral("Print/ss_sale2.fr3"));
    // When the form file cannot be opened, the empty designer is still returned so the shot has a
    // widget to grab.
    if (!designer->openFile(path, &error)) return designer;
    // A second engine on the same file, with both data sets empty and the Title object's text
    // cleared, gives a page with only the form's fixed parts.
    report::ReportEngine blank;
    if (blank.loadFromFile(path, &error)) {
      blank.setDataSet(EmptyHeaderDataSet());
      blank.setDataSet(EmptyLineDataSet());
      blank.setObjectText(QStringLiteral("Title"), QString());
      blank.prepare();
    }
    // Stays false when loading failed, since nothing was prepared; the designer then keeps its
    // normal background.
    if (!blank.prepared().pages.isEmpty()) {
      QImage scan = report::RenderPageImage(blank.prepared().pages.first(), 100).convertToFormat(QImage::Format_RGB32);
      // Every pixel whose red component is below 200 becomes (200,60,60): black ink (0,0,0) turns
      // reddish, while white (255,255,255) stays white, which gives the tinted look.
      for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
          if (qRed(scan.pixel(x, y)) < 200) scan.setPixel(x, y, qRgb(200, 60, 60));
      // The page background is stored as PNG bytes, so the image is encoded into memory here.
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      scan.save(&buffer, "PNG");
      designer->document().editPage([&png](report::ReportPage &p) {
        p.background = png;
        // Offsets the background by 1.5 across and -0.8 down at the page's own size, so the scan
        // sits slightly shifted under the designed objects.
        p.backgroundRect = QRectF(1.5, -0.8, p.width(), p.height());
      });
    }
    designer->selectObject(QStringLiteral("Customer"));
    return designer;
  });

  RegisterTourShot(QStringLiteral("33_report_designer"), []() -> QWidget * {
    auto *designer = new ReportDesignerDialog;
    QString error;
    // Selects the object only when the file opened, as the selection needs the loaded form.
    if (designer->openFile(AppFile(QStringLiteral("Print/ss_sale2.fr3")), &error))
      designer->selectObject(QStringLiteral("Customer"));
    return designer;
  });
}
