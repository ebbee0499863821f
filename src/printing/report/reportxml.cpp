/*
 * Converts report templates to and from an XML format whose root carries a format name and a
 * version number. SerializeTemplate writes pages, bands and objects as nested elements with
 * measures in millimetres, leaving out several attributes that hold their default. The Reader
 * class walks the same structure with QXmlStreamReader, range-checks numbers, skips unknown
 * elements and keeps the first problem it meets, which ends reading and is reported with the
 * current line. The file functions add existence and open checks on load and QSaveFile on save.
 */
#include "printing/report/reportxml.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

const char *const kRoot = "report";
const char *const kFormatName = "hotel-report";

// Up to ten significant digits in the shortest form, so 210 stays 210 and 0.2 stays 0.2 without
// trailing zeros.
QString Num(double v) { return QString::number(v, 'g', 10); }

// #AARRGGBB keeps a see-through colour see-through; opaque ones stay #RRGGBB.
QString ColourText(const QColor &c) { return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

struct FrameName {
  int side;
  const char *name;
};
const FrameName kFrames[] = {{FrameLeft, "left"}, {FrameTop, "top"}, {FrameRight, "right"}, {FrameBottom, "bottom"}};

// Turns the bit mask into space-separated side names, always in left, top, right, bottom order;
// e.g. 5 (left and right) gives "left right", 0 gives an empty string.
QString FrameText(int frame) {
  QStringList parts;
  for (const FrameName &f : kFrames)
    if (frame & f.side) parts << QString::fromLatin1(f.name);
  return parts.join(' ');
}

const char *HAlignName(HAlign a) { return a == HAlign::Left ? "left" : a == HAlign::Center ? "center" : "right"; }
const char *VAlignName(VAlign a) { return a == VAlign::Top ? "top" : a == VAlign::Center ? "center" : "bottom"; }

// Some attributes are written only when they differ from what the Reader assumes when absent:
// visible only when hidden, color only when not black, fill only when set, fit only when not Clip.
// Alignment, wrapping, font, format and text go only with memos and barcodes, keepAspect only with
// pictures, whose bytes are written as Base64 text.
void WriteObject(QXmlStreamWriter &w, const ReportObject &o) {
  w.writeStartElement("object");
  w.writeAttribute("type", ObjectKindName(o.kind));
  w.writeAttribute("name", o.name);
  w.writeAttribute("left", Num(o.rect.left()));
  w.writeAttribute("top", Num(o.rect.top()));
  w.writeAttribute("width", Num(o.rect.width()));
  w.writeAttribute("height", Num(o.rect.height()));
  if (!o.visible) w.writeAttribute("visible", "0");
  if (o.frame) w.writeAttribute("frame", FrameText(o.frame));
  w.writeAttribute("frameWidth", Num(o.frameWidth));
  if (o.color != QColor(Qt::black)) w.writeAttribute("color", ColourText(o.color));
  if (o.fill.isValid()) w.writeAttribute("fill", ColourText(o.fill));
  if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode) {
    w.writeAttribute("halign", HAlignName(o.halign));
    w.writeAttribute("valign", VAlignName(o.valign));
    w.writeAttribute("wordWrap", o.wordWrap ? "1" : "0");
    w.writeAttribute("html", o.html ? "1" : "0");
  }
  if (o.kind == ObjectKind::Memo && o.fit != TextFit::Clip) {
    w.writeAttribute("fit", o.fit == TextFit::Shrink ? "shrink" : "grow");
    if (o.fit == TextFit::Shrink) w.writeAttribute("minFontSize", Num(o.minFontSize));
  }
  if (o.kind == ObjectKind::Barcode) {
    w.writeAttribute("barcode", o.barcodeType);
    w.writeAttribute("showText", o.barcodeText ? "1" : "0");
  }
  if (o.kind == ObjectKind::Picture) w.writeAttribute("keepAspect", o.keepAspect ? "1" : "0");
  if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode) {
    w.writeStartElement("font");
    w.writeAttribute("family", o.font.family);
    w.writeAttribute("size", Num(o.font.pointSize));
    if (o.font.bold) w.writeAttribute("bold", "1");
    if (o.font.italic) w.writeAttribute("italic", "1");
    if (o.font.underline) w.writeAttribute("underline", "1");
    w.writeEndElement();
    if (o.format.kind != DisplayFormat::None) {
      w.writeStartElement("format");
      w.writeAttribute("kind", o.format.kind == DisplayFormat::Number ? "number" : "date");
      w.writeAttribute("pattern", o.format.pattern);
      w.writeEndElement();
    }
    w.writeTextElement("text", o.text);
  }
  if (o.kind == ObjectKind::Picture && !o.picture.isEmpty())
    w.writeTextElement("data", QString::fromLatin1(o.picture.toBase64()));
  w.writeEndElement();
}

// Holds the stream reader and the first problem found. Helpers that meet a bad value record it in
// problem_ and return a fallback; the read loops check problem_ before each element and stop once
// it is set, so only the first problem is reported.
class Reader {
 public:
  explicit Reader(const QByteArray &xml) : r_(xml) {}

  bool read(ReportTemplate *out, QString *error) {
    ReportTemplate t;
    // The first start element must be the report root with the expected format attribute; any
    // other document is rejected.
    if (!r_.readNextStartElement()) return fail(error, QStringLiteral("不是报表模板文件"));
    if (r_.name() != QLatin1String(kRoot) || r_.attributes().value("format") != QLatin1String(kFormatName))
      return fail(error, QStringLiteral("不是报表模板文件"));
    bool ok = false;
    const int version = r_.attributes().value("version").toInt(&ok);
    // Versions below 1 or above kFormatVersion are refused; all versions in between are read by
    // the same code.
    if (!ok || version < 1) return fail(error, QStringLiteral("模板版本号无效"));
    if (version > kFormatVersion)
      return fail(error, QStringLiteral("模板版本 %1 高于本程序支持的版本 %2").arg(version).arg(kFormatVersion));
    t.title = r_.attributes().value("title").toString();
    // Unknown top-level elements are skipped; a page that fails ends the loop, and its problem is
    // reported below.
    while (r_.readNextStartElement()) {
      if (r_.name() == QLatin1String("page")) {
        ReportPage p;
        if (!readPage(&p)) break;
        t.pages << p;
      } else {
        r_.skipCurrentElement();
      }
    }
    // A parser error is used only when no value problem was recorded first.
    if (r_.hasError() && problem_.isEmpty()) problem_ = r_.errorString();
    if (!problem_.isEmpty()) return fail(error, problem_);
    // A template without pages is rejected; *out is replaced only when reading succeeds
    // completely.
    if (t.pages.isEmpty()) return fail(error, QStringLiteral("模板中没有报表页"));
    *out = t;
    return true;
  }

 private:
  bool fail(QString *error, const QString &text) {
    // Prefixes the message with the reader's line at the time of failure.
    if (error) *error = QStringLiteral("第 %1 行：%2").arg(r_.lineNumber()).arg(text);
    return false;
  }

  // An absent or empty attribute gives the fallback silently; an unparsable, non-finite or
  // out-of-range one also gives the fallback but records the first such problem, which later ends
  // reading. E.g. width="-5" on a memo (minimum 0) is recorded as invalid.
  double number(const char *attr, double fallback, double min, double max) {
    const auto v = r_.attributes().value(QLatin1String(attr));
    if (v.isEmpty()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // toDouble accepts "nan" and "inf"; neither is a place on paper.
    if (!ok || !std::isfinite(d) || d < min || d > max) {
      if (problem_.isEmpty()) problem_ = QStringLiteral("属性 %1 的值“%2”无效").arg(QLatin1String(attr), v.toString());
      return fallback;
    }
    return d;
  }
  // Called only for non-empty attributes; a text QColor cannot parse gives an invalid colour and
  // records a problem.
  QColor colour(const char *attr) {
    const QColor c(text(attr));
    if (!c.isValid() && problem_.isEmpty())
      problem_ = QStringLiteral("属性 %1 的值“%2”无效").arg(QLatin1String(attr), text(attr));
    return c;
  }
  // Only 1 or true count as true; any other non-empty value, such as yes, is false, and an absent
  // one gives the fallback.
  bool flag(const char *attr, bool fallback) {
    const auto v = r_.attributes().value(QLatin1String(attr));
    if (v.isEmpty()) return fallback;
    return v == QLatin1String("1") || v == QLatin1String("true");
  }
  QString text(const char *attr) { return r_.attributes().value(QLatin1String(attr)).toString(); }

  bool readPage(ReportPage *p) {
    p->name = text("name");
    p->paperWidth = number("paperWidth", 210, 10, 3000);
    p->paperHeight = number("paperHeight", 297, 10, 3000);
    // Any orientation other than landscape, including none, means portrait.
    p->landscape = text("orientation") == QLatin1String("landscape");
    p->marginLeft = number("marginLeft", 10, 0, 500);
    p->marginTop = number("marginTop", 10, 0, 500);
    p->marginRight = number("marginRight", 10, 0, 500);
    p->marginBottom = number("marginBottom", 10, 0, 500);
    // The 1–999 range is checked on the double, which is then truncated, so 2.7 becomes 2.
    p->pageCount = int(number("pageCount", 1, 1, 999));
    while (problem_.isEmpty() && r_.readNextStartElement()) {
      if (r_.name() == QLatin1String("background")) {
        // The background's position may be negative but its size may not; the element text holds
        // the Base64 image.
        p->backgroundRect = QRectF(number("left", 0, -3000, 3000), number("top", 0, -3000, 3000),
                                   number("width", 0, 0, 3000), number("height", 0, 0, 3000));
        // readElementText consumes the element's end, so the loop continues without skipping.
        p->background = QByteArray::fromBase64(r_.readElementText().toLatin1());
        continue;
      }
      if (r_.name() != QLatin1String("band")) {
        r_.skipCurrentElement();
        continue;
      }
      ReportBand b;
      // An unknown band kind ends reading, unlike unknown elements, which are skipped.
      if (!BandKindFromName(text("kind"), &b.kind)) {
        problem_ = QStringLiteral("未知的区域类型“%1”").arg(text("kind"));
        return false;
      }
      b.name = text("name");
      b.height = number("height", 10, 0, 3000);
      b.visible = flag("visible", true);
      b.dataSet = text("dataSet");
      b.rowsPerPage = int(number("rowsPerPage", 0, 0, 999));
      while (problem_.isEmpty() && r_.readNextStartElement()) {
        if (r_.name() != QLatin1String("object")) {
          r_.skipCurrentElement();
          continue;
        }
        ReportObject o;
        // A failed object ends the page at once; its problem is already in problem_.
        if (!readObject(&o)) return false;
        b.objects << o;
      }
      p->bands << b;
    }
    return problem_.isEmpty() && !r_.hasError();
  }

  bool readObject(ReportObject *o) {
    if (!ObjectKindFromName(text("type"), &o->kind)) {
      problem_ = QStringLiteral("未知的对象类型“%1”").arg(text("type"));
      return false;
    }
    o->name = text("name");
    const double left = number("left", 0, -3000, 3000), top = number("top", 0, -3000, 3000);
    // Lines may run in any direction, so their extent may be negative.
    const double minSize = o->kind == ObjectKind::Line ? -3000 : 0;
    o->rect = QRectF(left, top, number("width", 0, minSize, 3000), number("height", 0, minSize, 3000));
    o->visible = flag("visible", true);
    o->frame = FrameNone;
    // Unknown side names are ignored; e.g. "top bottom" gives FrameTop | FrameBottom = 10.
    for (const QString &part : text("frame").split(' ', Qt::SkipEmptyParts))
      for (const FrameName &f : kFrames)
        if (part == QLatin1String(f.name)) o->frame |= f.side;
    o->frameWidth = number("frameWidth", 0.2, 0, 20);
    // Colours are read only when present, so the defaults of black text and no fill stay
    // otherwise.
    if (!text("color").isEmpty()) o->color = colour("color");
    if (!text("fill").isEmpty()) o->fill = colour("fill");
    const QString h = text("halign"), v = text("valign");
    // A missing or unknown halign gives Left, and valign gives Center, the same as ReportObject's
    // defaults.
    o->halign = h == QLatin1String("center")  ? HAlign::Center
                : h == QLatin1String("right") ? HAlign::Right
                                              : HAlign::Left;
    o->valign = v == QLatin1String("top")      ? VAlign::Top
                : v == QLatin1String("bottom") ? VAlign::Bottom
                                               : VAlign::Center;
    o->wordWrap = flag("wordWrap", true);
    o->html = flag("html", true);
    // A missing fit or clip keeps Clip; any other unknown value is a problem.
    const QString fit = text("fit");
    if (fit == QLatin1String("shrink"))
      o->fit = TextFit::Shrink;
    else if (fit == QLatin1String("grow"))
      o->fit = TextFit::Grow;
    else if (!fit.isEmpty() && fit != QLatin1String("clip") && problem_.isEmpty())
      problem_ = QStringLiteral("属性 fit 的值“%1”无效").arg(fit);
    o->minFontSize = number("minFontSize", 5, 1, 500);
    if (!text("barcode").isEmpty()) o->barcodeType = text("barcode");
    o->barcodeText = flag("showText", true);
    o->keepAspect = flag("keepAspect", true);
    while (problem_.isEmpty() && r_.readNextStartElement()) {
      if (r_.name() == QLatin1String("font")) {
        o->font.family = text("family");
        o->font.pointSize = number("size", 10.5, 1, 500);
        o->font.bold = flag("bold", false);
        o->font.italic = flag("italic", false);
        o->font.underline = flag("underline", false);
        // font and format carry only attributes, so the rest of each element is skipped to reach
        // its end.
        r_.skipCurrentElement();
      } else if (r_.name() == QLatin1String("format")) {
        const QString kind = text("kind");
        o->format.kind = kind == QLatin1String("number") ? DisplayFormat::Number
                         : kind == QLatin1String("date") ? DisplayFormat::Date
                                                         : DisplayFormat::None;
        o->format.pattern = text("pattern");
        r_.skipCurrentElement();
      } else if (r_.name() == QLatin1String("text")) {
        o->text = r_.readElementText();
      } else if (r_.name() == QLatin1String("data")) {
        o->picture = QByteArray::fromBase64(r_.readElementText().toLatin1());
      } else {
        r_.skipCurrentElement();
      }
    }
    return problem_.isEmpty() && !r_.hasError();
  }

  QXmlStreamReader r_;
  QString problem_;
};

}  // namespace

// One-space indentation; the root carries format, version and, when set, the title. A page's
// background comes before its bands, and a band leaves out visible, dataSet and rowsPerPage when
// they hold their defaults.
QByteArray SerializeTemplate(const ReportTemplate &report) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(1);
  w.writeStartDocument();
  w.writeStartElement(kRoot);
  w.writeAttribute("format", kFormatName);
  w.writeAttribute("version", QString::number(kFormatVersion));
  if (!report.title.isEmpty()) w.writeAttribute("title", report.title);
  for (const ReportPage &p : report.pages) {
    w.writeStartElement("page");
    w.writeAttribute("name", p.name);
    w.writeAttribute("paperWidth", Num(p.paperWidth));
    w.writeAttribute("paperHeight", Num(p.paperHeight));
    w.writeAttribute("orientation", p.landscape ? "landscape" : "portrait");
    w.writeAttribute("marginLeft", Num(p.marginLeft));
    w.writeAttribute("marginTop", Num(p.marginTop));
    w.writeAttribute("marginRight", Num(p.marginRight));
    w.writeAttribute("marginBottom", Num(p.marginBottom));
    w.writeAttribute("pageCount", QString::number(p.pageCount));
    if (!p.background.isEmpty()) {
      w.writeStartElement("background");
      w.writeAttribute("left", Num(p.backgroundRect.left()));
      w.writeAttribute("top", Num(p.backgroundRect.top()));
      w.writeAttribute("width", Num(p.backgroundRect.width()));
      w.writeAttribute("height", Num(p.backgroundRect.height()));
      w.writeCharacters(QString::fromLatin1(p.background.toBase64()));
      w.writeEndElement();
    }
    for (const ReportBand &b : p.bands) {
      w.writeStartElement("band");
      w.writeAttribute("kind", BandKindName(b.kind));
      w.writeAttribute("name", b.name);
      w.writeAttribute("height", Num(b.height));
      if (!b.visible) w.writeAttribute("visible", "0");
      if (!b.dataSet.isEmpty()) w.writeAttribute("dataSet", b.dataSet);
      if (b.rowsPerPage > 0) w.writeAttribute("rowsPerPage", QString::number(b.rowsPerPage));
      for (const ReportObject &o : b.objects) WriteObject(w, o);
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

bool ParseTemplate(const QByteArray &xml, ReportTemplate *out, QString *error) {
  Reader reader(xml);
  return reader.read(out, error);
}

bool LoadTemplateFile(const QString &path, ReportTemplate *out, QString *error) {
  QFile f(path);
  // Existence is checked first so a missing file gets its own message, apart from one that exists
  // but cannot be opened.
  if (!QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("报表文件不存在：%1").arg(path);
    return false;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("无法读取报表文件：%1").arg(path);
    return false;
  }
  QString why;
  // The parser's message, already carrying its line, is wrapped together with the path.
  if (!ParseTemplate(f.readAll(), out, &why)) {
    if (error) *error = QStringLiteral("报表文件已损坏：%1（%2）").arg(path, why);
    return false;
  }
  return true;
}

bool SaveTemplateFile(const QString &path, const ReportTemplate &report, QString *error) {
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save keeps
  // the old template; its errorString goes into the message.
  if (!f.open(QIODevice::WriteOnly) || f.write(SerializeTemplate(report)) < 0 || !f.commit()) {
    if (error) *error = QStringLiteral("无法保存报表文件：%1（%2）").arg(path, f.errorString());
    return false;
  }
  return true;
}

}  // namespace report
