// Office Open XML workbooks (.xlsx): the zip parts are read with minizip and
// parsed with pugixml. The workbook part, its sheets, shared strings and
// styles are found through the package relationships, so workbooks written
// by other programs (other part names, namespace prefixes) are read too.
#include <unzip.h>
#include <QFile>
#include <QHash>
#include <QList>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "masterdata/import/cellformat.h"
#include "masterdata/import/workbookfile.h"

namespace {

// A zip part that inflates past 1 GiB is refused. Row numbers above 1048576 and column indexes
// from 16384 on fail the sheet, matching the largest sheet an xlsx holds.
constexpr qint64 kMaxPartBytes = qint64(1024) * 1024 * 1024;
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// Element or attribute name without its namespace prefix.
const char *localName(const char *name) {
  // The last colon is used, so "x:row" and "row" both give "row".
  const char *colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Only element nodes match, by local name, so <x:row> and <row> count as the same element and text
// or comment nodes never match.
bool is(const pugi::xml_node &node, const char *name) {
  return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

// An empty node lets calls chain. For example, child(child(root, "sheets"), "sheet") is empty when
// <sheets> is missing, and the loop over it does nothing.
pugi::xml_node child(const pugi::xml_node &node, const char *name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (is(c, name)) return c;
  return {};
}

// Attribute by local name ("r:id" and "id" both answer to "id" when asked
// with prefixed=true).
const char *attribute(const pugi::xml_node &node, const char *name, bool prefixed = false) {
  // The prefix state must agree: with prefixed=false only a bare attribute answers, and with
  // prefixed=true only a prefixed one, such as r:id.
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const char *n = a.name();
    const bool hasPrefix = std::strchr(n, ':') != nullptr;
    if (std::strcmp(localName(n), name) == 0 && hasPrefix == prefixed) return a.value();
  }
  return nullptr;
}

// "xl/worksheets/../x.xml" → "xl/x.xml"; a leading "/" is the package root.
QString resolvePart(const QString &baseDir, const QString &target) {
  QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseDir + target;
  QStringList out;
  // Tracing "xl/worksheets/" with "../sharedStrings.xml": the parts xl and worksheets are kept,
  // ".." drops worksheets, and the result is "xl/sharedStrings.xml". A ".." above the root is
  // ignored.
  for (const QString &p : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (p == QLatin1String("..")) {
      if (!out.isEmpty()) out.removeLast();
    } else if (p != QLatin1String(".")) {
      out.append(p);
    }
  }
  return out.join(QLatin1Char('/'));
}

// dirOf("xl/workbook.xml") is "xl/", and a part at the package root gives "", so dir plus file
// name rebuilds the path.
QString dirOf(const QString &part) {
  const int slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : part.left(slash + 1);
}

// type holds the full relationship type URI, which callers match by its ending.
struct Relationship {
  QString type;
  QString target;  // resolved part name
};

// Holds the open zip for its lifetime. load must succeed before any other use; it fills names_ and
// parts_ in step, with the shared strings and the style tables that every readRows call uses to
// turn cells into text.
class XlsxSource : public WorkbookSource {
 public:
  explicit XlsxSource(unzFile zip) : zip_(zip) {}
  ~XlsxSource() override { unzClose(zip_); }

  bool load(QString *error) {
    // This is the fallback when _rels/.rels can't be read or names no officeDocument. Its read
    // error is dropped by passing a null error pointer.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relationship> rootRels;
    if (readRelationships(QStringLiteral("_rels/.rels"), QString(), &rootRels, nullptr)) {
      for (const Relationship &r : rootRels)
        if (r.type.endsWith(QLatin1String("/officeDocument"))) workbookPart = r.target;
    }
    pugi::xml_document workbook;
    if (!readXml(workbookPart, &workbook, error)) return false;
    const pugi::xml_node root = workbook.document_element();
    if (!is(root, "workbook")) {
      *error = QStringLiteral("no workbook part");
      return false;
    }
    const QString dir = dirOf(workbookPart);
    QHash<QString, Relationship> rels;
    // For "xl/workbook.xml", dir is "xl/" and the relationships part is
    // "xl/_rels/workbook.xml.rels". Unlike the root relationships, a failure here fails the load.
    const QString relsPart = dir + QStringLiteral("_rels/") + workbookPart.mid(dir.size()) + QStringLiteral(".rels");
    if (!readRelationships(relsPart, dir, &rels, error)) return false;

    if (const pugi::xml_node pr = child(root, "workbookPr")) {
      const char *v = attribute(pr, "date1904");
      // Only "1" and "true" switch to the 1904 date base; a missing attribute keeps the 1900 base.
      date1904_ = v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
    }
    // A sheet's position in names_ is its index for readRows, and parts_ holds its part at the
    // same position.
    for (pugi::xml_node s = child(child(root, "sheets"), "sheet"); s; s = s.next_sibling()) {
      if (!is(s, "sheet")) continue;
      const char *id = attribute(s, "id", true);
      const Relationship rel = rels.value(id ? QString::fromUtf8(id) : QString());
      // Chart sheets and macro sheets hold no table.
      if (!rel.type.endsWith(QLatin1String("/worksheet"))) continue;
      // A listed worksheet whose part is absent from the zip fails the whole load.
      if (!hasPart(rel.target)) {
        *error = QStringLiteral("sheet part %1 is missing").arg(rel.target);
        return false;
      }
      const char *name = attribute(s, "name");
      names_.append(QString::fromUtf8(name ? name : ""));
      parts_.append(rel.target);
    }
    // Without a shared-strings part, cells of type s read empty. Without a styles part, every
    // number uses format 0 with an empty code.
    for (const Relationship &r : rels) {
      if (r.type.endsWith(QLatin1String("/sharedStrings")) && !loadSharedStrings(r.target, error)) return false;
      if (r.type.endsWith(QLatin1String("/styles")) && !loadStyles(r.target, error)) return false;
    }
    return true;
  }

  QStringList sheetNames() const override { return names_; }

  bool readRows(int sheet, QList<SheetRecord> *rows, QString *error) override {
    rows->clear();
    pugi::xml_document doc;
    // parts_.value gives an empty name for an index out of range, and readPart reports an empty
    // name as a missing part.
    if (!readXml(parts_.value(sheet), &doc, error)) return false;
    const pugi::xml_node data = child(doc.document_element(), "sheetData");
    int rowNo = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
      if (!is(row, "row")) continue;
      const char *r = attribute(row, "r");
      // A row without r follows the previous one, so r="3" followed by a row with no r gives 3 and
      // 4. Before any row, the previous number is 0.
      rowNo = r ? std::atoi(r) : rowNo + 1;
      if (rowNo < 1 || rowNo > kMaxRows) {
        *error = QStringLiteral("bad row number");
        return false;
      }
      QStringList cells;
      int col = -1;
      for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (!is(c, "c")) continue;
        const char *ref = attribute(c, "r");
        // Cells without r follow the previous cell in the same way, starting from column 0 in each
        // row.
        col = ref ? columnOf(ref) : col + 1;
        if (col < 0 || col >= kMaxColumns) {
          *error = QStringLiteral("bad cell reference");
          return false;
        }
        const QString text = cellText(c);
        // Empty texts are not stored; the list is padded only up to a filled cell. A row with only
        // C5 filled gives "", "", and the text of C5.
        if (text.isEmpty()) continue;
        while (cells.size() <= col) cells.append(QString());
        cells[col] = text;
      }
      // A row with no filled cell is still appended with an empty list; MakeSheetTable leaves it
      // out.
      rows->append({rowNo, cells});
    }
    return true;
  }

 private:
  // Reads up to four leading letters in base 26 with A as 1, then makes the result 0-based. "AB12"
  // gives 1*26+2 = 28, so column 27. A reference with no leading letter gives -1, which readRows
  // refuses.
  static int columnOf(const char *ref) {
    int col = 0;
    int letters = 0;
    for (const char *p = ref; *p && letters < 4; ++p, ++letters) {
      const char ch = *p;
      if (ch >= 'A' && ch <= 'Z')
        col = col * 26 + (ch - 'A' + 1);
      else if (ch >= 'a' && ch <= 'z')
        col = col * 26 + (ch - 'a' + 1);
      else
        break;
    }
    return col - 1;
  }

  // Text of a string item (<si> or <is>): its <t>, or the <t> of its runs;
  // phonetic guides (<rPh>) are not part of the text.
  static QString itemText(const pugi::xml_node &item) {
    QString text;
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
      if (is(n, "t"))
        text += QString::fromUtf8(n.child_value());
      else if (is(n, "r"))
        text += QString::fromUtf8(child(n, "t").child_value());
    }
    return text;
  }

  QString cellText(const pugi::xml_node &c) const {
    const char *t = attribute(c, "t");
    const QString type = t ? QString::fromLatin1(t) : QString();
    if (type == QLatin1String("inlineStr")) return itemText(child(c, "is"));
    const pugi::xml_node v = child(c, "v");
    // An error value, or a formula that was never calculated, reads empty.
    if (!v || type == QLatin1String("e")) return {};
    const QString value = QString::fromUtf8(v.child_value());
    if (type == QLatin1String("s")) {
      bool ok = false;
      const int index = value.trimmed().toInt(&ok);
      // An index that is not a number or lies outside strings_ gives an empty text.
      return ok ? strings_.value(index) : QString();
    }
    if (type == QLatin1String("str")) return value;
    if (type == QLatin1String("b"))
      return value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("d"))
      return value.left(10) + (value.size() > 11 && value.mid(11, 8) != QLatin1String("00:00:00")
                                   ? QLatin1Char(' ') + value.mid(11, 8)
                                   : QString());
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // A value that does not parse as a number is returned as it stands.
    if (!ok) return value;
    const char *s = attribute(c, "s");
    // The cell's style index s selects an entry of cellXfs, whose numFmtId picks the format. An
    // unknown style falls back to format 0, and ids not declared in numFmts get an empty format
    // code.
    const int xf = s ? std::atoi(s) : 0;
    const int formatId = xfFormats_.value(xf, 0);
    return FormattedNumberText(number, formatId, formatCodes_.value(formatId), date1904_);
  }

  // Passing 2 to unzLocateFile makes the name match ignore case. Locating also makes the part the
  // current file, which readPart then opens.
  bool hasPart(const QString &part) {
    const QByteArray name = part.toUtf8();
    return !part.isEmpty() && unzLocateFile(zip_, name.constData(), 2) == UNZ_OK;
  }

  bool readPart(const QString &part, QByteArray *bytes, QString *error) {
    bytes->clear();
    if (!hasPart(part) || unzOpenCurrentFile(zip_) != UNZ_OK) {
      *error = QStringLiteral("part %1 is missing").arg(part);
      return false;
    }
    unz_file_info64 info;
    // The declared size is used only to reserve memory; the 1 GiB limit is checked against the
    // bytes actually inflated.
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size < quint64(kMaxPartBytes))
      bytes->reserve(int(info.uncompressed_size));
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
      if (bytes->size() + got > kMaxPartBytes) {
        unzCloseCurrentFile(zip_);
        *error = QStringLiteral("part %1 is too large").arg(part);
        return false;
      }
      bytes->append(buffer, got);
    }
    // Closing checks the CRC: a damaged part fails here even if it inflated.
    const int closed = unzCloseCurrentFile(zip_);
    // A negative got is a read error from unzReadCurrentFile, while 0 marks the end of the part.
    if (got < 0 || closed != UNZ_OK) {
      *error = QStringLiteral("part %1 is damaged").arg(part);
      return false;
    }
    return true;
  }

  bool readXml(const QString &part, pugi::xml_document *doc, QString *error) {
    QByteArray bytes;
    if (!readPart(part, &bytes, error)) return false;
    const pugi::xml_parse_result r = doc->load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!r) {
      *error = QStringLiteral("part %1: %2").arg(part, QString::fromUtf8(r.description()));
      return false;
    }
    return true;
  }

  bool readRelationships(const QString &part, const QString &baseDir, QHash<QString, Relationship> *rels,
                         QString *error) {
    QString ignored;
    pugi::xml_document doc;
    // When the caller passes no error pointer, as for the root relationships, the message goes to
    // a local string and the failure is silent.
    if (!readXml(part, &doc, error ? error : &ignored)) return false;
    for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
      if (!is(r, "Relationship")) continue;
      const char *id = attribute(r, "Id");
      const char *type = attribute(r, "Type");
      const char *target = attribute(r, "Target");
      const char *mode = attribute(r, "TargetMode");
      // Entries without Id or Target and external targets are skipped. The other targets are
      // resolved against baseDir, so "worksheets/sheet1.xml" under "xl/" becomes
      // "xl/worksheets/sheet1.xml".
      if (!id || !target || (mode && std::strcmp(mode, "External") == 0)) continue;
      rels->insert(QString::fromUtf8(id),
                   {QString::fromUtf8(type ? type : ""), resolvePart(baseDir, QString::fromUtf8(target))});
    }
    return true;
  }

  bool loadSharedStrings(const QString &part, QString *error) {
    pugi::xml_document doc;
    if (!readXml(part, &doc, error)) return false;
    for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
      if (is(si, "si")) strings_.append(itemText(si));
    return true;
  }

  bool loadStyles(const QString &part, QString *error) {
    pugi::xml_document doc;
    if (!readXml(part, &doc, error)) return false;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node f = child(root, "numFmts").first_child(); f; f = f.next_sibling()) {
      const char *id = attribute(f, "numFmtId");
      const char *code = attribute(f, "formatCode");
      if (is(f, "numFmt") && id && code) formatCodes_.insert(std::atoi(id), QString::fromUtf8(code));
    }
    // cellXfs is read in order, so a cell's style index is a position in xfFormats_; an xf without
    // numFmtId gets format 0.
    for (pugi::xml_node xf = child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
      if (!is(xf, "xf")) continue;
      const char *id = attribute(xf, "numFmtId");
      xfFormats_.append(id ? std::atoi(id) : 0);
    }
    return true;
  }

  unzFile zip_;
  bool date1904_ = false;
  QStringList names_;
  QStringList parts_;
  QStringList strings_;
  QList<int> xfFormats_;
  QHash<int, QString> formatCodes_;
};

}  // namespace

std::unique_ptr<WorkbookSource> OpenXlsxSource(const QString &path, QString *error) {
  const QByteArray name = QFile::encodeName(path);
  unzFile zip = unzOpen64(name.constData());
  if (!zip) {
    *error = QStringLiteral("not a readable zip package");
    return nullptr;
  }
  auto source = std::make_unique<XlsxSource>(zip);
  // When load fails, the source is destroyed on return, and its destructor closes the zip.
  if (!source->load(error)) return nullptr;
  return source;
}
