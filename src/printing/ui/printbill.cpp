/*
 * Runs receipt printing. PrintBill and PrintBillsContinuous load a style's template into a
 * ReportEngine through LoadStyle, prepare the pages and tag them with the style's paper options.
 * They then hand the pages to Output, which opens the preview or prints, depending on the session
 * setting. Output goes through one process-wide PrintOutputs table, built on first use from the
 * default preview, print and design calls; SetPrintOutputs replaces its entries and returns the
 * old table. A print is recorded only after Output reports that pages went out, so a missing
 * template or a failed print leaves no record.
 */
#include "printing/ui/printbill.h"

#include <QFileInfo>

#include "core/session.h"
#include "data/messages.h"
#include "printing/receiptprint.h"
#include "printing/stylepaper.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"

namespace {

// Used both for the first fill of Outputs and by SetPrintOutputs to supply any entry the caller
// left empty.
PrintOutputs DefaultOutputs() {
  PrintOutputs o;
  o.preview = [](const report::PreparedReport &r, QWidget *parent) {
    ReportPreviewDialog preview(r, parent);
    preview.exec();
  };
  o.print = [](const report::PreparedReport &r, QString *error) { return PrintWithoutDialog(r, error); };
  o.design = [](const QString &path, QWidget *parent) { return DesignReportFile(path, parent); };
  return o;
}

// A function-local static, so the table is built on the first call and every caller shares the
// same object; SetPrintOutputs writes into it.
PrintOutputs &Outputs() {
  static PrintOutputs outputs = DefaultOutputs();
  return outputs;
}

// Shared by LoadStyle and the design branch of PrintBill, which check the template the same way.
const QString kMissingTemplate = QStringLiteral("报表文件不存在或丢失！");

// Loads the style's template; says why when it can't.
bool LoadStyle(report::ReportEngine &engine, int styleId, qint64 saleid, int copies, PrintStyle *style) {
  // A style that can't be read, names no file, or names a file absent under PrintTemplatePath all
  // get the same hint, and PrepareReceiptPrint is never reached.
  if (!ReadPrintStyle(styleId, style) || style->printFile.isEmpty() ||
      !QFileInfo::exists(PrintTemplatePath(style->printFile))) {
    ShowHint(kMissingTemplate);
    return false;
  }
  QString error;
  if (!PrepareReceiptPrint(engine, *style, saleid, copies, &error)) {
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
    return false;
  }
  return true;
}

// Shows or prints the pages; false when nothing went out.
bool Output(const report::PreparedReport &prepared, QWidget *parent) {
  // A preview always counts as output, because the preview callback returns nothing and what the
  // user did in it is not known here.
  if (CurrentSession().printPreview) {
    Outputs().preview(prepared, parent);
    return true;
  }
  QString error;
  // An empty page list fails without calling print; error then stays empty, so the message is only
  // the generic failure line.
  if (prepared.pages.isEmpty() || !Outputs().print(prepared, &error)) {
    ShowMessage(MsgKind::Error, QStringLiteral("提示"),
                QStringLiteral("打印失败！") + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    return false;
  }
  return true;
}

}  // namespace

// Empty members of outputs fall back to the defaults instead of staying empty, so Output and
// PrintBill can call every entry without a null check. The returned table can be passed back in to
// restore the earlier state.
PrintOutputs SetPrintOutputs(const PrintOutputs &outputs) {
  PrintOutputs previous = Outputs();
  const PrintOutputs defaults = DefaultOutputs();
  Outputs().preview = outputs.preview ? outputs.preview : defaults.preview;
  Outputs().print = outputs.print ? outputs.print : defaults.print;
  Outputs().design = outputs.design ? outputs.design : defaults.design;
  return previous;
}

bool PrintPrepared(const report::PreparedReport &report, QString *error) { return Outputs().print(report, error); }

void PrintBill(bool design, qint64 saleid, const QString &billcode, int styleId, int copies, QWidget *parent) {
  PrintStyle style;
  if (design) {
    if (!ReadPrintStyle(styleId, &style) || style.printFile.isEmpty() ||
        !QFileInfo::exists(PrintTemplatePath(style.printFile))) {
      ShowHint(kMissingTemplate);
      return;
    }
    Outputs().design(PrintTemplatePath(style.printFile), parent);
    return;
  }
  report::ReportEngine engine;
  // A copy count below 1, for example 0 or -3, becomes 1 before it reaches PrepareReceiptPrint.
  if (!LoadStyle(engine, styleId, saleid, qMax(1, copies), &style)) return;
  SetReportTitle(engine, style.mydefineName);
  engine.prepare();
  // The job carries the receipt number (the style's name for a blank form)
  // and goes to the style's printer, shifted by its offset.
  report::PreparedReport prepared = engine.prepared();
  prepared.paper = StylePaperOptions(style.recId, billcode.isEmpty() ? style.stylename : billcode);
  // A preview counts as a print whether or not the user printed from it.
  if (Output(prepared, parent)) RecordPrint(saleid, billcode, style.stylename);
}

void PrintBillsContinuous(const QList<BillToPrint> &bills, int styleId, const std::function<void(int)> &printed,
                          QWidget *parent) {
  // An empty list loads nothing, shows nothing and records nothing.
  if (bills.isEmpty()) return;
  report::ReportEngine engine;
  PrintStyle style;
  // The template is loaded once, with the first receipt's data and one copy; later receipts only
  // refill the data sets.
  if (!LoadStyle(engine, styleId, bills.first().saleid, 1, &style)) return;
  QList<int> prepared;
  for (int i = 0; i < bills.size(); ++i) {
    FillReceiptDataSets(engine, bills[i].saleid);
    SetReportTitle(engine, style.mydefineName);
    // prepare gets false only for index 0 and true for every later receipt. The single prepared()
    // call after the loop is taken as the pages of the whole batch.
    engine.prepare(i > 0);
    prepared << i;
  }
  // One preview or one print job for the whole batch; the receipts count as
  // printed once their pages went out.
  report::PreparedReport all = engine.prepared();
  // One bill names the job by its code; several use the first code and the count, so three bills
  // starting with A01 give "A01 等 3 张".
  const QString name = bills.size() == 1 ? bills.first().billcode
                                         : QStringLiteral("%1 等 %2 张").arg(bills.first().billcode).arg(bills.size());
  all.paper = StylePaperOptions(style.recId, name);
  if (!Output(all, parent)) return;
  // Every index is in prepared, so all receipts are recorded in list order, and printed is called
  // for each one only when it is set.
  for (int i : prepared) {
    RecordPrint(bills[i].saleid, bills[i].billcode, style.stylename);
    if (printed) printed(i);
  }
}
