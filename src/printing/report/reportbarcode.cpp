/*
 * Encodes text as Code 128 or QR with libzint and returns the dark rectangles of the vector
 * symbol. The type and empty data are checked first, then a zint symbol is configured, encoded to
 * vectors, and its size and rectangles are copied. `out` is written only on success; `error`, when
 * given, receives a message on each failure.
 */
#include "printing/report/reportbarcode.h"

#include <zint.h>

#include <memory>

namespace report {

bool EncodeBarcode(const QString &type, const QString &data, BarcodeShape *out, QString *error) {
  int symbology = 0;
  if (type.compare(QLatin1String("Code128"), Qt::CaseInsensitive) == 0)
    symbology = BARCODE_CODE128;
  else if (type.compare(QLatin1String("QR"), Qt::CaseInsensitive) == 0)
    symbology = BARCODE_QRCODE;
  else {
    if (error) *error = QStringLiteral("不支持的条码类型：%1").arg(type);
    return false;
  }
  if (data.isEmpty()) {
    if (error) *error = QStringLiteral("条码内容为空");
    return false;
  }
  // The deleter frees the zint symbol on every return path.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) {
    if (error) *error = QStringLiteral("无法生成条码");
    return false;
  }
  symbol->symbology = symbology;
  // Unicode input mode matches the UTF-8 bytes passed below.
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;  // the engine prints the text itself
  // No white space or border is added, so the vector extent holds the symbol alone and the caller
  // can scale it edge to edge.
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  const QByteArray utf8 = data.toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), utf8.size(), 0);
  // Codes below ZINT_ERROR are warnings and the symbol is still used.
  if (rc >= ZINT_ERROR || !symbol->vector) {
    if (error) *error = QStringLiteral("无法生成条码：%1").arg(QString::fromLatin1(symbol->errtxt));
    return false;
  }
  BarcodeShape shape;
  shape.size = QSizeF(symbol->vector->width, symbol->vector->height);
  // Only rectangles of colour -1 or 7 are taken as modules.
  for (zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
    if (r->colour == -1 || r->colour == 7) shape.modules << QRectF(r->x, r->y, r->width, r->height);
  *out = shape;
  return true;
}

}  // namespace report
