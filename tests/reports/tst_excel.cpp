// Export of lists: the workbook, the comma-separated fallback and the error log.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "core/session.h"
#include "data/listexport.h"
#include "reports/xlsxread.h"
#include "support/testenv.h"

namespace {

// Runs the external unzip tool with -p, which prints one archive entry to standard output, and
// returns whatever it printed within 30 seconds, so a missing entry shows up as empty or short
// text rather than as an error.
QByteArray unzipEntry(const QString &zip, const QString &entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
  p.waitForFinished(30000);
  return p.readAllStandardOutput();
}

// Four columns, with only the third (the amount) flagged true. The rows cover a CR LF inside the
// remark, quotes inside a name, a comma, a telephone with a leading zero, a non-number in the
// amount column and empty cells.
ExportTable sampleTable() {
  return ExportTable::FromRows(
      {QStringLiteral("客户名称"), QStringLiteral("联系电话"), QStringLiteral("实收金额"), QStringLiteral("备注")},
      {150, 100, 70, 120}, {false, false, true, false},
      {{QStringLiteral("张三"), QStringLiteral("0571888"), QStringLiteral("12.5"), QStringLiteral("第一行\r\n第二行")},
       {QStringLiteral("李\"四\""), QStringLiteral("13900001111"), QStringLiteral("300"), QStringLiteral("a,b")},
       {QStringLiteral("王五"), QString(), QStringLiteral("abc"), QString()}});
}

// The workbook writer always fails with a message, so every export through these options falls
// back to the text file. The open hook records each path in the caller's list and reports success,
// so the list must outlive the options.
ExportOptions failingWorkbook(QStringList *opened) {
  ExportOptions o;
  o.writeWorkbook = [](const ExportTable &, const QString &, QString *e) {
    *e = QStringLiteral("无法启动");
    return false;
  };
  o.open = [opened](const QString &p) {
    opened->append(p);
    return true;
  };
  return o;
}

// Reads today's log under ErrorExcelLog, named yyyy-MM-dd.txt. It returns nothing when the file is
// absent and a single marker entry when the UTF-16 little-endian byte-order mark is missing, so
// the size checks fail.
QStringList errorLogEntries() {
  QFile f(AppFile(QStringLiteral("ErrorExcelLog/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(".txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  if (!bytes.startsWith("\xff\xfe")) return {QStringLiteral("no byte-order mark")};
  QString text;
  // Joins each pair of bytes after the two-byte mark into one 16-bit unit, low byte first; for
  // example 0x5B,0x00 gives '['. A trailing odd byte is dropped by the i + 1 bound.
  for (int i = 2; i + 1 < bytes.size(); i += 2)
    text.append(QChar(ushort(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
  // Entries end in CR LF; SkipEmptyParts drops the empty piece after the last one.
  return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

// init gives each test a fresh application directory and cleanup removes it, so default export
// names such as the first .xlsx name are free at the start of every test.
class TestExcel : public QObject {
  Q_OBJECT
 private slots:
  void init() { dir_.reset(new TestAppDir(false)); }
  void cleanup() { dir_.reset(); }

  // With no path chooser set, the export writes to the application directory under the default
  // name, opens it once and shows no message.
  void workbookHoldsCaptionsAndValues() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
    MessageRecorder rec;
    QStringList opened;
    ExportOptions o;
    o.open = [&](const QString &p) {
      opened << p;
      return true;
    };
    const ExportResult r = ExportListToExcel(sampleTable(), o);
    QCOMPARE(int(r.kind), int(ExportKind::Workbook));
    QCOMPARE(r.path, AppFile(QStringLiteral("导出数据.xlsx")));
    QCOMPARE(opened, QStringList{r.path});
    QVERIFY(rec.messages.isEmpty());
    // No file whose name contains ".part", hidden files included, may remain after a successful
    // export.
    QCOMPARE(QDir(CurrentSession().appPath).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")),
             QStringList());

    const QString workbook = QString::fromUtf8(unzipEntry(r.path, QStringLiteral("xl/workbook.xml")));
    QVERIFY(workbook.contains(QStringLiteral("name=\"数据表1\"")));
    QVERIFY(!workbook.contains(QStringLiteral("数据表2")));
    // The quote entities are turned back into plain quotes so the quoted name can be matched as
    // typed.
    const QString sheet = QString::fromUtf8(unzipEntry(r.path, QStringLiteral("xl/worksheets/sheet1.xml")))
                              .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    for (const QString &s : {QStringLiteral("客户名称"), QStringLiteral("联系电话"), QStringLiteral("张三"),
                             QStringLiteral("第一行  第二行"), QStringLiteral("李\"四\""), QStringLiteral("a,b")})
      QVERIFY2(sheet.contains(s), qPrintable(s));
    // The telephone keeps its leading zero as text; the amount is a number,
    // a non-number in the amount column stays text.
    QVERIFY(sheet.contains(QStringLiteral("<t>0571888</t>")));
    // Row 1 is the header, so C2 to C4 are the amounts of the three data rows: 12.5 and 300 are
    // written as bare values (numbers), while "abc" stays an inline string.
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\"[^>]*><v>12.5</v></c>"))));
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C3\"[^>]*><v>300</v></c>"))));
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C4\"[^>]*t=\"inlineStr\""))));
    // Only four columns exist, so no cell reference may start with E.
    QVERIFY(!sheet.contains(QStringLiteral("r=\"E")));

    // A second export takes the next free name.
    QCOMPARE(ExportListToExcel(sampleTable(), o).path, AppFile(QStringLiteral("导出数据1.xlsx")));
  }

  // The fourth argument caps rows per sheet, header included: with 3, each sheet holds the header
  // and two rows, so five rows give sheets {1,2}, {3,4}, {5}, and sheet 3 has row 5 but not row 4.
  void rowsBeyondASheetGoToFurtherSheets() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
    QList<QStringList> rows;
    for (int i = 1; i <= 5; ++i) rows << QStringList{QStringLiteral("行%1").arg(i)};
    const ExportTable t = ExportTable::FromRows({QStringLiteral("ID")}, {60}, {false}, rows);
    const QString path = AppFile(QStringLiteral("t.xlsx"));
    QString error;
    QVERIFY(WriteXlsx(t, path, &error, 3));
    QVERIFY(QString::fromUtf8(unzipEntry(path, QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("数据表3")));
    const QString last = QString::fromUtf8(unzipEntry(path, QStringLiteral("xl/worksheets/sheet3.xml")));
    QVERIFY(last.contains(QStringLiteral("[ID]")));
    QVERIFY(last.contains(QStringLiteral("行5")));
    QVERIFY(!last.contains(QStringLiteral("行4")));
  }

  // ReadXlsxRows takes a sheet number starting at 1 and a row limit. The limit of 3 returns the
  // header and two rows, and the remark's CR LF comes back as two spaces.
  void workbookReadsBackAsWritten() {
    const QString path = AppFile(QStringLiteral("t.xlsx"));
    QString error;
    QVERIFY(WriteXlsx(sampleTable(), path, &error));
    QList<QStringList> rows;
    QVERIFY2(ReadXlsxRows(path, 1, 3, &rows, &error), qPrintable(error));
    QCOMPARE(rows.size(), 3);  // header and the first two rows only
    QCOMPARE(rows[0], (QStringList{"客户名称", "联系电话", "实收金额", "备注"}));
    QCOMPARE(rows[1], (QStringList{"张三", "0571888", "12.5", "第一行  第二行"}));
    QCOMPARE(rows[2], (QStringList{"李\"四\"", "13900001111", "300", "a,b"}));
    // Both a missing sheet and a missing file make the reader return false.
    QVERIFY(!ReadXlsxRows(path, 2, 3, &rows, &error));  // no second sheet
    QVERIFY(!ReadXlsxRows(AppFile(QStringLiteral("none.xlsx")), 1, 3, &rows, &error));
  }

  // Two exports with a failing writer produce two text files, the second numbered 1. Both are
  // opened and no message box appears.
  void textFileWhenTheWorkbookFails() {
    MessageRecorder rec;
    QStringList opened;
    const ExportOptions o = failingWorkbook(&opened);
    const ExportResult first = ExportListToExcel(sampleTable(), o);
    const ExportResult second = ExportListToExcel(sampleTable(), o);
    QCOMPARE(int(first.kind), int(ExportKind::TextFile));
    QCOMPARE(first.path, AppFile(QStringLiteral("导出数据.csv")));
    QCOMPARE(second.path, AppFile(QStringLiteral("导出数据1.csv")));
    QCOMPARE(opened, (QStringList{first.path, second.path}));
    QVERIFY(rec.messages.isEmpty());

    QFile f(first.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every field is quoted, inner quotes are doubled, CR LF in a cell becomes two spaces, and
    // every line ends with a comma before CR LF.
    const QByteArray expected = QStringLiteral(
                                    "\"客户名称\",\"联系电话\",\"实收金额\",\"备注\",\r\n"
                                    "\"张三\",\"0571888\",\"12.5\",\"第一行  第二行\",\r\n"
                                    "\"李\"\"四\"\"\",\"13900001111\",\"300\",\"a,b\",\r\n"
                                    "\"王五\",\"\",\"abc\",\"\",\r\n")
                                    .toUtf8();
    QCOMPARE(f.readAll(), expected);

    // Each failed workbook logs two entries, so two exports give four. The first export's entries
    // carry codes 90000 and 90001, the second export starts again at 90000, and every entry starts
    // with '['.
    const QStringList log = errorLogEntries();
    QCOMPARE(log.size(), 4);
    QVERIFY(log[0].contains(QStringLiteral("\t错误代码：90000\t错误信息：无法启动")));
    QVERIFY(log[1].contains(QStringLiteral("\t错误代码：90001\t错误信息：无法启动")));
    QVERIFY(log[2].contains(QStringLiteral("90000")));
    QVERIFY(log[0].startsWith(QLatin1Char('[')));
  }

  // Neither the workbook nor the text file can be created, so the result must be Failed: nothing
  // opened and exactly one message.
  void failureIsNeverReportedAsSuccess() {
    MessageRecorder rec;
    QStringList opened;
    // The program directory is a plain file: nothing can be written there.
    QFile blocker(AppFile(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CurrentSession().appPath = blocker.fileName();
    const ExportResult r = ExportListToExcel(sampleTable(), failingWorkbook(&opened));
    QCOMPARE(int(r.kind), int(ExportKind::Failed));
    QVERIFY(opened.isEmpty());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().startsWith(QStringLiteral("导出失败！")));
  }

  // The workbook goes where the user chooses, the suggestion naming what
  // was exported and when; a cancelled dialog writes nothing, and the text
  // file of a failed workbook goes beside the chosen name.
  void savedWhereTheUserChooses() {
    MessageRecorder rec;
    ExportTable table = sampleTable();
    table.title = QStringLiteral("单据查询");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The suggested file name is the title, an underscore and the date as yyyy-MM-dd, with .xlsx
    // appended.
    const QString suggested = SuggestedExportPath(table.title, QDate::currentDate());
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("单据查询_") + today + QStringLiteral(".xlsx"));
    // '/' and ':' in a title are replaced by '_': "a/b:c" gives a_b_c_2026-12-13.xlsx.
    QCOMPARE(QFileInfo(SuggestedExportPath(QStringLiteral("a/b:c"), QDate(2026, 12, 13))).fileName(),
             QStringLiteral("a_b_c_2026-12-13.xlsx"));

    QStringList opened;
    QStringList offered;
    ExportOptions o;
    o.open = [&](const QString &p) {
      opened << p;
      return true;
    };
    // A chooser that returns an empty string acts as a cancelled dialog: the result is Nothing,
    // the suggestion was offered exactly once and nothing was opened.
    o.choosePath = [&](const QString &s) {
      offered << s;
      return QString();
    };
    QCOMPARE(int(ExportListToExcel(table, o).kind), int(ExportKind::Nothing));
    QCOMPARE(offered, QStringList{suggested});
    QVERIFY(opened.isEmpty());

    // The chosen name has no extension, so the export appends .xlsx.
    const QString chosen = AppFile(QStringLiteral("out/查询结果"));
    QDir().mkpath(AppFile(QStringLiteral("out")));
    o.choosePath = [&](const QString &) { return chosen; };
    const ExportResult r = ExportListToExcel(table, o);
    QCOMPARE(int(r.kind), int(ExportKind::Workbook));
    QCOMPARE(r.path, chosen + QStringLiteral(".xlsx"));
    QVERIFY(QFile::exists(r.path));
    QCOMPARE(opened, QStringList{r.path});
    // The chosen path replaces the default location; no file with the default name is created.
    QVERIFY(!QFile::exists(AppFile(QStringLiteral("导出数据.xlsx"))));

    QStringList failedOpened;
    ExportOptions failing = failingWorkbook(&failedOpened);
    failing.choosePath = o.choosePath;
    // The fallback text file takes the chosen name with .csv, and a second one takes the next free
    // numbered name beside it.
    QCOMPARE(ExportListToExcel(table, failing).path, chosen + QStringLiteral(".csv"));
    QCOMPARE(ExportListToExcel(table, failing).path, chosen + QStringLiteral("1.csv"));
  }

  // A list with no rows returns Nothing before any writing, so even a failing writer leaves no
  // error-log directory.
  void emptyListDoesNothing() {
    QStringList opened;
    const ExportResult r =
        ExportListToExcel(ExportTable::FromRows({QStringLiteral("a")}, {10}, {false}, {}), failingWorkbook(&opened));
    QCOMPARE(int(r.kind), int(ExportKind::Nothing));
    QVERIFY(!QFile::exists(AppFile(QStringLiteral("ErrorExcelLog"))));
  }

  // Column numbers start at 1 and use letters as base 26 with no zero digit: 27 = 1*26+1 gives AA,
  // 53 = 2*26+1 gives BA, and 703 = 26*26+26+1 gives AAA.
  void columnLetters_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("703") << 703 << "AAA";
  }
  void columnLetters() {
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(ColumnLetters(column), letters);
  }

 private:
  // Owns the test's application directory; resetting it in cleanup removes the directory.
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestExcel)
#include "tst_excel.moc"
