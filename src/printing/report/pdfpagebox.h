#pragma once
// Qt writes a PDF page's MediaBox in whole points, so a 241 × 140 mm form
// comes out as 240.95 × 140.05 mm. This rewrites the boxes of a finished PDF
// to the exact paper size and repairs the cross-reference table.
#include <QByteArray>
#include <QList>
#include <QSizeF>

namespace report {

// Sets the MediaBox (and CropBox, when present) of page n to sizesMm[n]
// (the last size for further pages), keeping the top edge where the page
// content expects it. False, with pdf unchanged, when the file does not
// have the layout Qt writes.
bool SetExactPageBoxes(QByteArray *pdf, const QList<QSizeF> &sizesMm);

}  // namespace report
