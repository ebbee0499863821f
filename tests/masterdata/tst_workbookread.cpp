// Reading workbooks for the import: .xlsx, .xls and text files, cells as
// the sheet shows them, and damaged files refused without a crash.
#include <QTemporaryDir>

#include "masterdata/import/cellformat.h"
#include "masterdata/import/workbookfile.h"
#include "support/testenv.h"
#include "workbookfixture.h"

// Every file is written into dir_, which lives as long as the test object, so files created by a
// _data function are still there when its test function runs.
class WorkbookReadTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QString file(const QString &name) { return dir_.filePath(name); }

  // Aborts the whole run with qFatal instead of failing one check, so it is used only on files
  // that must be readable; the damaged-file tests call WorkbookFile directly.
  static SheetTable read(const QString &path, int sheet = 0) {
    WorkbookFile wb;
    QString error;
    if (!wb.Open(path, &error)) qFatal("cannot open %s: %s", qPrintable(path), qPrintable(error));
    SheetTable t;
    if (!wb.ReadSheet(sheet, &t, &error)) qFatal("cannot read %s: %s", qPrintable(path), qPrintable(error));
    return t;
  }

 private slots:
  void numberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("formatId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // With format 0 a whole number shows no decimals and 88.5 shows no trailing zero.
    QTest::newRow("integer") << 120.0 << 0 << ""
                             << "120";
    QTest::newRow("decimal") << 88.5 << 0 << ""
                             << "88.5";
    // A large whole number is printed in full, not in exponent form.
    QTest::newRow("phone") << 13800000001.0 << 0 << ""
                           << "13800000001";
    QTest::newRow("two decimals") << 120.0 << 2 << ""
                                  << "120.00";
    // 0.125 under format 10 is multiplied by 100 and shown with two decimals: 12.50%.
    QTest::newRow("percent") << 0.125 << 10 << ""
                             << "12.50%";
    // Day serial 45292 is 2024-01-01; in the next row, its .5 fraction adds twelve hours.
    QTest::newRow("date builtin") << 45292.0 << 14 << ""
                                  << "2024-01-01";
    QTest::newRow("datetime builtin") << 45292.5 << 22 << ""
                                      << "2024-01-01 12:00:00";
    // 0.75 of a day is 18 hours, shown as 18:00:00.
    QTest::newRow("time builtin") << 0.75 << 20 << ""
                                  << "18:00:00";
    // Custom date codes, even with quoted literal text, are shown in the fixed yyyy-MM-dd form
    // rather than in their own pattern.
    QTest::newRow("custom date") << 45292.0 << 180 << "yyyy\"年\"m\"月\"d\"日\""
                                 << "2024-01-01";
    // The leading locale tag and the trailing ;@ section do not stop 45325 from being read as a
    // date, 2024-02-03.
    QTest::newRow("custom date locale") << 45325.0 << 181 << "[$-804]yyyy/m/d;@"
                                        << "2024-02-03";
    // The zero code pads 101 to four digits: 0101.
    QTest::newRow("padded code") << 101.0 << 182 << "0000"
                                 << "0101";
    // Serial 1 is the first day, 1900-01-01.
    QTest::newRow("early 1900") << 1.0 << 14 << ""
                                << "1900-01-01";
    // A custom id whose code is General prints like format 0.
    QTest::newRow("general custom") << 7.25 << 183 << "General"
                                    << "7.25";
  }
  void numberTexts() {
    QFETCH(double, value);
    QFETCH(int, formatId);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(FormattedNumberText(value, formatId, code, false), shown);
  }

  // Shared strings with runs and phonetic guides, inline strings, numbers,
  // dates, gaps, error values and formulas with and without a cached value.
  void xlsxCells() {
    // cellXfs index 1 points at custom format 170, a date, and index 2 at built-in format 2; the s
    // attributes on B3 and C3 select these.
    const QByteArray styles =
        R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="170" formatCode="yyyy-mm-dd"/></numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="2"/></cellXfs></styleSheet>)";
    // Row 2 and cell C1 are missing, D3 holds an error value, B4 has a formula with no cached
    // value, and A4 has one.
    const QByteArray sheet =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="D1" t="inlineStr"><is><t>备注</t></is></c></row>)"
        R"(<row r="3"><c r="A3"><v>101</v></c><c r="B3" s="1"><v>45292</v></c><c r="C3" s="2"><v>88.5</v></c><c r="D3" t="e"><v>#DIV/0!</v></c></row>)"
        R"(<row r="4"><c r="A4" t="str"><f>A3&amp;"x"</f><v>101x</v></c><c r="B4"><f>SUM(A1:A3)</f></c><c r="D4" t="inlineStr"><is><r><t>含</t></r><r><t>早餐</t></r></is></c></row>)";
    const QString path = file(QStringLiteral("cells.xlsx"));
    QMap<QString, QByteArray> parts =
        XlsxParts({{QStringLiteral("房间"), sheet}, {QStringLiteral("空表"), ""}}, {}, styles);
    // The second string has two runs and a phonetic guide; the heading 入住日期 shows the runs joined
    // and the guide dropped.
    parts["xl/sharedStrings.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>房号</t></si><si><r><t>入住</t></r><r><t>日期</t></r><rPh sb="0" eb="1"><t>ニュウ</t></rPh></si></sst>)";
    QVERIFY(WriteZip(path, parts));
    WorkbookFile wb;
    QString error;
    QVERIFY2(wb.Open(path, &error), qPrintable(error));
    QCOMPARE(wb.SheetNames(), (QStringList{"房间", "空表"}));
    const SheetTable t = read(path);
    // Row 1 gives the headings, and the missing C1 is named F3, after its column number.
    QCOMPARE(t.headings, (QStringList{"房号", "入住日期", "F3", "备注"}));
    QCOMPARE(t.records.size(), 2);
    QCOMPARE(t.records[0].row, 3);
    // Row 3 has four cells but only three texts: the error value in D3 reads as empty and the
    // trailing empty cell is dropped, while C3's style gives 88.50.
    QCOMPARE(t.records[0].cells, (QStringList{"101", "2024-01-01", "88.50"}));
    QCOMPARE(t.records[1].row, 4);
    // Interior gaps stay as empty strings: B4 has no cached value and C4 is absent; A4 uses its
    // cached result.
    QCOMPARE(t.records[1].cells, (QStringList{"101x", "", "", "含早餐"}));
    // The empty second sheet gives no records.
    QCOMPARE(read(path, 1).records.size(), 0);
  }

  // libxlsxwriter's shared strings and (constant memory) inline strings,
  // several sheets, and a sheet of 100,000 records.
  void xlsxFromWriter() {
    const QString shared = file(QStringLiteral("shared.xlsx"));
    // The leading-zero room number is written as text and read back unchanged as 0101.
    QVERIFY(WriteXlsxWorkbook(
        shared, {{"一", {{"房号", "名称", "单价"}, {"0101", "标准间", "168"}}}, {"二", {{"方式"}, {"现金"}}}}));
    QCOMPARE(read(shared).records[0].cells, (QStringList{"0101", "标准间", "168"}));
    QCOMPARE(read(shared, 1).records[0].cells, (QStringList{"现金"}));

    QList<QStringList> rows{{"房号", "名称", "单价"}};
    for (int i = 1; i <= 100000; ++i)
      rows.append({QString::number(100000 + i), QStringLiteral("房") + QString::number(i), "88.5"});
    const QString big = file(QStringLiteral("big.xlsx"));
    // The true argument selects the constant-memory inline-string mode named in the comment above.
    QVERIFY(WriteXlsxWorkbook(big, {{"大表", rows}}, true));
    const SheetTable t = read(big);
    QCOMPARE(t.records.size(), 100000);
    // Heading row 1 plus 100,000 records puts the last record on sheet row 100001.
    QCOMPARE(t.records.last().row, 100001);
    QCOMPARE(t.records.last().cells, (QStringList{"200000", "房100000", "88.5"}));
  }

  void xlsFixture() {
    const QString path = QFINDTESTDATA("data/import_rooms.xls");
    // QFINDTESTDATA returns an empty path when the fixture cannot be found.
    QVERIFY(!path.isEmpty());
    WorkbookFile wb;
    QString error;
    QVERIFY2(wb.Open(path, &error), qPrintable(error));
    QCOMPARE(wb.SheetNames(), (QStringList{"房间资料", "收款方式"}));
    const SheetTable t = read(path);
    QCOMPARE(t.headings, (QStringList{"房号", "名称", "类别", "楼层", "单位", "单价", "备注"}));
    QCOMPARE(t.records.size(), 4);
    QCOMPARE(t.records[1].cells.mid(0, 7),
             (QStringList{"102", "豪华大床房", "无此类别", "1楼", "间/天", "88.5", "含早餐"}));
    // Text in the price column is passed through as it is, not rejected while reading.
    QCOMPARE(t.records[2].cells.value(5), QStringLiteral("abc"));
    // The second sheet's headings keep their leading asterisk.
    QCOMPARE(read(path, 1).headings, (QStringList{"*方式", "助记码"}));
  }

  void csvEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The text contains a quoted comma, a blank line, doubled quotes and a line break inside
    // quotes.
    const QString text =
        QStringLiteral("房号,名称,备注\r\n101,标准间,\"含早餐, 停车\"\r\n\r\n102,\"大\"\"床\"\"房\",\"两\n行\"\r\n");
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("gbk") << Gbk(text);
  }
  void csvEncodings() {
    QFETCH(QByteArray, bytes);
    const QString path = file(QStringLiteral("rooms.csv"));
    QVERIFY(WriteBytes(path, bytes));
    WorkbookFile wb;
    QString error;
    QVERIFY2(wb.Open(path, &error), qPrintable(error));
    // A text file is read as one sheet, named after the file's base name.
    QCOMPARE(wb.SheetNames(), QStringList{"rooms"});
    const SheetTable t = read(path);
    QCOMPARE(t.headings, (QStringList{"房号", "名称", "备注"}));
    // The blank line gives no record, but it still counts toward the row numbers: the 102 line is
    // row 4.
    QCOMPARE(t.records.size(), 2);
    QCOMPARE(t.records[0].cells, (QStringList{"101", "标准间", "含早餐, 停车"}));
    QCOMPARE(t.records[1].row, 4);
    // Doubled quotes collapse to one, and the quoted line break stays in the cell.
    QCOMPARE(t.records[1].cells, (QStringList{"102", "大\"床\"房", "两\n行"}));
  }

  // Every damaged, foreign or empty file is refused when opened or when its
  // sheet is read; none crashes (this test also runs under the sanitizers).
  void damagedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QString good = file(QStringLiteral("good.xlsx"));
    WriteXlsxWorkbook(good, {{"一", {{"房号"}, {"101"}}}});
    QFile f(good);
    f.open(QIODevice::ReadOnly);
    const QByteArray xlsx = f.readAll();
    QTest::newRow("truncated zip") << "cut.xlsx" << xlsx.left(xlsx.size() / 2);
    // Dropping the last ten bytes cuts off the zip's end-of-central-directory record, which sits
    // at the end of the file.
    QTest::newRow("zip without its end") << "end.xlsx" << xlsx.left(xlsx.size() - 10);
    QByteArray flipped = xlsx;
    // Every seventh byte from offset 200 is XORed, leaving the first 200 and last 400 bytes as
    // they are, so the damage falls inside the stored parts rather than at the archive's ends.
    for (int i = 200; i < flipped.size() - 400; i += 7) flipped[i] = char(flipped[i] ^ 0x5A);
    QTest::newRow("scrambled parts") << "scrambled.xlsx" << flipped;

    QFile xls(QFINDTESTDATA("data/import_rooms.xls"));
    xls.open(QIODevice::ReadOnly);
    const QByteArray biff = xls.readAll();
    // The compound file of an encrypted .xlsx has no workbook stream.
    QByteArray noWorkbook = biff;
    // The stream name in UTF-16LE is replaced by a name of the same 16-byte length, so the
    // compound directory keeps its layout but has no Workbook stream.
    const QByteArray stream = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    const int at = noWorkbook.indexOf(stream);
    if (at >= 0) noWorkbook.replace(at, 16, QByteArray("E\0n\0c\0r\0y\0p\0t\0d\0", 16));
    QTest::newRow("compound file without workbook") << "locked.xls" << noWorkbook;
    QTest::newRow("truncated xls") << "cut.xls" << biff.left(1500);
    QByteArray noise;
    // A fixed formula gives the same 5000 bytes on every run, each below 251.
    for (int i = 0; i < 5000; ++i) noise.append(char((i * 7919 + 13) % 251));
    QTest::newRow("random bytes named xls") << "noise.xls" << noise;
    QTest::newRow("random bytes named xlsx") << "noise.xlsx" << noise;
    QTest::newRow("binary named csv") << "noise.csv" << noise;
    QTest::newRow("empty xlsx") << "empty.xlsx" << QByteArray();
    QTest::newRow("empty csv") << "empty.csv" << QByteArray();
    // Only the first 512 bytes remain, the size of a compound file header.
    QTest::newRow("compound header only") << "header.xls" << biff.left(512);
  }
  void damagedFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = file(name);
    QVERIFY(WriteBytes(path, bytes));
    WorkbookFile wb;
    QString error;
    bool read = wb.Open(path, &error);
    // Sheets are read only while every step so far has succeeded, so the file counts as read only
    // if it opens and every sheet reads.
    for (int s = 0; read && s < wb.SheetNames().size(); ++s) {
      SheetTable t;
      read = wb.ReadSheet(s, &t, &error);
    }
    QVERIFY2(!read, "a damaged file was read");
    // A refusal must come with a message.
    QVERIFY(!error.isEmpty());
  }

  void damagedPackages_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("remove");
    QTest::newRow("broken tag in sheet")
        << "xl/worksheets/sheet1.xml"
        << QByteArray(
               R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>房号</t></is></c></row><row></sheetData></worksheet>)")
        << false;
    QTest::newRow("sheet part missing") << "xl/worksheets/sheet1.xml" << QByteArray() << true;
    QTest::newRow("broken workbook") << "xl/workbook.xml" << QByteArray("<workbook><sheets><sheet name=") << false;
    QTest::newRow("broken shared strings") << "xl/sharedStrings.xml" << QByteArray("<sst><si><t>a</si></sst>") << false;
    QTest::newRow("relationships missing") << "xl/_rels/workbook.xml.rels" << QByteArray() << true;
    QTest::newRow("no sheets") << "xl/workbook.xml" << QByteArray("<workbook><sheets/></workbook>") << false;
    QTest::newRow("absurd cell reference")
        << "xl/worksheets/sheet1.xml"
        << QByteArray(R"(<worksheet><sheetData><row r="1"><c r="ZZZZZ1"><v>1</v></c></row></sheetData></worksheet>)")
        << false;
  }
  void damagedPackages() {
    QFETCH(QString, part);
    QFETCH(QByteArray, content);
    QFETCH(bool, remove);
    // A one-sheet package that reads correctly; each row then replaces or removes one part of it.
    QMap<QString, QByteArray> parts = XlsxParts({{QStringLiteral("一"), R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}});
    if (remove)
      parts.remove(part);
    else
      parts[part] = content;
    const QString path = file(QStringLiteral("damaged.xlsx"));
    // The path is reused by every row, so the previous file is removed and each package starts
    // with no file at this path.
    QFile::remove(path);
    QVERIFY(WriteZip(path, parts));
    WorkbookFile wb;
    QString error;
    bool read = wb.Open(path, &error);
    SheetTable t;
    // The sheet is read only after a successful open, and either step may refuse the file.
    if (read) read = wb.ReadSheet(0, &t, &error);
    QVERIFY2(!read, "a damaged package was read");
  }
};

HOTEL_TEST_MAIN(WorkbookReadTest)
#include "tst_workbookread.moc"
