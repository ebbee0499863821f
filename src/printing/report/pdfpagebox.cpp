/*
 * Rewrites every MediaBox and CropBox in a finished PDF to an exact size in millimetres, then
 * repairs the byte offsets that the changed lengths shift. All edits are first collected against
 * the original bytes: the box replacements, then each in-use cross-reference entry and the
 * startxref number, both recomputed through Moved from the box edits. The edits are then applied
 * together, from the last position back. The function returns false without writing to pdf when no
 * MediaBox, startxref or classic xref table is found.
 */
#include "printing/report/pdfpagebox.h"

#include <QRegularExpression>
#include <algorithm>

namespace report {

namespace {

// One replacement of `length` bytes at `position` in the original file by `text`; positions always
// refer to the original, never to a partly edited copy.
struct Edit {
  qsizetype position;  // of the text replaced
  qsizetype length;
  QByteArray text;
};

// Four decimals with trailing zeros and a bare point stripped, e.g. 140.0000 becomes "140" and
// 0.5000 becomes "0.5".
QByteArray Points(double v) {
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s;
}

// Offset in the edited file of a byte at `old` in the original.
qsizetype Moved(qsizetype old, const QList<Edit> &edits) {
  // Adds up the size change of every edit that starts before `old`, e.g. a box edit at 100 that
  // turns 20 bytes into 30 moves offset 500 to 510.
  qsizetype shift = 0;
  for (const Edit &e : edits)
    if (e.position < old) shift += e.text.size() - e.length;
  return old + shift;
}

}  // namespace

bool SetExactPageBoxes(QByteArray *pdf, const QList<QSizeF> &sizesMm) {
  if (sizesMm.isEmpty()) return false;
  const QByteArray &in = *pdf;
  QList<Edit> edits;
  // Captures the box name and its four numbers; only capture 5, the upper-right y, is reused
  // below.
  static const QRegularExpression box(
      QStringLiteral("/(MediaBox|CropBox)\\s*\\[\\s*(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s*\\]"));
  int media = 0, crop = 0;
  const QString text = QString::fromLatin1(in);  // one char per byte, so offsets match
  auto it = box.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const bool isMedia = m.captured(1) == QLatin1String("MediaBox");
    // MediaBox and CropBox are counted separately, so the n-th of each, in file order, gets the
    // n-th size.
    const int page = isMedia ? media++ : crop++;
    // Pages past the list reuse the last size; sizesMm is known to be non-empty here, so size() -
    // 1 is never negative.
    const QSizeF mm = sizesMm.value(qMin(page, int(sizesMm.size()) - 1));
    const double top = m.captured(5).toDouble();
    // Millimetres to points, e.g. 241 mm × 72 / 25.4 = 683.15 pt.
    const double width = mm.width() * 72.0 / 25.4, height = mm.height() * 72.0 / 25.4;
    // The top keeps its old y and the bottom moves to top − height, so content placed from the top
    // stays put; e.g. top 396 with 140 mm (396.8504 pt) gives bottom -0.8504. Lower-left x becomes
    // 0.
    const QByteArray replacement =
        "/" + m.captured(1).toLatin1() + " [0 " + Points(top - height) + " " + Points(width) + " " + Points(top) + "]";
    edits << Edit{m.capturedStart(), m.capturedLength(), replacement};
  }
  // Without a MediaBox there is nothing to resize.
  if (media == 0) return false;

  // The cross-reference table: "startxref\n<offset>" at the end, then
  // "xref" sections of fixed 20-byte entries.
  const qsizetype startPos = in.lastIndexOf("startxref");
  if (startPos < 0) return false;
  // Skips the 9 characters of "startxref", then the whitespace, to reach the offset digits.
  qsizetype p = startPos + 9;
  while (p < in.size() && (in[p] == '\n' || in[p] == '\r' || in[p] == ' ')) ++p;
  qsizetype end = p;
  while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
  bool ok = false;
  const qsizetype xrefPos = in.mid(p, end - p).toLongLong(&ok);
  // The offset must land on a classic "xref" keyword; any other layout returns false.
  if (!ok || !in.mid(xrefPos).startsWith("xref")) return false;
  const qsizetype startxrefDigits = p, startxrefLength = end - p;

  QList<Edit> entryEdits;
  // Skips the 4 bytes of "xref".
  qsizetype q = xrefPos + 4;
  auto skipSpace = [&] {
    while (q < in.size() && (in[q] == '\n' || in[q] == '\r' || in[q] == ' ')) ++q;
  };
  auto readInt = [&](bool *good) {
    const qsizetype s = q;
    while (q < in.size() && in[q] >= '0' && in[q] <= '9') ++q;
    return in.mid(s, q - s).toLongLong(good);
  };
  for (;;) {
    skipSpace();
    // Subsections are read until the trailer keyword.
    if (in.mid(q, 7) == "trailer") break;
    bool a = false, b = false;
    // The first object number is read only to check that the subsection header parses.
    readInt(&a);
    skipSpace();
    const qsizetype count = readInt(&b);
    if (!a || !b) return false;
    skipSpace();
    // Each entry is 20 bytes: 10-digit offset, space, 5-digit generation, space, then 'n' or 'f'
    // at index 17 and a two-byte line end.
    for (qsizetype n = 0; n < count; ++n, q += 20) {
      if (q + 20 > in.size()) return false;
      if (in[q + 17] != 'n') continue;  // free entries keep their values
      bool good = false;
      const qsizetype offset = in.mid(q, 10).toLongLong(&good);
      if (!good) return false;
      // The new offset is padded back to 10 digits, so the entry keeps its length and no further
      // offsets move.
      entryEdits << Edit{q, 10, QByteArray::number(Moved(offset, edits)).rightJustified(10, '0')};
    }
  }
  QList<Edit> all = edits;
  all << entryEdits;
  // The startxref number has no fixed width, so it is replaced whole; its new value may differ in
  // length.
  all << Edit{startxrefDigits, startxrefLength, QByteArray::number(Moved(xrefPos, edits))};
  // Applying edits from the highest position down leaves every lower position as it was in the
  // original bytes.
  std::sort(all.begin(), all.end(), [](const Edit &x, const Edit &y) { return x.position > y.position; });
  QByteArray out = in;
  for (const Edit &e : all) out.replace(e.position, e.length, e.text);
  *pdf = out;
  return true;
}

}  // namespace report
