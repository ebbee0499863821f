/*
 * Reads and writes a print style's printer and offset in the workstation ini file, and turns them
 * into paper options for a print job. Offsets go through the same 0.1 mm rounding both when read
 * and when written, and stored text that does not parse falls back to 0 on that axis alone.
 */
#include "printing/stylepaper.h"

#include <QSettings>
#include <QtMath>

#include "printing/receiptprint.h"

namespace {

constexpr double kMaxOffset = 50;  // mm; more is a typing error, not a printer's feed

// Keys are grouped per style: recId 3 gives "PrintStyle3/OffsetX".
QString Section(int recId) { return QStringLiteral("PrintStyle%1/").arg(recId); }

// 1.26 mm gives qRound(12.6) = 13, which gives 1.3 mm.
double Tenths(double mm) { return qRound(mm * 10) / 10.0; }

}  // namespace

bool ParseOffset(const QString &text, double *mm) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *mm = 0;
    return true;
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !qIsFinite(v) || qAbs(v) > kMaxOffset) return false;
  *mm = Tenths(v);
  return true;
}

StylePaper ReadStylePaper(int recId) {
  QSettings ini(WorkstationConfigPath(), QSettings::IniFormat);
  StylePaper paper;
  paper.printer = ini.value(Section(recId) + QStringLiteral("Printer")).toString().trimmed();
  double x = 0, y = 0;
  // A bad stored X leaves Y unaffected.
  if (!ParseOffset(ini.value(Section(recId) + QStringLiteral("OffsetX")).toString(), &x)) x = 0;
  if (!ParseOffset(ini.value(Section(recId) + QStringLiteral("OffsetY")).toString(), &y)) y = 0;
  paper.offset = QPointF(x, y);
  return paper;
}

bool SaveStylePaper(int recId, const StylePaper &paper) {
  QSettings ini(WorkstationConfigPath(), QSettings::IniFormat);
  ini.setValue(Section(recId) + QStringLiteral("Printer"), paper.printer.trimmed());
  // Stored with one decimal, e.g. 2 is written as "2.0", so it reads back through ParseOffset
  // unchanged.
  ini.setValue(Section(recId) + QStringLiteral("OffsetX"), QString::number(Tenths(paper.offset.x()), 'f', 1));
  ini.setValue(Section(recId) + QStringLiteral("OffsetY"), QString::number(Tenths(paper.offset.y()), 'f', 1));
  ini.sync();
  // sync() comes first so that write errors show up in status().
  return ini.status() == QSettings::NoError;
}

// The ini file is read again on every call, so a freshly saved style applies to the next job.
report::PaperOptions StylePaperOptions(int recId, const QString &documentName) {
  const StylePaper paper = ReadStylePaper(recId);
  report::PaperOptions options;
  options.printerName = paper.printer;
  options.offset = paper.offset;
  options.documentName = documentName;
  return options;
}
