/*
 * Fills a template with generated example data in a local engine and copies out the prepared
 * report. The template must load before any functions or data sets are installed.
 */
#include "printing/sampleprint.h"

#include "core/systemsettings.h"
#include "printing/printfields.h"
#include "printing/reportfunctions.h"

bool PrepareSampleReceipt(const QString &templatePath, int lines, const QString &title, report::PreparedReport *out,
                          QString *error) {
  report::ReportEngine engine;
  if (!engine.loadFromFile(templatePath, error)) return false;
  // No amount converter is passed, so AmtToCN stays unhandled here. An empty unit setting falls
  // back to 元.
  InstallReceiptFunctions(engine, nullptr, [] {
    return CurrentSettings().amtunit.isEmpty() ? QStringLiteral("元") : CurrentSettings().amtunit;
  });
  report::DataSet header, detail;
  SampleReceipt(lines, &header, &detail);
  engine.setDataSet(header);
  engine.setDataSet(detail);
  // The title is only set when the template has an object with that name.
  if (engine.findObject(QStringLiteral("Title"))) {
    engine.setObjectVisible(QStringLiteral("Title"), true);
    engine.setObjectText(QStringLiteral("Title"), title);
  }
  engine.prepare();
  *out = engine.prepared();
  return true;
}
