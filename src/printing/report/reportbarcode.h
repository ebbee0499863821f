#pragma once
// Bar codes through libzint: the dark modules of a symbol as rectangles in
// the symbol's own units, to be scaled into the object's box.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace report {

struct BarcodeShape {
  QSizeF size;            // extent of the symbol in module units
  QList<QRectF> modules;  // dark rectangles inside that extent
};

// type "Code128" or "QR" (ignoring case). False with a message when the data
// cannot be encoded or the type is unknown.
bool EncodeBarcode(const QString &type, const QString &data, BarcodeShape *out, QString *error);

}  // namespace report
