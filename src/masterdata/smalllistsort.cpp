/*
 * Orders the rows of the small lists when a column header is clicked. Text is turned into GBK
 * bytes (UTF-8 when that codec is missing), with lower-case letters raised, and compared byte by
 * byte. Number columns compare by value. Each Click flips one shared direction flag that Compare
 * applies last.
 */
#include "masterdata/smalllistsort.h"

#include <QByteArray>
#include <QStringEncoder>

namespace {
QByteArray SortBytes(const QString &text) {
  QStringEncoder encoder("GBK");
  QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
  // Every byte from 'a' to 'z' is raised, so letter case never decides the order.
  for (char &c : bytes)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return bytes;
}
}  // namespace

int CompareListText(const QString &a, const QString &b) {
  const QByteArray x = SortBytes(a);
  const QByteArray y = SortBytes(b);
  const int n = qMin(x.size(), y.size());
  for (int i = 0; i < n; ++i) {
    const int cx = static_cast<unsigned char>(x.at(i));
    const int cy = static_cast<unsigned char>(y.at(i));
    if (cx != cy) return cx - cy;
  }
  // A shared prefix makes the shorter text first: "AB" against "ABC" gives -1.
  return static_cast<int>(x.size() - y.size());
}

void SmallListSort::Click(int column, bool rightAligned) {
  column_ = column;
  asText_ = !rightAligned;
  flip_ = !flip_;
}

int SmallListSort::Compare(const QString &a, const QString &b) const {
  int r = 0;
  // Column 0 always compares as text. With flip_ false after a first click, "B" comes before "A".
  if (asText_ || column_ == 0) {
    r = -CompareListText(a, b);
  } else {
    // Texts that are no numbers count as 0, as a failed conversion would.
    const double diff = (a.trimmed().toDouble() - b.trimmed().toDouble()) * 10000.0;
    r = diff >= 2147483647.0 ? 2147483647 : diff <= -2147483647.0 ? -2147483647 : static_cast<int>(diff);
  }
  return flip_ ? -r : r;
}
