/*
 * Recovers rows from a SQLite file by parsing its pages directly, so a file too damaged to open
 * can still yield data. load maps or reads the file and settles the page size. read walks the
 * schema tree from page 1 and each table and index tree from its root, then the free list. It then
 * scans every page still unclaimed for leaf pages whose rows fit a wanted table shape. pageUse_
 * records what each page was found to be; a page is claimed at most once, which also ends cycles
 * in a damaged tree.
 */
#include "data/sqlitesalvage.h"

#include <QtEndian>
#include <cstring>
#include <limits>

// One decoded record: values and kinds run in parallel, one entry per column stored in the record.
struct SqliteSalvage::Record {
  QVariantList values;
  QByteArray kinds;  // per value: 'n' null, 'i' integer, 'r' real, 't' text, 'b' blob
};

struct SqliteSalvage::LeafCell {
  qint64 rowid = 0;
  bool readable = false;  // false: the row's rowid is known, its content is not
  Record record;
  // Filled in order as the payload is read; the pages are marked as overflow pages only once the
  // cell is accepted.
  QVector<qint64> chain;  // overflow pages
};

struct SqliteSalvage::LeafPage {
  bool isLeaf = false;  // the page header is that of a table leaf page
  QVector<LeafCell> cells;
  // Cells whose pointer, header or record could not be read; any of them makes the page count as
  // damaged.
  int badCells = 0;
};

// Shared across one table walk: rows and key ranges fill up over the recursion, and broken is set
// when any page below the root is lost or partly unreadable.
struct SqliteSalvage::WalkState {
  TableRows *rows = nullptr;
  QVector<Range> *ranges = nullptr;
  bool broken = false;
};

namespace {

// What a page was found to be.
enum PageUse : quint8 { kUnknown = 0, kTablePage, kIndexPage, kOverflowPage, kFreePage, kLoosePage, kDamagedPage };

constexpr int kMaxDepth = 40;      // far deeper than any real b-tree
constexpr int kMaxColumns = 4096;  // more than SQLite allows in a row
// Upper bound on a declared payload size, checked before memory is reserved for it.
constexpr qint64 kMaxPayload = qint64(1) << 30;

quint16 be16(const uchar *p) { return qFromBigEndian<quint16>(p); }
quint32 be32(const uchar *p) { return qFromBigEndian<quint32>(p); }

// Reads a varint: up to eight bytes give seven bits each while their high bit is set, and a ninth
// gives all eight bits. For example, 0x81 0x00 reads as 128. Returns false when the bytes run out
// first; p is left after the last byte read.
bool readVarint(const uchar *&p, const uchar *end, qint64 *out) {
  quint64 v = 0;
  for (int i = 0; i < 9; ++i) {
    if (p >= end) return false;
    const uchar b = *p++;
    if (i == 8) {
      *out = qint64((v << 8) | b);
      return true;
    }
    v = (v << 7) | (b & 0x7f);
    if (!(b & 0x80)) {
      *out = qint64(v);
      return true;
    }
  }
  return false;
}

// Bytes a value of serial type `t` takes in the record body; -1 for a type
// the format does not have.
qint64 serialSize(qint64 t) {
  // Types 0–11 have fixed sizes: null, integers of 1, 2, 3, 4, 6 and 8 bytes, an 8-byte float, the
  // constants 0 and 1, and two unused codes. From 12 on, even types are blobs and odd ones texts
  // of (t-12)/2 bytes; integer division gives, for example, 3 for both 18 and 19.
  static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
  if (t < 0) return -1;
  if (t < 12) return fixed[t];
  return (t - 12) / 2;
}

qint64 bigEndianInt(const uchar *p, int bytes) {
  quint64 v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  const int shift = 64 - 8 * bytes;
  // E.g. one byte 0xFF: v is 255, the shift is 56, and the arithmetic right shift brings back -1.
  return shift > 0 ? qint64(v << shift) >> shift : qint64(v);  // sign-extend
}

// Affinity of a declared type, tested in this order so the first match wins. INT gives integer;
// then CHAR, CLOB or TEXT give text; empty or BLOB give blob; REAL, FLOA or DOUB give real;
// anything else gives numeric ('n').
char affinityOf(const QString &declared) {
  const QString t = declared.toUpper();
  if (t.contains(QLatin1String("INT"))) return 'i';
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
    return 't';
  if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return 'b';
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
    return 'r';
  return 'n';
}

// 1 when a value stored as `kind` is unlikely in a column of affinity `aff`.
int mismatch(char kind, char aff) {
  // Null fits anywhere; numbers are odd only in text columns; text fits only text and blob
  // columns; blobs fit only blob columns.
  switch (kind) {
    case 'n':
      return 0;
    case 'i':
    case 'r':
      return aff == 't' ? 1 : 0;
    case 't':
      return (aff == 't' || aff == 'b') ? 0 : 1;
    default:
      return aff == 'b' ? 0 : 1;
  }
}

// Values stored / values that look wrong for `shape`; stored < 0 when a
// record cannot belong to the table at all.
struct Fit {
  int stored = 0;
  int wrong = 0;
};

// Adds one record to a running Fit. A record with no values, with more values than the shape has
// columns, or with a non-null key column turns the result to -1, and later calls keep it there.
// E.g. a 5-column shape and a 4-value record whose kinds all fit add 5 stored and 1 wrong.
Fit fitOf(const SqliteSalvage::TableShape &shape, const QByteArray &affinities, const QByteArray &kinds, Fit fit) {
  const int n = kinds.size();
  if (fit.stored < 0 || n == 0 || n > shape.columns.size()) return {-1, 0};
  if (shape.keyColumn >= 0 && shape.keyColumn < n && kinds.at(shape.keyColumn) != 'n') return {-1, 0};
  fit.stored += shape.columns.size();
  fit.wrong += shape.columns.size() - n;  // columns added later are missing from old rows
  for (int i = 0; i < n; ++i) fit.wrong += mismatch(kinds.at(i), affinities.at(i));
  return fit;
}

const SqliteSalvage::TableShape &schemaShape() {
  static const SqliteSalvage::TableShape shape{
      QStringLiteral("sqlite_schema"),
      {QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("tbl_name"), QStringLiteral("rootpage"),
       QStringLiteral("sql")},
      {QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("integer"),
       QStringLiteral("text")},
      -1};
  return shape;
}

// Five values, a known object type first, and the root page as a whole number; views and triggers
// store 0, which type 8 decodes as a qint64.
bool looksLikeSchemaRow(const QVariantList &v) {
  static const QStringList types = {QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("view"),
                                    QStringLiteral("trigger")};
  return v.size() == 5 && types.contains(v.at(0).toString()) && v.at(3).typeId() == QMetaType::LongLong;
}

}  // namespace

SqliteSalvage::~SqliteSalvage() {
  // An empty buffer_ means the data came from map, so only then is it unmapped.
  if (data_ && buffer_.isEmpty()) file_.unmap(const_cast<uchar *>(data_));
}

bool SqliteSalvage::load(const QString &path, QString *error) {
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly)) {
    if (error) *error = file_.errorString();
    return false;
  }
  size_ = file_.size();
  // The whole file is mapped; when mapping fails it is read into buffer_ instead.
  data_ = size_ > 0 ? file_.map(0, size_) : nullptr;
  if (!data_ && size_ > 0) {
    buffer_ = file_.readAll();
    if (buffer_.size() != size_) {
      if (error) *error = file_.errorString();
      return false;
    }
    data_ = reinterpret_cast<const uchar *>(buffer_.constData());
  }
  // 512 bytes is the smallest page size, so a smaller file holds no page.
  if (size_ < 512) {
    if (error) *error = QStringLiteral("文件太小，不是数据文件");
    return false;
  }
  bool headerOk = std::memcmp(data_, "SQLite format 3\0", 16) == 0;
  if (headerOk) {
    // Header fields: page size at offset 16, where 1 means 65536; reserved bytes per page at 20;
    // first free-list trunk at 32; text encoding at 56. The encoding is 1 for UTF-8, 2 for UTF-16
    // little-endian, 3 for big-endian, and anything else is taken as UTF-8. The page size must be
    // a power of two that leaves at least 480 usable bytes.
    const int encoded = be16(data_ + 16);
    pageSize_ = encoded == 1 ? 65536 : encoded;
    const int reserved = data_[20];
    headerOk = pageSize_ >= 512 && (pageSize_ & (pageSize_ - 1)) == 0 && pageSize_ - reserved >= 480;
    if (headerOk) {
      usable_ = pageSize_ - reserved;
      const quint32 enc = be32(data_ + 56);
      encoding_ = (enc >= 1 && enc <= 3) ? int(enc) : 1;
      freeListTrunk_ = be32(data_ + 32);
    }
  }
  if (!headerOk && !guessPageSize()) {
    if (error) *error = QStringLiteral("无法确定数据文件的页大小");
    return false;
  }
  // The file's own length, not the header's page count: the header may be
  // damaged or stale.
  pageCount_ = size_ / pageSize_;
  // One slot per page plus an unused slot 0, so page numbers index it directly; it is capped at
  // int's range, with pageCount_ cut to match.
  pageUse_ = QVector<quint8>(int(qMin<qint64>(pageCount_ + 1, std::numeric_limits<int>::max())), kUnknown);
  pageCount_ = pageUse_.size() - 1;
  return true;
}

// The header is lost: take the page size at which most pages start like
// b-tree pages. Halving the real size halves that share, doubling it keeps
// it, so the smallest size close to the best share is the real one.
bool SqliteSalvage::guessPageSize() {
  // Tests pages from the second on, since the first starts with the file header. A hit is a b-tree
  // type byte with a cell count and content offset that fit the page. QMap iterates sizes in
  // ascending order, so the first at 75% of the best share is the smallest. E.g. with real
  // 4096-byte pages, 2048 scores about half as well and 8192 about as well, so 4096 is chosen.
  QMap<int, double> share;
  double best = 0;
  for (int size = 512; size <= 65536; size *= 2) {
    const qint64 pages = size_ / size;
    if (pages < 1) break;
    qint64 hits = 0;
    for (qint64 n = 1; n < pages; ++n) {
      const uchar *p = data_ + n * size;
      const uchar type = p[0];
      if (type != 0x02 && type != 0x05 && type != 0x0A && type != 0x0D) continue;
      const int header = (type == 0x02 || type == 0x05) ? 12 : 8;
      const int cells = be16(p + 3);
      const int content = be16(p + 5);
      if (header + 2 * cells <= size && (content == 0 || content >= header + 2 * cells)) ++hits;
    }
    share[size] = pages > 1 ? double(hits) / double(pages - 1) : 0;
    best = qMax(best, share[size]);
  }
  if (best <= 0) return false;
  for (auto it = share.cbegin(); it != share.cend(); ++it)
    if (it.value() >= best * 0.75) {
      pageSize_ = it.key();
      // Reserved bytes are unknown without the header, so the whole page is taken as usable.
      usable_ = pageSize_;
      return true;
    }
  return false;
}

// Follows the trunk chain named in the header: each trunk holds the next trunk at offset 0, a leaf
// count at 4 and leaf numbers from 8. Only unclaimed pages are marked free, and marking a trunk
// before following it stops a loop at the first repeat. An impossible leaf count ends the walk.
void SqliteSalvage::readFreeList() {
  qint64 trunk = freeListTrunk_;
  while (trunk >= 1 && trunk <= pageCount_ && pageUse_[trunk] == kUnknown) {
    pageUse_[trunk] = kFreePage;
    const uchar *p = page(trunk);
    const qint64 leaves = be32(p + 4);
    if (leaves > (usable_ - 8) / 4) break;
    for (qint64 i = 0; i < leaves; ++i) {
      const qint64 leaf = be32(p + 8 + 4 * i);
      if (leaf >= 1 && leaf <= pageCount_ && pageUse_[leaf] == kUnknown) pageUse_[leaf] = kFreePage;
    }
    trunk = be32(p);
  }
}

// Pages are numbered from 1; null outside the file.
const uchar *SqliteSalvage::page(qint64 number) const {
  if (number < 1 || number > pageCount_) return nullptr;
  return data_ + (number - 1) * pageSize_;
}

// The payload of a cell whose payload starts at `start` and may use the page
// up to `pageEnd`: the local part plus its overflow chain. On a broken chain
// `out` holds what was read and false is returned.
bool SqliteSalvage::payload(const uchar *start, const uchar *pageEnd, qint64 total, bool index, QByteArray *out,
                            QVector<qint64> *chain) const {
  // At most maxLocal bytes stay on the page; beyond that, K = minLocal + (total - minLocal) mod (U
  // - 4) stays when within maxLocal, else minLocal does. E.g. a table cell with U = 4096 has
  // maxLocal 4061 and minLocal 489. A total of 5000 gives K = 489 + 4511 mod 4092 = 908, leaving
  // 4092 bytes for exactly one overflow page.
  out->clear();
  if (total < 0 || total > kMaxPayload) return false;
  const qint64 u = usable_;
  const qint64 maxLocal = index ? ((u - 12) * 64 / 255) - 23 : u - 35;
  const qint64 minLocal = ((u - 12) * 32 / 255) - 23;
  qint64 local = total;
  if (total > maxLocal) {
    const qint64 k = minLocal + ((total - minLocal) % (u - 4));
    local = k <= maxLocal ? k : minLocal;
  }
  const bool overflows = local < total;
  if (start + local + (overflows ? 4 : 0) > pageEnd) return false;
  // A remainder larger than every page of the file could hold is rejected before anything is
  // reserved.
  if (total - local > (u - 4) * pageCount_) return false;
  out->reserve(int(total));
  out->append(reinterpret_cast<const char *>(start), int(local));
  if (!overflows) return true;
  // Each overflow page starts with the next page's number, followed by U-4 payload bytes. A
  // revisited, out-of-range or otherwise claimed page ends the read as broken.
  qint64 next = be32(start + local);
  QSet<qint64> seen;
  while (out->size() < total) {
    if (next < 1 || next > pageCount_ || seen.contains(next)) return false;
    const quint8 use = pageUse_[next];
    if (use != kUnknown && use != kOverflowPage) return false;
    seen.insert(next);
    chain->append(next);
    const uchar *p = page(next);
    const qint64 take = qMin<qint64>(total - out->size(), u - 4);
    out->append(reinterpret_cast<const char *>(p + 4), int(take));
    next = be32(p);
  }
  return true;
}

// The header-size varint counts itself, and the serial types fill the rest of the header. Their
// sizes must add up to exactly the bytes after the header, else the record is rejected.
bool SqliteSalvage::decodeRecord(const QByteArray &bytes, Record *record) const {
  const uchar *begin = reinterpret_cast<const uchar *>(bytes.constData());
  const uchar *end = begin + bytes.size();
  const uchar *p = begin;
  qint64 headerSize = 0;
  if (!readVarint(p, end, &headerSize) || headerSize < 1 || headerSize > bytes.size()) return false;
  const uchar *headerEnd = begin + headerSize;
  QVector<qint64> types;
  qint64 body = 0;
  while (p < headerEnd) {
    qint64 t = 0;
    if (!readVarint(p, headerEnd, &t)) return false;
    const qint64 size = serialSize(t);
    if (size < 0 || size > bytes.size() || types.size() >= kMaxColumns) return false;
    body += size;
    if (body > bytes.size()) return false;
    types << t;
  }
  if (headerSize + body != bytes.size()) return false;
  record->values.clear();
  record->kinds.clear();
  const uchar *v = headerEnd;
  for (const qint64 t : types) {
    const qint64 size = serialSize(t);
    if (t == 0) {
      record->values << QVariant();
      record->kinds += 'n';
    } else if (t <= 6) {
      record->values << QVariant(bigEndianInt(v, int(size)));
      record->kinds += 'i';
    } else if (t == 7) {
      // Type 7 is an 8-byte big-endian IEEE double: its raw bits are read as an integer and copied
      // into a double.
      const quint64 raw = quint64(bigEndianInt(v, 8));
      double d = 0;
      std::memcpy(&d, &raw, sizeof d);
      record->values << QVariant(d);
      record->kinds += 'r';
    } else if (t == 8 || t == 9) {
      record->values << QVariant(qint64(t - 8));
      record->kinds += 'i';
    } else if (t % 2 == 0) {
      record->values << QVariant(QByteArray(reinterpret_cast<const char *>(v), int(size)));
      record->kinds += 'b';
    } else {
      QString text;
      if (encoding_ == 1) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(v), int(size));
      } else {
        // UTF-16 text is built code unit by code unit in the file's byte order; an odd trailing
        // byte is dropped.
        text.reserve(int(size / 2));
        for (qint64 i = 0; i + 1 < size; i += 2)
          text += QChar(encoding_ == 2 ? ushort(v[i] | (v[i + 1] << 8)) : ushort((v[i] << 8) | v[i + 1]));
      }
      record->values << QVariant(text);
      record->kinds += 't';
    }
    v += size;
  }
  return true;
}

// Decodes a table leaf page (type 0x0D). Cells with a pointer inside the header area or past the
// usable end, or an unreadable size or rowid, count as bad and are skipped. isLeaf stays false for
// any other page, or when the pointer array overruns the page.
SqliteSalvage::LeafPage SqliteSalvage::readTableLeaf(qint64 number) const {
  LeafPage out;
  const uchar *pg = page(number);
  if (!pg) return out;
  const int h = headerOffset(number);
  if (pg[h] != 0x0D) return out;
  const int count = be16(pg + h + 3);
  const int arrayEnd = h + 8 + 2 * count;
  if (arrayEnd > usable_) return out;
  out.isLeaf = true;
  const uchar *pageEnd = pg + usable_;
  for (int i = 0; i < count; ++i) {
    const int at = be16(pg + h + 8 + 2 * i);
    if (at < arrayEnd || at >= usable_) {
      ++out.badCells;
      continue;
    }
    const uchar *c = pg + at;
    qint64 size = 0;
    LeafCell cell;
    if (!readVarint(c, pageEnd, &size) || !readVarint(c, pageEnd, &cell.rowid) || size < 1) {
      ++out.badCells;
      continue;
    }
    QByteArray bytes;
    if (payload(c, pageEnd, size, false, &bytes, &cell.chain)) {
      cell.readable = decodeRecord(bytes, &cell.record);
      if (!cell.readable) {
        ++out.badCells;
        continue;
      }
    } else {
      // The chain is broken; the cell itself counts only when what is left
      // of its record header agrees with the declared length.
      const uchar *b = reinterpret_cast<const uchar *>(bytes.constData());
      const uchar *e = b + bytes.size();
      qint64 headerSize = 0;
      const uchar *p = b;
      bool plausible = !bytes.isEmpty() && readVarint(p, e, &headerSize) && headerSize >= 1 && headerSize <= size &&
                       headerSize <= bytes.size();
      qint64 body = 0;
      while (plausible && p < b + headerSize) {
        qint64 t = 0;
        plausible = readVarint(p, b + headerSize, &t) && serialSize(t) >= 0 && serialSize(t) <= size;
        if (plausible) body += serialSize(t);
        plausible = plausible && body <= size;
      }
      if (!plausible || headerSize + body != size) {
        ++out.badCells;
        continue;
      }
      // No overflow page is claimed for a cell whose chain is broken; only its rowid is kept, as
      // unreadable.
      cell.chain.clear();
    }
    out.cells << cell;
  }
  return out;
}

// Claims and reads one table b-tree page and everything below it, for keys within range. An intact
// leaf adds its range to state->ranges, marking those keys as covered by the tree. A leaf with any
// bad or unreadable cell instead sets broken and counts as a damaged page. A page already claimed,
// too deep or outside the file also sets broken, which ends cycles.
void SqliteSalvage::walkTable(qint64 number, const Range &range, int depth, WalkState *state) {
  const uchar *pg = page(number);
  if (!pg || depth > kMaxDepth || pageUse_[number] != kUnknown) {
    state->broken = true;
    return;
  }
  const int h = headerOffset(number);
  if (pg[h] == 0x0D) {
    const LeafPage leaf = readTableLeaf(number);
    pageUse_[number] = kTablePage;
    bool whole = leaf.badCells == 0;
    for (const LeafCell &cell : leaf.cells) {
      if (!cell.readable) {
        state->rows->unreadable.insert(cell.rowid);
        whole = false;
        continue;
      }
      for (const qint64 o : cell.chain) pageUse_[o] = kOverflowPage;
      // The first copy of a rowid wins; later ones in the same walk are ignored.
      if (!state->rows->rows.contains(cell.rowid)) state->rows->rows.insert(cell.rowid, cell.record.values);
    }
    if (whole) {
      state->ranges->append(range);
    } else {
      state->broken = true;
      ++damagedPages_;
    }
    return;
  }
  // An interior page has a 12-byte header with the right-most child at offset 8; each cell holds a
  // 4-byte child page, then the largest key of that child. With keys 10 and 20 under a range up to
  // high, the children cover up to 10, (10, 20] and (20, high].
  if (pg[h] == 0x05) {
    const int count = be16(pg + h + 3);
    const int arrayEnd = h + 12 + 2 * count;
    if (arrayEnd <= usable_) {
      pageUse_[number] = kTablePage;
      const uchar *pageEnd = pg + usable_;
      Range child = range;
      for (int i = 0; i < count; ++i) {
        const int at = be16(pg + h + 12 + 2 * i);
        const uchar *c = pg + at + 4;  // after the child's page number
        qint64 key = 0;
        if (at < arrayEnd || at + 4 >= usable_ || !readVarint(c, pageEnd, &key)) {
          state->broken = true;  // a child is lost; its rows are looked for among the loose pages
          continue;
        }
        child.high = key;
        walkTable(be32(pg + at), child, depth + 1, state);
        // Every child after the first has an exclusive lower bound at the previous key.
        child.low = key;
        child.lowOpen = false;
      }
      child.high = range.high;
      walkTable(be32(pg + h + 8), child, depth + 1, state);
      return;
    }
  }
  // Any other type byte, or an interior page whose pointer array overruns it, is a damaged page.
  pageUse_[number] = kDamagedPage;
  ++damagedPages_;
  state->broken = true;
}

// Collects every index entry below number in key order: on interior pages each left child is
// walked before the cell's own entry, and the right-most child last. Index cells have no rowid
// varint, so the payload follows the size directly, and interior cells carry entries too.
void SqliteSalvage::walkIndex(qint64 number, int depth, IndexEntries *out, bool *broken) {
  const uchar *pg = page(number);
  if (!pg || depth > kMaxDepth || pageUse_[number] != kUnknown) {
    *broken = true;
    return;
  }
  const int h = headerOffset(number);
  const uchar type = pg[h];
  const bool interior = type == 0x02;
  if (type != 0x02 && type != 0x0A) {
    pageUse_[number] = kDamagedPage;
    ++damagedPages_;
    *broken = true;
    return;
  }
  const int header = interior ? 12 : 8;
  const int count = be16(pg + h + 3);
  const int arrayEnd = h + header + 2 * count;
  if (arrayEnd > usable_) {
    pageUse_[number] = kDamagedPage;
    ++damagedPages_;
    *broken = true;
    return;
  }
  pageUse_[number] = kIndexPage;
  const uchar *pageEnd = pg + usable_;
  bool whole = true;
  for (int i = 0; i < count; ++i) {
    const int at = be16(pg + h + header + 2 * i);
    if (at < arrayEnd || at + (interior ? 4 : 0) >= usable_) {
      whole = false;
      continue;
    }
    const uchar *c = pg + at + (interior ? 4 : 0);
    if (interior) walkIndex(be32(pg + at), depth + 1, out, broken);
    qint64 size = 0;
    QByteArray bytes;
    QVector<qint64> chain;
    Record record;
    if (!readVarint(c, pageEnd, &size) || !payload(c, pageEnd, size, true, &bytes, &chain) ||
        !decodeRecord(bytes, &record) || record.values.isEmpty()) {
      whole = false;
      continue;
    }
    for (const qint64 o : chain) pageUse_[o] = kOverflowPage;
    out->entries << record.values;
  }
  if (interior) walkIndex(be32(pg + h + 8), depth + 1, out, broken);
  // Any skipped cell leaves the index incomplete and counts this page as damaged.
  if (!whole) {
    ++damagedPages_;
    *broken = true;
  }
}

// Reads the schema table rooted at page 1 into schema_, lower-casing names. When that tree is
// broken, an unclaimed leaf page is adopted as a schema page only if every cell is readable, fits
// the five schema columns with nothing wrong and looks like a schema row.
void SqliteSalvage::readSchema() {
  TableRows rows;
  QVector<Range> ranges;
  WalkState state;
  state.rows = &rows;
  state.ranges = &ranges;
  walkTable(1, Range{0, std::numeric_limits<qint64>::max(), true}, 0, &state);
  QVector<QVariantList> found;
  for (const QVariantList &v : std::as_const(rows.rows)) found << v;
  if (state.broken) {
    // Page 1 or a page below it is lost: look for schema rows on the other
    // leaf pages. They are told by their shape and their first value.
    const TableShape &shape = schemaShape();
    QByteArray affinities;
    for (const QString &t : shape.types) affinities += affinityOf(t);
    for (qint64 n = 2; n <= pageCount_; ++n) {
      if (pageUse_[n] != kUnknown) continue;
      const LeafPage leaf = readTableLeaf(n);
      if (!leaf.isLeaf || leaf.cells.isEmpty()) continue;
      bool all = true;
      for (const LeafCell &cell : leaf.cells) {
        const Fit fit = cell.readable ? fitOf(shape, affinities, cell.record.kinds, Fit{}) : Fit{-1, 0};
        all = all && fit.stored > 0 && fit.wrong == 0 && looksLikeSchemaRow(cell.record.values);
      }
      if (!all) continue;
      pageUse_[n] = kTablePage;
      for (const LeafCell &cell : leaf.cells) {
        for (const qint64 o : cell.chain) pageUse_[o] = kOverflowPage;
        found << cell.record.values;
      }
    }
  }
  for (const QVariantList &v : std::as_const(found)) {
    if (!looksLikeSchemaRow(v)) continue;
    schema_ << SchemaEntry{v.at(0).toString(), v.at(1).toString().toLower(), v.at(2).toString().toLower(),
                           v.at(3).toLongLong()};
  }
}

// The order matters. The schema comes first, then every table and index so their pages are
// claimed, then the free list, and last the loose-page scan, which looks only at unclaimed pages.
// A wanted table missing from the schema counts as broken, so loose pages can still go to it.
void SqliteSalvage::read(const QVector<TableShape> &tables) {
  readSchema();
  QSet<QString> wanted;
  for (const TableShape &t : tables) wanted.insert(t.name.toLower());
  // Every table of the file is walked, wanted or not, so that its pages are
  // never taken for loose pages of another table.
  QSet<QString> walked;
  QSet<QString> broken;
  for (const SchemaEntry &e : std::as_const(schema_)) {
    if (e.type != QLatin1String("table") || e.root < 1 || walked.contains(e.name)) continue;
    walked.insert(e.name);
    WalkState state;
    state.rows = &tables_[e.name];
    state.ranges = &intactRanges_[e.name];
    walkTable(e.root, Range{0, std::numeric_limits<qint64>::max(), true}, 0, &state);
    if (state.broken) broken.insert(e.name);
  }
  for (const QString &name : wanted)
    if (!walked.contains(name)) broken.insert(name);
  for (const QString &name : std::as_const(broken)) tables_[name].damaged = true;
  for (const SchemaEntry &e : std::as_const(schema_)) {
    // An index is complete only when its whole tree was read.
    if (e.type != QLatin1String("index") || e.root < 1 || indexes_.contains(e.name)) continue;
    IndexEntries entries;
    entries.table = e.table;
    bool indexBroken = false;
    walkIndex(e.root, 0, &entries, &indexBroken);
    entries.complete = !indexBroken;
    indexes_.insert(e.name, entries);
  }
  // Read after the walks: a damaged free list must not hide live pages.
  readFreeList();
  scanLoosePages(tables, broken);
  for (auto it = tables_.begin(); it != tables_.end();) {
    if (!wanted.contains(it.key())) {
      it = tables_.erase(it);
      continue;
    }
    TableRows &t = it.value();
    // A rowid recovered anywhere is no longer unreadable; one still unreadable marks the table
    // damaged.
    for (const qint64 rowid : t.rows.keys()) t.unreadable.remove(rowid);
    if (!t.unreadable.isEmpty()) t.damaged = true;
    ++it;
  }
  // The rowid column is kept as NULL in the record.
  for (const TableShape &shape : tables) {
    // Shapes without such a column (keyColumn -1) are skipped, and rows shorter than the key
    // column are left as they are.
    if (shape.keyColumn < 0) continue;
    TableRows &t = tables_[shape.name.toLower()];
    for (auto row = t.rows.begin(); row != t.rows.end(); ++row)
      if (shape.keyColumn < row.value().size()) row.value()[shape.keyColumn] = row.key();
  }
}

// Each unclaimed table leaf page goes to the one wanted table its readable rows fit best, judged
// by wrong values over stored values, with at most one in ten wrong. E.g. 2 wrong of 40 (5%) for
// one table and 0 of 30 for another picks the second. Pages that no single table wins are counted
// as unassigned.
void SqliteSalvage::scanLoosePages(const QVector<TableShape> &tables, const QSet<QString> &brokenTables) {
  QVector<QByteArray> affinities;
  for (const TableShape &t : tables) {
    QByteArray a;
    for (const QString &type : t.types) a += affinityOf(type);
    affinities << a;
  }
  QHash<QString, QHash<qint64, qint64>> looseRows;  // table -> rowid -> page it came from
  for (qint64 n = 1; n <= pageCount_; ++n) {
    if (pageUse_[n] != kUnknown) continue;
    const LeafPage leaf = readTableLeaf(n);
    if (!leaf.isLeaf || leaf.cells.isEmpty()) continue;
    // The table whose shape the page's rows fit best; a tie goes to the one
    // table among them that is known to miss pages.
    QVector<int> best;
    double bestShare = 1.0;
    for (int t = 0; t < tables.size(); ++t) {
      Fit fit;
      for (const LeafCell &cell : leaf.cells)
        if (cell.readable) fit = fitOf(tables[t], affinities[t], cell.record.kinds, fit);
      if (fit.stored <= 0 || fit.wrong * 10 > fit.stored) continue;
      const double share = double(fit.wrong) / double(fit.stored);
      if (share < bestShare - 1e-9) {
        best.clear();
        bestShare = share;
      }
      if (share <= bestShare + 1e-9) best << t;
    }
    // On a tie only tables known to be broken stay; if none or several are left, the page is not
    // assigned.
    if (best.size() > 1) {
      QVector<int> missing;
      for (const int t : best)
        if (brokenTables.contains(tables[t].name.toLower())) missing << t;
      best = missing;
    }
    if (best.size() != 1) {
      ++unassignedPages_;
      continue;
    }
    const QString name = tables[best.first()].name.toLower();
    pageUse_[n] = kLoosePage;
    if (leaf.badCells > 0) ++damagedPages_;
    TableRows &target = tables_[name];
    const QVector<Range> &intact = intactRanges_[name];
    QHash<qint64, qint64> &loose = looseRows[name];
    for (const LeafCell &cell : leaf.cells) {
      bool stale = false;
      // A rowid inside a range covered by an intact tree leaf is a stale copy of a row the tree
      // already holds.
      for (const Range &r : intact)
        if ((r.lowOpen || cell.rowid > r.low) && cell.rowid <= r.high) stale = true;
      if (stale) continue;  // an intact page of the tree holds this key range
      if (!cell.readable) {
        target.unreadable.insert(cell.rowid);
        continue;
      }
      for (const qint64 o : cell.chain) pageUse_[o] = kOverflowPage;
      // Rows found in the tree keep priority; among loose copies, a differing later page replaces
      // an earlier one and is counted.
      const auto existing = target.rows.constFind(cell.rowid);
      if (existing == target.rows.constEnd()) {
        target.rows.insert(cell.rowid, cell.record.values);
        loose.insert(cell.rowid, n);
        ++target.fromLoosePages;
      } else if (loose.contains(cell.rowid) && existing.value() != cell.record.values) {
        ++target.differingCopies;
        target.rows.insert(cell.rowid, cell.record.values);  // pages are scanned upwards: this one is higher
        loose.insert(cell.rowid, n);
      }
    }
  }
}

// Table names from the schema were lower-cased, so the argument is compared lower-cased too.
QMap<QString, SqliteSalvage::IndexEntries> SqliteSalvage::indexesOf(const QString &table) const {
  QMap<QString, IndexEntries> out;
  for (auto it = indexes_.cbegin(); it != indexes_.cend(); ++it)
    if (it.value().table == table.toLower()) out.insert(it.key(), it.value());
  return out;
}
