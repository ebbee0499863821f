#pragma once
// The template model of our report engine: pages with paper size and margins
// in millimetres, bands stacked down the page, and the objects inside a band
// placed in millimetres relative to the band's top-left corner.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace report {

enum class ObjectKind { Memo, Line, Rect, Picture, Barcode };
enum class BandKind { ReportTitle, PageHeader, MasterData, DetailData, Child, Summary, PageFooter };

// Which sides of an object's box carry a frame line.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct FontSpec {
  QString family = QStringLiteral("宋体");
  double pointSize = 10.5;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec &o) const {
    return family == o.family && pointSize == o.pointSize && bold == o.bold && italic == o.italic &&
           underline == o.underline;
  }
};

// How the value of each [expression] in a memo is shown.
struct DisplayFormat {
  enum Kind { None, Number, Date } kind = None;
  // Number: "0.00", "#,##0.00" (decimals after the point, grouping with ",").
  // Date: a Qt date pattern such as "yyyy-MM-dd" or "yyyy年M月d日".
  QString pattern;
};

enum class HAlign { Left, Center, Right };
// What a memo does with text that does not fit its box: cut it off at the
// box (templates written before fitting existed), shrink the font down to a
// minimum size, or grow the box and its band downwards.
enum class TextFit { Clip, Shrink, Grow };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
  ObjectKind kind = ObjectKind::Memo;
  QString name;
  QRectF rect;  // mm, relative to the band; a line runs from top-left to bottom-right
  bool visible = true;
  // Memo: literal text mixed with [expressions]; Barcode: the data (may hold
  // expressions too); Picture: unused.
  QString text;
  FontSpec font;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Center;
  bool wordWrap = true;
  TextFit fit = TextFit::Clip;
  double minFontSize = 5;  // points; the smallest size shrinking may reach
  bool html = true;        // decode character references such as "&#9447;"
  DisplayFormat format;
  int frame = FrameNone;
  double frameWidth = 0.2;                          // mm; also the pen of lines and rectangles
  QColor color = Qt::black;                         // text, line and frame colour
  QColor fill;                                      // invalid: no fill
  QByteArray picture;                               // Picture: PNG bytes
  bool keepAspect = true;                           // Picture
  QString barcodeType = QStringLiteral("Code128");  // "Code128" or "QR"
  bool barcodeText = true;                          // Code128: print the data below the bars
};

struct ReportBand {
  BandKind kind = BandKind::ReportTitle;
  QString name;
  double height = 10;  // mm
  bool visible = true;
  QString dataSet;      // MasterData / DetailData: the bound data set's name
  int rowsPerPage = 0;  // DetailData: fixed number of rows per page, padded with the Child band (0: free)
  QList<ReportObject> objects;
};

struct ReportPage {
  QString name = QStringLiteral("Page1");
  double paperWidth = 210;  // mm, as the paper lies in portrait
  double paperHeight = 297;
  bool landscape = false;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  int pageCount = 1;  // copies of this report page
  QList<ReportBand> bands;
  // A scan of the pre-printed form (PNG bytes) under the page, placed in mm
  // from the paper's corner; shown in the designer and the preview, never printed.
  QByteArray background;
  QRectF backgroundRect;

  double width() const { return landscape ? paperHeight : paperWidth; }
  double height() const { return landscape ? paperWidth : paperHeight; }
  const ReportBand *band(BandKind kind) const;
};

struct ReportTemplate {
  QString title;
  QList<ReportPage> pages;

  // The object of that name on any page, or nullptr.
  ReportObject *findObject(const QString &name);
  const ReportObject *findObject(const QString &name) const;
  // Every object and band name in use, to make new names unique.
  QStringList names() const;
  QString uniqueName(const QString &prefix) const;
};

QString BandKindName(BandKind kind);  // "ReportTitle", …
bool BandKindFromName(const QString &name, BandKind *kind);
QString ObjectKindName(ObjectKind kind);  // "Memo", …
bool ObjectKindFromName(const QString &name, ObjectKind *kind);
// Order in which bands are stacked on a page and in the designer.
int BandOrder(BandKind kind);

}  // namespace report
