// Tour screens of the printing area.
#include "core/session.h"
#include "data/sharedm.h"
#include "printing/sampleprint.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/printbill.h"
#include "printing/ui/printconfig.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
QString SampleTitle() {
  return (CurrentSession().company.name.isEmpty() ? QStringLiteral("青禾宾馆") : CurrentSession().company.name) + QStringLiteral("收据");
}

QWidget *PreviewOf(const QString &relative) {
  report::PreparedReport prepared;
  QString error;
  PrepareSampleReceipt(AppFile(relative), 3, SampleTitle(), &prepared, &error);
  auto *preview = new TForm_PR_Preview(prepared);
  preview->resize(1100, 700);
  return preview;
}
}  // namespace

void RegisterPrintingTourShots() {
  RegisterTourShot(QStringLiteral("34_print_config"), [] { return new TForm_PR_PrintConfig; });

  RegisterTourShot(QStringLiteral("35_print_config_edit"), [] {
    const QList<StyleRow> rows = LoadPrintStyles();
    return new TForm_PR_PrintConfig_Edit1(rows.isEmpty() ? nullptr : &rows.first(), QString());
  });

  RegisterTourShot(QStringLiteral("36_print_blank_receipt"), [] { return new TForm_SS_PrintNullBill; });

  RegisterTourShot(QStringLiteral("30_print_preview_a4"), [] { return PreviewOf(QStringLiteral("Print/ss_sale1.fr3")); });

  RegisterTourShot(QStringLiteral("31_print_preview_half_sheet"),
                   [] { return PreviewOf(QStringLiteral("Print/ss_sale2.fr3")); });

  RegisterTourShot(QStringLiteral("32_print_preview_sample"),
                   [] { return PreviewOf(QStringLiteral("Print_bak/Sample.fr3")); });

  RegisterTourShot(QStringLiteral("33_report_designer"), []() -> QWidget * {
    auto *designer = new TForm_PR_Designer;
    QString error;
    if (designer->openFile(AppFile(QStringLiteral("Print/ss_sale2.fr3")), &error))
      designer->selectObject(QStringLiteral("Customer"));
    return designer;
  });
}
