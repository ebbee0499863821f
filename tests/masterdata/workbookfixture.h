/*
 * Builds .xlsx and text files on disk for the import tests in three ways. XlsxParts returns every
 * package part as a path-to-bytes map. A test may edit, drop or corrupt entries in that map before
 * WriteZip packs it, so a damaged package is made from the same parts as a sound one.
 * WriteXlsxWorkbook instead has libxlsxwriter write a complete workbook from rows of text.
 * WriteBytes writes any bytes, such as text that Gbk has encoded. Each writer reports failure by
 * returning false, so a test can wrap it in QVERIFY.
 */
#pragma once
// Workbooks for the import tests: .xlsx packages assembled part by part
// (so that damaged ones can be made too), workbooks written by
// libxlsxwriter, and text files in a chosen encoding.
#include <xlsxwriter.h>
#include <zip.h>
#include <QFile>
#include <QMap>
#include <QStringEncoder>

#include <functional>

// Zips the parts into `path` (deflated).
inline bool WriteZip(const QString &path, const QMap<QString, QByteArray> &parts) {
  // The minizip calls take a C string, so the path is converted to the local 8-bit file name
  // encoding first.
  const QByteArray name = QFile::encodeName(path);
  // An append flag of 0 makes minizip create a new archive at the path instead of adding to an
  // existing one.
  zipFile zip = zipOpen64(name.constData(), 0);
  if (!zip) return false;
  bool ok = true;
  // QMap iterates in key order, so entries are stored sorted by path, for example "_rels/.rels"
  // before "xl/workbook.xml". The loop stops after the first part that fails.
  for (auto it = parts.begin(); it != parts.end() && ok; ++it) {
    // Entry names are stored as their UTF-8 bytes.
    const QByteArray entry = it.key().toUtf8();
    // Each entry needs open, write and close in this order. Because && short-circuits, a failed
    // step skips the rest and leaves ok false.
    ok = zipOpenNewFileInZip64(zip, entry.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose runs even after a failed part, so the archive is closed either way. The result is
  // true only if every part and the close succeeded.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The parts of a small workbook with the given sheets (name → sheetData
// inner XML), shared strings and number formats.
inline QMap<QString, QByteArray> XlsxParts(const QList<QPair<QString, QByteArray>> &sheets,
                                           const QStringList &sharedStrings = {},
                                           const QByteArray &styles = QByteArray()) {
  QMap<QString, QByteArray> parts;
  // The root relationship points the package at xl/workbook.xml, which in turn lists the sheets.
  parts["_rels/.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
  QByteArray workbook =
      R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
  QByteArray rels =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  // Sheet i gets sheetId, relationship id and part number i+1. For example, the second sheet is
  // sheetId 2, rId2 and worksheets/sheet2.xml, so workbook.xml and its rels agree by position. The
  // name is inserted as UTF-8 bytes, unchanged.
  for (int i = 0; i < sheets.size(); ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    workbook += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    // The caller's bytes become the whole content of sheetData, placed between the fixed opening
    // and closing tags without change.
    parts["xl/worksheets/sheet" + QString::number(i + 1) + ".xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheets[i].second + "</sheetData></worksheet>";
  }
  // The shared strings and styles relationships use the ids rS and rT, which cannot collide with
  // the numbered rIdN ids. Both are added even when no strings or styles are given, so both parts
  // always exist.
  rels +=
      R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
  rels +=
      R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  parts["xl/workbook.xml"] = workbook + "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
  QByteArray sst =
      R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  // Each string becomes one si entry in list order, so shared string index 0 is the first string
  // in the list. The text is inserted without escaping.
  for (const QString &s : sharedStrings) sst += "<si><t>" + s.toUtf8() + "</t></si>";
  parts["xl/sharedStrings.xml"] = sst + "</sst>";
  // With no styles argument, styles.xml holds one cell format using number format 0. A non-empty
  // argument replaces the whole part.
  parts["xl/styles.xml"] =
      styles.isEmpty()
          ? QByteArray(
                R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)")
          : styles;
  return parts;
}

// A workbook written by libxlsxwriter: sheets of rows of texts; a text that
// is a number is written as a number. constantMemory writes inline strings.
inline bool WriteXlsxWorkbook(const QString &path, const QList<QPair<QString, QList<QStringList>>> &sheets,
                              bool constantMemory = false) {
  // The options are zero-initialised, so every field other than constant_memory stays at zero.
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  const QByteArray name = QFile::encodeName(path);
  // workbook_new_opt returns null when it cannot create the workbook, and this is reported as
  // false.
  lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
  if (!wb) return false;
  for (const auto &sheet : sheets) {
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.first.toUtf8().constData());
    // Row r of the list becomes worksheet row r and cell c becomes column c, both zero-based.
    for (int r = 0; r < sheet.second.size(); ++r) {
      const QStringList &cells = sheet.second[r];
      for (int c = 0; c < cells.size(); ++c) {
        // An empty text leaves its cell unwritten rather than writing an empty string.
        if (cells[c].isEmpty()) continue;
        bool isNumber = false;
        const double v = cells[c].toDouble(&isNumber);
        // A text that parses as a double is written as a number unless it starts with '0'. So
        // "12.5" becomes the number 12.5, while "007", "0" and "0.5" stay strings.
        if (isNumber && !cells[c].startsWith(QLatin1Char('0')))
          worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, nullptr);
        else
          worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[c].toUtf8().constData(), nullptr);
      }
    }
  }
  // workbook_close writes the file and frees the workbook. Its result is the only check that the
  // file was written.
  return workbook_close(wb) == LXW_NO_ERROR;
}

// Succeeds only when the file opens for writing and every byte is written. WriteOnly truncates any
// earlier content.
inline bool WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Encodes the text with Qt's GBK encoder, giving bytes for tests that import files in that
// encoding.
inline QByteArray Gbk(const QString &text) {
  QStringEncoder e("GBK");
  return e.encode(text);
}
