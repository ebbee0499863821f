// Print fidelity: installed faces for template fonts, exact paper size,
// fitting long text, the same layout on every device, the printer offset
// and the check script over the installed templates.
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "printing/printcheck.h"
#include "printing/report/memolayout.h"
#include "printing/report/printfonts.h"
#include "printing/report/reportengine.h"
#include "printing/report/reportrender.h"
#include "printing/report/reportxml.h"
#include "printing/reportfunctions.h"
#include "support/testenv.h"

using namespace report;

namespace {

// The long name used in every NameBox memo. The clip row of longNameShrinksGrowsOrClips expects it
// not to fit an 80 mm by 6 mm box at 10 pt, so the shrink and grow rows have something to do.
const QString kLongName = QStringLiteral("浙江省杭州市西湖区文三路国际会议展览服务中心有限责任公司第二分公司");

// What a device was asked to draw, in mm from the paper's corner.
struct Drawn {
  // Empty for every entry that comes from lines, polygons, rectangles and paths. Only text items
  // carry text.
  QString text;  // text items; empty for lines
  // Position in millimetres after the painter's transform. Each recorded point has its own entry.
  QPointF at;
  // Text must match exactly, but each axis may differ by up to 0.01 mm. This lets recordings taken
  // at 96 and 600 dpi compare equal despite floating-point and rounding differences.
  bool operator==(const Drawn &o) const {
    return text == o.text && qAbs(at.x() - o.at.x()) < 0.01 && qAbs(at.y() - o.at.y()) < 0.01;
  }
};

// A paint engine that draws nothing and only records where things would go. Each text item gives
// one entry with its text. Lines, rectangle corners, polygon points and path elements give entries
// with no text. Pixmaps are dropped, so images never take part in the comparisons.
class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating transforms or other features itself.
  // Every primitive then reaches these overrides with the painter state intact.
  explicit RecordingEngine(double dotsPerMm) : QPaintEngine(AllFeatures), k_(dotsPerMm) {}
  bool begin(QPaintDevice *) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState &) override {}
  void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
  Type type() const override { return User; }
  // The baseline origin goes through the current transform and is divided by dots per mm. For
  // example, at 600 dpi k_ is about 23.62, so a point at 2362 dots is recorded at 100 mm.
  void drawTextItem(const QPointF &p, const QTextItem &item) override {
    drawn << Drawn{item.text(), state->transform().map(p) / k_};
  }
  // Each line adds two entries, first p1 and then p2. The order matters because recordings are
  // compared index by index.
  void drawLines(const QLineF *lines, int count) override {
    for (int i = 0; i < count; ++i) {
      const QLineF l = state->transform().map(lines[i]);
      drawn << Drawn{QString(), l.p1() / k_} << Drawn{QString(), l.p2() / k_};
    }
  }
  // Every polygon vertex becomes one text-less entry, in the order given.
  void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override {
    for (int i = 0; i < count; ++i) drawn << Drawn{QString(), state->transform().map(points[i]) / k_};
  }
  // Each rectangle is reduced to its mapped top-left and bottom-right corners, recorded in that
  // order.
  void drawRects(const QRectF *rects, int count) override {
    for (int i = 0; i < count; ++i)
      drawn << Drawn{QString(), state->transform().map(rects[i].topLeft()) / k_}
            << Drawn{QString(), state->transform().map(rects[i].bottomRight()) / k_};
  }
  // Every path element is recorded, curve control points included, so curves must come out the
  // same at each resolution.
  void drawPath(const QPainterPath &path) override {
    for (int i = 0; i < path.elementCount(); ++i)
      drawn << Drawn{QString(), state->transform().map(QPointF(path.elementAt(i))) / k_};
  }
  // Entries in call order. Tests compare two lists position by position, so any change in drawing
  // order fails them.
  QList<Drawn> drawn;

 private:
  // Dots per millimetre. Positions are divided by this to bring them back to paper millimetres.
  double k_;
};

// A paint device whose size and resolution come from the paper size in mm and a dpi. Its only
// engine is the recorder, which it owns.
class RecordingDevice : public QPaintDevice {
 public:
  // The engine gets dots per mm. For example, 96 dpi gives about 3.78.
  RecordingDevice(double dpi, const QSizeF &mm) : dpi_(dpi), mm_(mm), engine_(dpi / 25.4) {}
  // paintEngine is const, but QPainter must write into the member engine, so the const is cast
  // away.
  QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&engine_); }
  const QList<Drawn> &drawn() const { return engine_.drawn; }

 protected:
  // Pixel extents are derived from millimetres. For example, 241 mm at 600 dpi is qRound(5692.9),
  // which is 5693 dots.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return qRound(mm_.width() * dpi_ / 25.4);
      case PdmHeight:
        return qRound(mm_.height() * dpi_ / 25.4);
      case PdmWidthMM:
        return qRound(mm_.width());
      case PdmHeightMM:
        return qRound(mm_.height());
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        // All four resolutions report the rounded dpi. The values used here, 96 and 600, are whole
        // numbers, so nothing is lost.
        return qRound(dpi_);
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // The scaled ratio that QPaintDevice uses for a ratio of 1.
        return int(QPaintDevice::devicePixelRatioFScale());
      // Every metric not listed reports 0.
      default:
        return 0;
    }
  }

 private:
  double dpi_;
  QSizeF mm_;
  RecordingEngine engine_;
};

// Paints one prepared page on a fresh recording device and returns what was drawn. PaintPage gets
// dpi / 25.4 dots per mm and the optional offset in mm. p.end() finishes painting before the list
// is read. The list is returned by value, so it outlives the device.
QList<Drawn> Record(const PreparedPage &page, double dpi, const QPointF &offset = QPointF()) {
  RecordingDevice device(dpi, QSizeF(page.width, page.height));
  QPainter p(&device);
  PaintPage(p, page, dpi / 25.4, offset);
  p.end();
  return device.drawn();
}

// Loads an installed template from DIST_DIR, installs the receipt functions, fills the header and
// detail data from LongNameReceipt, then prepares it. Functions and data sets are set before
// prepare(). A load error stops the whole test run through qFatal instead of failing a single
// test.
PreparedReport PrepareInstalled(const QString &file) {
  ReportEngine engine;
  QString error;
  if (!engine.loadFromFile(QStringLiteral(DIST_DIR "/") + file, &error)) qFatal("%s", qPrintable(error));
  InstallReceiptFunctions(engine, nullptr, [] { return QStringLiteral("元"); });
  DataSet header, detail;
  LongNameReceipt(&header, &detail);
  engine.setDataSet(header);
  engine.setDataSet(detail);
  engine.prepare();
  return engine.prepared();
}

// A one-memo template: the customer name in a box of the given width and height.
ReportTemplate NameBox(double width, double height, TextFit fit) {
  // The paper is 241 by 140 mm, and the band is exactly as tall as the box.
  ReportPage page;
  page.paperWidth = 241;
  page.paperHeight = 140;
  ReportBand header;
  header.kind = BandKind::PageHeader;
  header.name = "PageHeader1";
  header.height = height;
  ReportObject name;
  name.name = "Customer";
  name.rect = QRectF(0, 0, width, height);
  name.text = kLongName;
  name.font.pointSize = 10;
  name.fit = fit;
  name.frame = FrameAll;
  // A zero-height line along the box's bottom edge at y = height and as wide as the box. Where it
  // prints shows whether a growing box pushed it down.
  ReportObject rule;
  rule.kind = ObjectKind::Line;
  rule.name = "Rule";
  rule.rect = QRectF(0, height, width, 0);
  header.objects << name << rule;
  page.bands << header;
  ReportTemplate t;
  t.pages << page;
  return t;
}

// Returns an empty array when the file cannot be opened. Callers then fail on content instead of
// crashing.
QByteArray ReadFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each slot checks one part of print fidelity. Slots that depend on installed fonts or external
// tools skip when these are absent instead of failing.
class TestPrintFidelity : public QObject {
  Q_OBJECT

 private slots:
  // One row per family name a template may ask for. The "unknown" row expects the same face as the
  // 宋体 and SimSun rows.
  void windowsFontNamesPrintInInstalledFaces_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    QTest::newRow("宋体") << "宋体"
                          << "AR PL UMing CN";
    QTest::newRow("SimSun") << "SimSun"
                            << "AR PL UMing CN";
    QTest::newRow("仿宋") << "仿宋"
                          << "AR PL UMing CN";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "AR PL UMing CN";
    QTest::newRow("楷体") << "楷体"
                          << "AR PL UKai CN";
    QTest::newRow("黑体") << "黑体"
                          << "WenQuanYi Micro Hei";
    QTest::newRow("微软雅黑") << "微软雅黑"
                              << "WenQuanYi Micro Hei";
    QTest::newRow("Arial") << "Arial"
                           << "WenQuanYi Micro Hei";
    QTest::newRow("unknown") << "方正小标宋"
                             << "AR PL UMing CN";
  }
  void windowsFontNamesPrintInInstalledFaces() {
    QFETCH(QString, family);
    QFETCH(QString, face);
    if (!QFontDatabase::families().contains(face)) QSKIP("the font packages of scripts/setup.sh are not installed");
    // The mapping must give the expected face name exactly.
    QCOMPARE(InstalledFamily(family), face);
    // Chinese, digits and Latin letters of one memo come from that one face.
    FontSpec spec;
    spec.family = family;
    const MemoLayout layout(QStringLiteral("客户名称：ABC 公司 2026-12-12 合计 1234.50 元"), spec, 10, QSizeF(200, 10),
                            HAlign::Left, VAlign::Center, true);
    // A count above 1 would mean part of the mixed Chinese, digit and Latin text was set in a
    // second face.
    QCOMPARE(layout.fontCount(), 1);
  }

  // Whole-number, A4 and fractional paper sizes. The fractional one would show any rounding to
  // whole millimetres.
  void pdfPageIsExactlyThePaperSize_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("241 × 140") << 241.0 << 140.0;
    QTest::newRow("A4") << 210.0 << 297.0;
    QTest::newRow("93.3 × 101.7") << 93.3 << 101.7;
  }
  void pdfPageIsExactlyThePaperSize() {
    QFETCH(double, width);
    QFETCH(double, height);
    // Page 0 takes the row's paper size. A copy of it becomes page 1 with width 100. A size taken
    // only from the first page would then show up on page 1.
    ReportTemplate t = NameBox(60, 6, TextFit::Shrink);
    t.pages[0].paperWidth = width;
    t.pages[0].paperHeight = height;
    t.pages << t.pages[0];  // a second page of its own, boxes are rewritten per page
    t.pages[1].paperWidth = 100;
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    QTemporaryDir dir;
    const QString path = dir.filePath("size.pdf");
    QString error;
    QVERIFY2(ExportPdf(engine.prepared(), path, &error), qPrintable(error));
    const QString pdf = QString::fromLatin1(ReadFile(path));
    // Captures the four numbers of each MediaBox, in points.
    QRegularExpression box(R"(/MediaBox \[([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)\])");
    QList<QSizeF> sizes;
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
      const auto m = it.next();
      // The width and height in points are turned back into mm. For example, 241 mm is about
      // 683.15 pt, which gives back 241.
      sizes << QSizeF((m.captured(3).toDouble() - m.captured(1).toDouble()) * 25.4 / 72,
                      (m.captured(4).toDouble() - m.captured(2).toDouble()) * 25.4 / 72);
    }
    // Exactly one MediaBox per page, no more and no fewer.
    QCOMPARE(sizes.size(), 2);
    QVERIFY2(qAbs(sizes[0].width() - width) < 0.01 && qAbs(sizes[0].height() - height) < 0.01,
             qPrintable(QStringLiteral("%1 × %2").arg(sizes[0].width()).arg(sizes[0].height())));
    QVERIFY(qAbs(sizes[1].width() - 100) < 0.01);
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("poppler-utils are not installed");
    // poppler still reads the file: the cross-reference table was repaired.
    QProcess info;
    info.start("pdfinfo", {path});
    QVERIFY(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput() + info.readAllStandardError());
    // pdfinfo must exit with 0, print no syntax error on either stream, and report two pages.
    QVERIFY2(info.exitCode() == 0 && !out.contains("Syntax Error") &&
                 out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n"))),
             qPrintable(out));
  }

  // Each row gives a fit mode, whether the text then fits, whether the font shrank, and where the
  // rule prints. A ruleY of -1 means the rule must follow the grown box instead.
  void longNameShrinksGrowsOrClips_data() {
    QTest::addColumn<int>("fit");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<double>("ruleY");  // where the rule under the box prints, mm from the top margin
    // Clip leaves the 10 pt text overflowing and the rule at the box height of 6 mm.
    QTest::newRow("clip (old templates)") << int(TextFit::Clip) << false << false << 6.0;
    // Shrink fits by lowering the font size. The box, and with it the rule, stays put.
    QTest::newRow("shrink") << int(TextFit::Shrink) << true << true << 6.0;
    // Grow keeps 10 pt and makes the box taller.
    QTest::newRow("grow") << int(TextFit::Grow) << true << false << -1.0;
  }
  void longNameShrinksGrowsOrClips() {
    QFETCH(int, fit);
    QFETCH(bool, fits);
    QFETCH(bool, smaller);
    QFETCH(double, ruleY);
    ReportEngine engine;
    engine.setTemplate(NameBox(80, 6, TextFit(fit)));
    QVERIFY(engine.prepare());
    const PreparedPage &page = engine.prepared().pages[0];
    const DrawItem *name = nullptr, *rule = nullptr;
    // Both pointers point into page.items. They stay valid because the engine, and with it the
    // prepared report, lives to the end of the slot.
    for (const DrawItem &i : page.items) {
      if (i.objectName == "Customer") name = &i;
      if (i.objectName == "Rule") rule = &i;
    }
    QVERIFY(name && rule);
    QCOMPARE(name->text, kLongName);
    // The prepared text is laid out again with the prepared font size, rectangle and alignment.
    // This tests what the prepared item would print, not what the template asked for.
    const MemoLayout layout(name->text, name->font, name->font.pointSize, name->rect.size(), name->halign, name->valign,
                            name->wordWrap);
    QCOMPARE(layout.fits(), fits);
    QCOMPARE(name->font.pointSize < 10, smaller);
    // Only Clip asks the painter to clip the memo.
    QCOMPARE(name->clip, TextFit(fit) == TextFit::Clip);
    // Shrinking stops at 5 pt.
    if (smaller) QVERIFY(name->font.pointSize >= 5);
    QCOMPARE(layout.lines().join(QString()), kLongName);  // nothing lost, only laid out
    if (ruleY >= 0) {
      // Prepared positions are 10 mm further down than the band's own coordinates. Subtracting 10
      // gives back the rule's place in the band, 6 mm, which must match exactly.
      QCOMPARE(rule->rect.top() - 10, ruleY);
    } else {  // the grown box holds every line, and the rule moved under it
      QVERIFY(name->rect.height() > 6);
      QVERIFY(qAbs(rule->rect.top() - name->rect.bottom()) < 0.001);
    }
  }

  // Checks three things. fit and minFontSize survive a write and a read. A clipping memo is
  // written without the attribute and read back as Clip. An unknown fit value makes parsing fail,
  // with an error that names the attribute.
  void fitAttributesRoundTripAndOldTemplatesClip() {
    ReportTemplate t = NameBox(80, 6, TextFit::Shrink);
    t.pages[0].bands[0].objects[0].minFontSize = 6.5;
    ReportTemplate back;
    QString error;
    QVERIFY2(ParseTemplate(SerializeTemplate(t), &back, &error), qPrintable(error));
    QCOMPARE(int(back.pages[0].bands[0].objects[0].fit), int(TextFit::Shrink));
    QCOMPARE(back.pages[0].bands[0].objects[0].minFontSize, 6.5);
    // A clipping memo writes no fit attribute, so older files stay as they were.
    t.pages[0].bands[0].objects[0].fit = TextFit::Clip;
    const QByteArray clip = SerializeTemplate(t);
    QVERIFY(!clip.contains("fit="));
    QVERIFY2(ParseTemplate(clip, &back, &error), qPrintable(error));
    QCOMPARE(int(back.pages[0].bands[0].objects[0].fit), int(TextFit::Clip));
    QByteArray bad = SerializeTemplate(NameBox(80, 6, TextFit::Grow));
    // The grow value is replaced with one the parser does not know.
    bad.replace("fit=\"grow\"", "fit=\"squeeze\"");
    QVERIFY(!ParseTemplate(bad, &back, &error));
    QVERIFY2(error.contains("fit"), qPrintable(error));
  }

  void previewAndPaperDrawTheSameLayout_data() {
    QTest::addColumn<QString>("file");
    // Templates taken from the installed directory, so the check covers the layouts actually
    // shipped.
    QTest::newRow("A4") << "Print/ss_sale1.fr3";
    QTest::newRow("half page") << "Print/ss_sale2.fr3";
    QTest::newRow("sample") << "Print_bak/Sample.fr3";
  }
  void previewAndPaperDrawTheSameLayout() {
    QFETCH(QString, file);
    const PreparedReport report = PrepareInstalled(file);
    QVERIFY(!report.pages.isEmpty());
    for (const PreparedPage &page : report.pages) {
      // The same page is recorded at screen and printer resolution. Every entry, in order, must
      // match within 0.01 mm.
      const QList<Drawn> preview = Record(page, 96), paper = Record(page, 600);
      // The floors of 20 entries and 10 text entries stop an empty or nearly empty recording from
      // passing.
      QVERIFY(preview.size() > 20);
      QCOMPARE(preview.size(), paper.size());
      int texts = 0;
      for (int n = 0; n < preview.size(); ++n) {
        QVERIFY2(preview[n] == paper[n], qPrintable(QStringLiteral("%1 at %2,%3 on screen, %4 at %5,%6 on paper")
                                                        .arg(preview[n].text)
                                                        .arg(preview[n].at.x())
                                                        .arg(preview[n].at.y())
                                                        .arg(paper[n].text)
                                                        .arg(paper[n].at.x())
                                                        .arg(paper[n].at.y())));
        if (!preview[n].text.isEmpty()) ++texts;
      }
      QVERIFY(texts > 10);
    }
  }

  // Records page 0 at 600 dpi without and with an offset of 1.5 mm right and 0.8 mm up. Every
  // entry must move by exactly the offset.
  void offsetShiftsEverythingPrinted() {
    const PreparedReport report = PrepareInstalled("Print/ss_sale2.fr3");
    const QPointF offset(1.5, -0.8);
    const QList<Drawn> plain = Record(report.pages[0], 600), shifted = Record(report.pages[0], 600, offset);
    QCOMPARE(plain.size(), shifted.size());
    for (int n = 0; n < plain.size(); ++n) QVERIFY(Drawn({plain[n].text, plain[n].at + offset}) == shifted[n]);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("poppler-utils are not installed");
    // The same in the PDF: every word box moves by the offset.
    QTemporaryDir dir;
    QString error;
    PaperOptions options;
    options.offset = offset;
    QVERIFY2(ExportPdf(report, dir.filePath("plain.pdf"), &error), qPrintable(error));
    // Only the second export passes the offset. The first uses default options.
    QVERIFY2(ExportPdf(report, dir.filePath("shifted.pdf"), &error, options), qPrintable(error));
    // Runs pdftotext on page 1 with word boxes and collects each word's xMin and yMin, converted
    // from points to mm. Words are paired by order, so both files must yield them in the same
    // order.
    auto boxes = [&](const QString &name) {
      QProcess p;
      p.start("pdftotext", {"-f", "1", "-l", "1", "-bbox", dir.filePath(name), "-"});
      p.waitForFinished();
      QList<QPointF> out;
      QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re");
      for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72;
      }
      return out;
    };
    const QList<QPointF> a = boxes("plain.pdf"), b = boxes("shifted.pdf");
    QVERIFY(a.size() > 20);
    QCOMPARE(a.size(), b.size());
    for (int n = 0; n < a.size(); ++n) {
      const QPointF d = b[n] - a[n];
      // Every word must move 1.5 mm in x and −0.8 mm in y, within 0.01 mm.
      QVERIFY2(qAbs(d.x() - 1.5) < 0.01 && qAbs(d.y() + 0.8) < 0.01,
               qPrintable(QStringLiteral("word %1 moved %2, %3").arg(n).arg(d.x()).arg(d.y())));
    }
  }

  // Needs all four tools and a built printcheck next to the test binary. It copies the three
  // shipped templates into a temporary directory, runs the check script over them, and expects
  // success.
  void checkScriptPassesTheInstalledTemplates() {
    for (const char *tool : {"python3", "pdftotext", "pdfinfo", "pdffonts"})
      if (QStandardPaths::findExecutable(tool).isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(tool)));
    const QString renderer = QCoreApplication::applicationDirPath() + "/printcheck";
    QVERIFY2(QFileInfo::exists(renderer), "build the printcheck tool first");
    QTemporaryDir dir;
    // Every installed template, the sample layout included.
    QVERIFY(QFile::copy(DIST_DIR "/Print_bak/Sample.fr3", dir.filePath("Sample.fr3")));
    QVERIFY(QFile::copy(DIST_DIR "/Print/ss_sale1.fr3", dir.filePath("ss_sale1.fr3")));
    QVERIFY(QFile::copy(DIST_DIR "/Print/ss_sale2.fr3", dir.filePath("ss_sale2.fr3")));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start("python3", {DIST_DIR "/../tools/check_print.py", "--tool", renderer, "--templates", dir.path(), "--out",
                            dir.filePath("out")});
    // The script may take up to five minutes (300000 ms).
    QVERIFY(check.waitForFinished(300000));
    const QString out = QString::fromUtf8(check.readAll());
    QVERIFY2(check.exitCode() == 0, qPrintable(out));
    // Exactly three ok lines, one per copied template.
    QCOMPARE(out.count(": ok"), 3);
  }
};

HOTEL_TEST_MAIN(TestPrintFidelity)
#include "tst_printfidelity.moc"
