// Report templates: parsing, then laying out and drawing what parsed, since
// a number the reader lets through reaches the layout and the painter.
#include <QGuiApplication>

#include "fuzztarget.h"
#include "printing/report/reportengine.h"
#include "printing/report/reportrender.h"
#include "printing/report/reportxml.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  report::ReportTemplate t;
  QString error;
  if (!report::ParseTemplate(QByteArray(reinterpret_cast<const char *>(data), int(size)), &t, &error)) return 0;
  report::ReportEngine engine;
  engine.setTemplate(t);
  engine.setCopies(1);
  if (!engine.prepare() || engine.prepared().pages.isEmpty()) return 0;
  report::RenderPageImage(engine.prepared().pages.first(), 12, true);
  return 0;
}
