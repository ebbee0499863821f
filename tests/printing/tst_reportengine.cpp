// The report engine: memo expressions, paging with fixed line rows, copies,
// the template file format and rendering to PDF.
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "printing/printfields.h"
#include "printing/report/reportengine.h"
#include "printing/report/reportrender.h"
#include "printing/report/reportxml.h"
#include "printing/reportfunctions.h"
#include "support/testenv.h"

using namespace report;

namespace {

// Builds a memo with only name, rect, text and frame set; every other ReportObject field keeps its
// default, and frame defaults to FrameNone, so only the ruled row cells pass FrameAll.
ReportObject Memo(const QString &name, const QRectF &rect, const QString &text, int frame = FrameNone) {
  ReportObject o;
  o.name = name;
  o.rect = rect;
  o.text = text;
  o.frame = frame;
  return o;
}

// Builds a band with only kind, name and height set; callers add objects and, for the detail band,
// the data set and row count afterwards.
ReportBand Band(BandKind kind, const QString &name, double height) {
  ReportBand b;
  b.kind = kind;
  b.name = name;
  b.height = height;
  return b;
}

// A small receipt form: title, one ruled line row per line (four per page),
// empty ruled rows as the child band, a summary with the capitals.
ReportTemplate SmallReceipt() {
  // The paper is 241 wide and 140 high; the landscape check in the saving test expects the
  // prepared page width to become 140.
  ReportPage page;
  page.paperWidth = 241;
  page.paperHeight = 140;
  ReportBand title = Band(BandKind::ReportTitle, "ReportTitle1", 15);
  title.objects << Memo("Title", QRectF(0, 0, 200, 10), "收据");
  ReportBand header = Band(BandKind::PageHeader, "PageHeader1", 8);
  header.objects << Memo("Customer", QRectF(0, 0, 120, 8), "客户：[frxDBDataset1.\"客户名称\"]");
  ReportBand detail = Band(BandKind::DetailData, "DetailData1", 7);
  // Binding the detail band to kLineDataSet with rowsPerPage 4 is what the padding test relies on:
  // each page holds four row slots, filled by lines first and then by Child rows.
  detail.dataSet = kLineDataSet;
  detail.rowsPerPage = 4;
  detail.objects << Memo("Room", QRectF(0, 0, 40, 7), "[frxDBDataset2.\"房号\"]", FrameAll)
                 << Memo("Amount", QRectF(40, 0, 40, 7), "[frxDBDataset2.\"房费\"]", FrameAll);
  // The Child band repeats the same two framed cells with empty text; the tests count its
  // EmptyRoom items to see how many blank rows padded a page.
  ReportBand child = Band(BandKind::Child, "Child1", 7);
  child.objects << Memo("EmptyRoom", QRectF(0, 0, 40, 7), "", FrameAll)
                << Memo("EmptyAmount", QRectF(40, 0, 40, 7), "", FrameAll);
  ReportBand summary = Band(BandKind::Summary, "Summary1", 10);
  summary.objects << Memo("Capitals", QRectF(0, 0, 200, 8), "合计人民币：[frxDBDataset1.\"大写人民币\"]");
  page.bands << title << header << detail << child << summary;
  ReportTemplate t;
  t.pages << page;
  return t;
}

// SampleReceipt fills a header and a line data set for the given line count. The copies test
// relies on a later call replacing the rows loaded earlier, since two lines then give one page.
void LoadSample(ReportEngine &engine, int lines) {
  DataSet header, detail;
  SampleReceipt(lines, &header, &detail);
  engine.setDataSet(header);
  engine.setDataSet(detail);
}

// Counts draw items by object name, so an object in a band printed N times on a page counts N, and
// a hidden or absent object counts 0.
int CountItems(const PreparedPage &page, const QString &objectName) {
  int n = 0;
  for (const DrawItem &i : page.items)
    if (i.objectName == objectName) ++n;
  return n;
}

// Runs pdftotext with layout mode, writing to standard output ("-"). If it does not finish within
// 60 s, an empty string is returned, so every text check afterwards fails and prints what was
// missing.
QString PdfText(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestReportEngine : public QObject {
  Q_OBJECT
 private slots:
  // Rows marked fails expect ExpandMemo to report errors and to put the error text in braces where
  // the bracket expression stood, keeping the literal text around it.
  void expandsMemoText_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("format");  // 0 none, 1 number "0.00", 2 date "yyyy年M月d日"
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fails");
    QTest::newRow("field") << "[frxDBDataset1.\"客户名称\"]" << 0 << "青禾" << false;
    QTest::newRow("literal around fields") << "客户：[frxDBDataset1.\"客户名称\"] NO:[frxDBDataset1.\"单据编号\"]。"
                                           << 0 << "客户：青禾 NO:SJ-7。" << false;
    // Inside an expression a field is written in angle brackets; "元" holds "7" in the header row,
    // so NumToCN yields 柒.
    QTest::newRow("angle field in call") << "[NumToCN(<frxDBDataset1.\"元\">)]" << 0 << "柒" << false;
    // Function names match in any case. The fake AmtToCN wraps its number in angle brackets, so
    // 12.5 gives "<12.5>" and 1 gives "<1>", while NumToCN maps '3' to 叁 and '-' to 负.
    QTest::newRow("function any case") << "[numtocn('3')][NUMTOCN('-')][AmtToCN(12.5)][amttocn(1)]" << 0
                                       << "叁负<12.5><1>" << false;
    QTest::newRow("NumToCN empty is struck box") << "[NumToCN('')]" << 0 << QString(QChar(0x24E7)) << false;
    // NumToCN returns nothing for two digits, so the literals on both sides join into "ab".
    QTest::newRow("NumToCN two digits gives nothing") << "a[NumToCN('12')]b" << 0 << "ab" << false;
    QTest::newRow("NumToCN unit sign") << "[NumToCN('元')]" << 0 << QString(QChar(0x24E7)) << false;
    QTest::newRow("number format") << "[frxDBDataset1.\"实收金额\"]" << 1 << "1234.50" << false;
    // The sum 1234.5 + 0.5 = 1235 is formatted with "0.00", giving "1235.00".
    QTest::newRow("number format on sum") << "[<frxDBDataset1.\"实收金额\"> + 0.5]" << 1 << "1235.00" << false;
    QTest::newRow("date format") << "[frxDBDataset1.\"收款日期\"]" << 2 << "2026年12月1日" << false;
    // Without a format, the double prints in its shortest form, 1234.5, not 1234.50.
    QTest::newRow("plain number") << "[frxDBDataset1.\"实收金额\"]" << 0 << "1234.5" << false;
    QTest::newRow("text concatenation") << "[frxDBDataset1.\"客户名称\" + '收据']" << 0 << "青禾收据" << false;
    // &#9447; is decimal and &#x24E7; hex for the same code point; &amp; and &lt; become & and <.
    QTest::newRow("character references")
        << "&#9447;&#x24E7;&amp;&lt;" << 0 << QString(QChar(0x24E7)) + QChar(0x24E7) + "&<" << false;
    // A lone ampersand and a bracket with no closing partner pass through unchanged and raise no
    // error.
    QTest::newRow("lone ampersand and bracket stay") << "A & B [unclosed" << 0 << "A & B [unclosed" << false;
    QTest::newRow("unknown field") << "x[frxDBDataset1.\"没有\"]y" << 0 << "x{错误：未知字段：frxDBDataset1.\"没有\"}y"
                                   << true;
    QTest::newRow("unknown data set") << "[frxDBDataset9.\"客户名称\"]" << 0 << "{错误：未知数据集：frxDBDataset9}"
                                      << true;
    // 100000 nested parentheses must end in the nesting error text rather than a value.
    QTest::newRow("nesting too deep") << "[" + QString(100000, '(') + "1" + QString(100000, ')') + "]" << 0
                                      << "{错误：括号嵌套过深}" << true;
    QTest::newRow("unknown function") << "[Nope(1)]" << 0 << "{错误：未知函数：Nope}" << true;
    QTest::newRow("unquoted field") << "[frxDBDataset1.客户名称]" << 0 << "{错误：字段名应写在双引号中：frxDBDataset1}"
                                    << true;
    // A bracket whose field quote never closes is kept as literal text and counts as no error.
    QTest::newRow("unclosed quote stays literal")
        << "[frxDBDataset1.\"客户名称]" << 0 << "[frxDBDataset1.\"客户名称]" << false;
  }
  void expandsMemoText() {
    QFETCH(QString, memo);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    // One header row supplies every field the rows use; "收款日期" is a string, and the date format
    // row expects it to print as 2026年12月1日.
    DataSet header(kHeaderDataSet, {"客户名称", "单据编号", "实收金额", "收款日期", "元"});
    header.addRow({"青禾", "SJ-7", 1234.5, "2026-12-01", "7"});
    ExprContext ctx;
    ctx.dataSets.insert(header.name(), &header);
    ctx.currentRow.insert(header.name(), 0);
    // Only names listed here may be called, which is why Nope gives the unknown-function error.
    ctx.functions = {{"AmtToCN", "", "", ""}, {"NumToCN", "", "", ""}};
    // A fake capitals routine shows what the handler was given.
    ctx.handler = [](const QString &name, const QVariantList &args, QVariant *result) {
      // The memo also calls amttocn in lower case, and it still yields "<1>". So the handler
      // receives the registered spelling AmtToCN, not the memo's spelling; otherwise it would fall
      // through to NumToCN.
      if (name == "AmtToCN")
        *result = QStringLiteral("<%1>").arg(args.value(0).toDouble());
      else
        *result = NumToCN(args.value(0).toString(), QStringLiteral("元"));
      // Returning true tells the expander the call was handled and *result holds the value.
      return true;
    };
    DisplayFormat f;
    if (format == 1) f = {DisplayFormat::Number, "0.00"};
    if (format == 2) f = {DisplayFormat::Date, "yyyy年M月d日"};
    const ExpandResult r = ExpandMemo(memo, f, true, ctx);
    QCOMPARE(r.text, expected);
    // The fails column only states whether any error was collected; the error wording is checked
    // through r.text.
    QCOMPARE(!r.errors.isEmpty(), fails);
  }

  void installedHandlerAnswersFunctionsIgnoringCase() {
    ReportEngine engine;
    // The amount converter prefixes 大写 to the number, and the unit callback supplies 元 for
    // NumToCN.
    InstallReceiptFunctions(
        engine, [](double v) { return QStringLiteral("大写%1").arg(v); }, [] { return QStringLiteral("元"); });
    ReportTemplate t = SmallReceipt();
    t.pages[0].bands[0].objects[0].text = "[amttocn(<frxDBDataset1.\"实收金额\">)]|[NUMTOCN('9')]";
    engine.setTemplate(t);
    LoadSample(engine, 1);
    QVERIFY(engine.prepare());
    // The expected total is read from the loaded header data through its alias index, so the test
    // does not hard-code the sample amount.
    const double total = engine.dataSet(kHeaderDataSet)->value(0, HeaderFieldAliases().indexOf("实收金额")).toDouble();
    // The title memo's expanded text is expected first on page 0.
    QCOMPARE(engine.prepared().pages[0].texts().first(), QStringLiteral("大写%1|玖").arg(total));
  }

  void fixedRowsPerPagePadWithEmptyRows_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("filledPerPage");
    // Five lines split 4 + 1, and the second page gets three empty rows. No lines still give one
    // page, made of four empty rows.
    QTest::newRow("five lines") << 5 << QList<int>{4, 1};
    QTest::newRow("exactly four") << 4 << QList<int>{4};
    QTest::newRow("blank form") << 0 << QList<int>{0};
  }
  void fixedRowsPerPagePadWithEmptyRows() {
    QFETCH(int, lines);
    QFETCH(QList<int>, filledPerPage);
    ReportEngine engine;
    engine.setTemplate(SmallReceipt());
    LoadSample(engine, lines);
    QVERIFY(engine.prepare());
    const PreparedReport &r = engine.prepared();
    QCOMPARE(r.pages.size(), filledPerPage.size());
    for (int p = 0; p < r.pages.size(); ++p) {
      QCOMPARE(CountItems(r.pages[p], "Room"), filledPerPage[p]);
      // Filled and empty rows always add up to the four slots per page.
      QCOMPARE(CountItems(r.pages[p], "EmptyRoom"), 4 - filledPerPage[p]);
      QCOMPARE(CountItems(r.pages[p], "Title"), p == 0 ? 1 : 0);  // report title once
      QCOMPARE(CountItems(r.pages[p], "Customer"), 1);            // page header on every page
    }
    // The summary band prints only on the last page.
    QCOMPARE(CountItems(r.pages.last(), "Capitals"), 1);
    if (lines == 5) {
      // The fifth line (room 8205) opens the second page, right under the page header.
      const DrawItem *room = nullptr;
      for (const DrawItem &i : r.pages[1].items)
        if (i.objectName == "Room") room = &i;
      QVERIFY(room);
      QCOMPARE(room->text, QString("8205"));
      // The expected top, 18, is 10 plus the page header's height of 8; the 15-high title band is
      // not on this page.
      QCOMPARE(room->rect.top(), 10.0 + 8.0);
    }
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
  }

  // Five lines need two pages, so three copies give six pages, and each copy starts again with the
  // title and four lines.
  void copiesRepeatEveryPageAndAppendKeepsEarlierPages() {
    ReportEngine engine;
    engine.setTemplate(SmallReceipt());
    LoadSample(engine, 5);
    engine.setCopies(3);
    QVERIFY(engine.prepare());
    const PreparedReport &r = engine.prepared();
    QCOMPARE(r.pages.size(), 6);
    for (int copy = 0; copy < 3; ++copy) {
      QCOMPARE(CountItems(r.pages[copy * 2], "Room"), 4);
      QCOMPARE(CountItems(r.pages[copy * 2 + 1], "Room"), 1);
      QCOMPARE(CountItems(r.pages[copy * 2], "Title"), 1);
    }
    engine.setCopies(1);
    LoadSample(engine, 2);
    // prepare(true) appends to the earlier result: 6 pages plus 1 page for two lines makes 7. A
    // plain prepare() afterwards starts over with 1.
    QVERIFY(engine.prepare(true));
    QCOMPARE(engine.prepared().pages.size(), 7);
    QVERIFY(engine.prepare());
    QCOMPARE(engine.prepared().pages.size(), 1);
  }

  void objectsFoundByNameCanBeChangedAndHidden() {
    ReportEngine engine;
    engine.setTemplate(SmallReceipt());
    LoadSample(engine, 1);
    // "title" finds the object named "Title", so lookup ignores case; an unknown name returns
    // false and changes nothing.
    QVERIFY(engine.setObjectText("title", "青禾宾馆收据"));
    // A hidden object yields no draw items at all, not an empty one.
    QVERIFY(engine.setObjectVisible("Customer", false));
    QVERIFY(!engine.setObjectText("NoSuchObject", "x"));
    QVERIFY(engine.prepare());
    const QStringList texts = engine.prepared().pages[0].texts();
    QVERIFY(texts.contains("青禾宾馆收据"));
    QCOMPARE(CountItems(engine.prepared().pages[0], "Customer"), 0);
  }

  void savedTemplateKeepsMovedObjectAndChangedText() {
    QTemporaryDir dir;
    const QString path = dir.filePath("moved.fr3");
    ReportTemplate t = SmallReceipt();
    // Turning the page to landscape swaps the paper sides, so the prepared width is expected to be
    // 140.
    t.pages[0].landscape = true;
    t.pages[0].marginLeft = 7.5;
    ReportObject &title = t.pages[0].bands[0].objects[0];
    title.rect.moveTo(12.5, 3);
    // The stored text keeps the character reference as written; only preparing decodes it, as the
    // later check shows.
    title.text = "改过的&#9447;标题";
    title.font.bold = true;
    title.format = {DisplayFormat::Number, "#,##0.00"};
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = "Logo";
    picture.rect = QRectF(0, 0, 10, 10);
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The QBuffer writes the PNG bytes straight into picture.picture, which is what the template
    // file stores.
    QBuffer buffer(&picture.picture);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    t.pages[0].bands[0].objects << picture;
    QString error;
    QVERIFY2(SaveTemplateFile(path, t, &error), qPrintable(error));

    ReportEngine engine;
    QVERIFY2(engine.loadFromFile(path, &error), qPrintable(error));
    const ReportObject *loaded = engine.findObject("Title");
    QVERIFY(loaded);
    QCOMPARE(loaded->rect, QRectF(12.5, 3, 200, 10));
    QCOMPARE(loaded->text, QString("改过的&#9447;标题"));
    QVERIFY(loaded->font.bold);
    QCOMPARE(loaded->format.pattern, QString("#,##0.00"));
    // Comparing the serialized forms checks that every field written is read back, not just the
    // ones asserted above.
    QCOMPARE(SerializeTemplate(engine.reportTemplate()), SerializeTemplate(t));

    LoadSample(engine, 1);
    QVERIFY(engine.prepare());
    const PreparedPage &page = engine.prepared().pages[0];
    QCOMPARE(page.width, 140.0);  // landscape turns the paper
    for (const DrawItem &i : page.items)
      if (i.objectName == "Title") {
        // The drawn position is margin plus object offset: x = 7.5 + 12.5 = 20 and y = 10 + 3 =
        // 13.
        QCOMPARE(i.rect.topLeft(), QPointF(7.5 + 12.5, 10 + 3));
        QCOMPARE(i.text, QString("改过的") + QChar(0x24E7) + "标题");
      }
    bool pictureDrawn = false;
    for (const DrawItem &i : page.items)
      if (i.objectName == "Logo") pictureDrawn = i.kind == DrawItem::Image && i.image.pixelColor(1, 1) == Qt::red;
    QVERIFY(pictureDrawn);
    const QImage image = RenderPageImage(page, 96);
    // Millimetres become pixels at 96 dpi: 140 / 25.4 × 96 ≈ 529.1 rounds to 529, and 241 / 25.4 ×
    // 96 ≈ 910.9 rounds to 911.
    QCOMPARE(image.size(), QSize(qRound(140 / 25.4 * 96), qRound(241 / 25.4 * 96)));
  }

  void coloursSurviveSaving() {
    ReportTemplate t = SmallReceipt();
    ReportObject &title = t.pages[0].bands[0].objects[0];
    // A fully transparent text colour (alpha 0) and a half-transparent fill (alpha 128) must keep
    // their alpha through serialize and parse.
    title.color = QColor(Qt::transparent);
    title.fill = QColor(10, 20, 30, 128);
    ReportTemplate back;
    QString error;
    QVERIFY2(ParseTemplate(SerializeTemplate(t), &back, &error), qPrintable(error));
    const ReportObject &loaded = back.pages[0].bands[0].objects[0];
    QCOMPARE(loaded.color.alpha(), 0);
    QCOMPARE(loaded.fill, QColor(10, 20, 30, 128));
  }

  void damagedOrMissingTemplatesGiveErrors_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Empty content means the file is never written, so loading meets a missing file.
    QTest::newRow("missing") << QByteArray() << "不存在";
    QTest::newRow("not xml") << QByteArray("\x00\x01garbage", 9) << "已损坏";
    // Cutting the serialized template at 700 bytes leaves XML that does not close.
    QTest::newRow("cut off") << SerializeTemplate(SmallReceipt()).left(700) << "已损坏";
    QTest::newRow("other xml") << QByteArray("<html><body/></html>") << "不是报表模板文件";
    // A version above what the reader knows is rejected, and the message names the version.
    QTest::newRow("newer version") << QByteArray("<report format=\"hotel-report\" version=\"9\"><page/></report>")
                                   << "版本 9";
    QTest::newRow("bad number")
        << QByteArray("<report format=\"hotel-report\" version=\"1\"><page paperWidth=\"abc\"/></report>")
        << "paperWidth";
    // %1 is replaced per row by one bad attribute, and each error message is expected to name that
    // attribute.
    const QByteArray object =
        "<report format=\"hotel-report\" version=\"1\"><page><band kind=\"ReportTitle\">"
        "<object type=\"Picture\" name=\"Logo\" %1/></band></page></report>";
    QTest::newRow("nan height") << QByteArray(object).replace("%1", "height=\"nan\"") << "height";
    QTest::newRow("infinite width") << QByteArray(object).replace("%1", "width=\"-inf\"") << "width";
    QTest::newRow("bad colour") << QByteArray(object).replace("%1", "color=\"notacolour\"") << "color";
    QTest::newRow("unknown band")
        << QByteArray("<report format=\"hotel-report\" version=\"1\"><page><band kind=\"Nope\"/></page></report>")
        << "Nope";
  }
  void damagedOrMissingTemplatesGiveErrors() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.fr3");
    if (!content.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    ReportEngine engine;
    // A template is set first so the test can show that a failed load clears it rather than
    // keeping the old one.
    engine.setTemplate(SmallReceipt());
    QString error;
    QVERIFY(!engine.loadFromFile(path, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    // The engine is left empty, not half-loaded.
    QVERIFY(engine.reportTemplate().pages.isEmpty());
    // With no template, prepare fails and produces no pages.
    QVERIFY(!engine.prepare());
    QVERIFY(engine.prepared().pages.isEmpty());
  }

  void barcodesBecomeBars() {
    ReportTemplate t = SmallReceipt();
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = "Code";
    code.rect = QRectF(150, 0, 40, 12);
    code.text = "[frxDBDataset1.\"单据编号\"]";
    // The QR object copies the barcode, including its field text, then changes only its name, type
    // and rect.
    ReportObject qr = code;
    qr.name = "QR";
    qr.barcodeType = "QR";
    qr.rect = QRectF(100, 0, 15, 15);
    t.pages[0].bands[0].objects << code << qr;
    ReportEngine engine;
    engine.setTemplate(t);
    LoadSample(engine, 1);
    QVERIFY(engine.prepare());
    const PreparedPage &page = engine.prepared().pages[0];
    int bars = 0, squares = 0;
    bool text = false;
    for (const DrawItem &i : page.items) {
      // A linear barcode is drawn as Fill items for the bars plus one Text item with the expanded
      // number.
      if (i.objectName == "Code" && i.kind == DrawItem::Fill) ++bars;
      if (i.objectName == "Code" && i.kind == DrawItem::Text) text = i.text == "SJ20261212-0007";
      if (i.objectName == "QR" && i.kind == DrawItem::Fill) {
        ++squares;
        // Each QR module must lie inside the object's rect moved by 10 on both axes, with 0.01 of
        // slack for rounding.
        QVERIFY(QRectF(110, 10, 15, 15).adjusted(-0.01, -0.01, 0.01, 0.01).contains(i.rect));
      }
    }
    // More than 20 bars and squares is a loose check that a real pattern was drawn rather than a
    // placeholder.
    QVERIFY(bars > 20);
    QVERIFY(squares > 20);
    QVERIFY(text);
    QVERIFY(engine.prepared().errors.isEmpty());
  }

  void installedTemplatesRenderToPdfWithTheReceipt_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    // Each installed template, given five sample lines, is expected to give two pages.
    QTest::newRow("A4") << "Print/ss_sale1.fr3" << 2;
    QTest::newRow("half page") << "Print/ss_sale2.fr3" << 2;
    QTest::newRow("sample") << "Print_bak/Sample.fr3" << 2;
  }
  void installedTemplatesRenderToPdfWithTheReceipt() {
    QFETCH(QString, file);
    QFETCH(int, pages);
    // Without pdftotext the PDF text cannot be checked, so the row is skipped rather than failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
    ReportEngine engine;
    QString error;
    QVERIFY2(engine.loadFromFile(QStringLiteral(DIST_DIR "/") + file, &error), qPrintable(error));
    // No amount converter is passed here; the capitals checked below come from the sample header
    // data.
    InstallReceiptFunctions(engine, nullptr, [] { return QStringLiteral("元"); });
    LoadSample(engine, 5);
    QVERIFY(engine.setObjectText("Title", "青禾宾馆收据"));
    QVERIFY(engine.prepare());
    QVERIFY2(engine.prepared().errors.isEmpty(), qPrintable(engine.prepared().errors.join('\n')));
    QCOMPARE(engine.prepared().pages.size(), pages);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    QVERIFY2(ExportPdf(engine.prepared(), pdf, &error), qPrintable(error));
    const QString text = PdfText(pdf);
    const DataSet *header = engine.dataSet(kHeaderDataSet);
    // The capitals string comes from the loaded header row, and the check below requires it to be
    // non-empty so the PDF search means something.
    const QString capitals = header->value(0, HeaderFieldAliases().indexOf("大写人民币")).toString();
    QVERIFY(!capitals.isEmpty());
    for (const QString &expected : {QString("青禾宾馆收据"), QString("杭州青禾旅行社有限公司"),
                                    QString("SJ20261212-0007"), capitals, QString("8205")})
      QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
    QStringList pngs;
    // ExportPng reports each file it wrote in pngs; one file per prepared page is expected.
    QVERIFY2(ExportPng(engine.prepared(), dir.filePath("receipt.png"), 72, &pngs, &error), qPrintable(error));
    QCOMPARE(pngs.size(), pages);
    QVERIFY(!QImage(pngs.last()).isNull());
  }
};

HOTEL_TEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
