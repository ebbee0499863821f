#pragma once
// The printer and the offset of a print style. Printers and their feed
// differ from desk to desk, so they are kept per workstation in config.ini
// beside the program, section "PrintStyle<RecID>": Printer (empty: the
// system's default printer), OffsetX and OffsetY (mm, in 0.1 mm steps,
// positive moves the print right and down).
#include <QPointF>
#include <QString>

#include "printing/report/reportengine.h"

struct StylePaper {
  QString printer;
  QPointF offset;  // mm
};

// Missing file, section or keys give the default printer and no offset;
// offsets outside ±50 mm are ignored.
StylePaper ReadStylePaper(int recId);
bool SaveStylePaper(int recId, const StylePaper &paper);

// An offset as typed ("1.5", "-0.8", "" for 0): true with *mm rounded to
// 0.1 mm when it is a number within ±50 mm.
bool ParseOffset(const QString &text, double *mm);

// The style's printer and offset with the job's document name.
report::PaperOptions StylePaperOptions(int recId, const QString &documentName);
