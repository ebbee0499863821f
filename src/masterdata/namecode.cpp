#include "masterdata/namecode.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "masterdata/pinyintables.h"

namespace {
// Area-position numbers of the level-1 characters lie strictly between these.
constexpr int kLevel1Low = 1600;
constexpr int kLevel1High = 5590;

char Level1Letter(int code) {
  const PinyinBoundary *boundaries = Level1Boundaries();
  for (int k = kLevel1BoundaryCount - 1; k >= 0; --k) {
    if (boundaries[k].firstCode <= code) return boundaries[k].letter;
  }
  return boundaries[0].letter;  // not reached: code > 1600
}
}  // namespace

QByteArray PinyinInitials(const QByteArray &gbk) {
  QByteArray out;
  out.reserve(gbk.size());
  const int n = gbk.size();
  int i = 0;
  while (i < n) {
    const int b = static_cast<unsigned char>(gbk.at(i));
    if (b >= 1 && b <= 0x7F) {
      out.append(static_cast<char>(b));
      ++i;
      continue;
    }
    if (i + 1 >= n) {
      out.append(static_cast<char>(b));
      break;
    }
    const int t = static_cast<unsigned char>(gbk.at(i + 1));
    if (t < 0xA1 || t > 0xFE) {
      // GBK extension characters (trail bytes 0x40 to 0xA0) have no GB2312
      // area-position number; counting their trail byte as one would give
      // them some other character's initial (間 would become P).
      out.append(static_cast<char>(b));
      out.append(static_cast<char>(t));
      i += 2;
      continue;
    }
    const int qu = b - 160;
    const int wei = t - 160;
    const int code = 100 * qu + wei;
    if (code > kLevel1Low && code < kLevel1High) {
      out.append(Level1Letter(code));
    } else {
      const int pos = 94 * qu + wei - 5265;
      if (pos >= 0 && pos < kLevel2Count) {
        out.append(Level2Letters()[pos]);
      } else {
        out.append(static_cast<char>(b));
        out.append(static_cast<char>(t));
      }
    }
    i += 2;
  }
  return out;
}

QString MakeNameCode(const QString &name) {
  if (name.isEmpty()) return {};
  QStringEncoder encoder("GBK");
  QStringDecoder decoder("GBK");
  QString out;
  out.reserve(name.size());
  int i = 0;
  while (i < name.size()) {
    // One character at a time, so a character GBK lacks is kept as it is and
    // can never pair its replacement byte with the next character's bytes.
    const int len = (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) ? 2 : 1;
    const QString ch = name.mid(i, len);
    i += len;
    if (len == 1 && ch.at(0).unicode() < 0x80) {
      out += ch;
      continue;
    }
    if (!encoder.isValid() || !decoder.isValid()) {
      out += ch;
      continue;
    }
    const QByteArray bytes = encoder.encode(ch);
    const bool roundTrips = !encoder.hasError() && !bytes.isEmpty() && QString(decoder.decode(bytes)) == ch;
    const QString part = roundTrips ? QString(decoder.decode(PinyinInitials(bytes))) : QString();
    if (!roundTrips || decoder.hasError()) {
      out += ch;
      // A converter keeps its error flag; the next character needs fresh ones.
      encoder = QStringEncoder("GBK");
      decoder = QStringDecoder("GBK");
      continue;
    }
    out += part;
  }
  return out;
}
