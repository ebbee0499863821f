#pragma once
// The report engine: holds one template and its data sets, prepares pages
// (a list of draw primitives in millimetres) and hands them to the renderer.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "printing/report/reportdata.h"
#include "printing/report/reportexpr.h"
#include "printing/report/reportmodel.h"

namespace report {

// One thing to draw on a prepared page; coordinates in mm from the paper's
// top-left corner.
struct DrawItem {
  enum Kind { Text, Line, Rect, Image, Fill } kind = Text;
  QRectF rect;  // Line: from topLeft() to bottomRight()
  QString text;
  FontSpec font;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Center;
  bool wordWrap = true;
  bool clip = true;  // Text: cut off at the box
  int frame = FrameNone;
  double penWidth = 0.2;  // mm
  QColor color = Qt::black;
  QColor fill;
  QImage image;
  bool keepAspect = true;
  QString objectName;  // the template object it came from
};

struct PreparedPage {
  double width = 210;  // mm
  double height = 297;
  QList<DrawItem> items;
  QImage background;      // the scanned form: preview only, never printed
  QRectF backgroundRect;  // mm
  // Texts of the page in drawing order, for searching and tests.
  QStringList texts() const;
};

// How a report goes onto paper: the printer, a shift of everything printed
// (for a printer that feeds the form off its place) and the job's name.
struct PaperOptions {
  QString printerName;   // empty: the system's default printer
  QPointF offset;        // mm, right and down
  QString documentName;  // print job name, e.g. the receipt number
};

struct PreparedReport {
  QList<PreparedPage> pages;
  QStringList errors;  // expressions that failed, bar codes that could not be made
  PaperOptions paper;  // used when printing; the preview and exports show the form unshifted
};

class ReportEngine {
 public:
  ReportEngine();

  // Loads a template file; the engine is emptied first, so on failure it holds
  // no template and prepares nothing.
  bool loadFromFile(const QString &path, QString *error);
  void setTemplate(const ReportTemplate &t) { template_ = t; }
  ReportTemplate &reportTemplate() { return template_; }
  const ReportTemplate &reportTemplate() const { return template_; }
  void clear();

  // Data sets by name; set replaces one of the same name.
  void setDataSet(const DataSet &dataSet);
  DataSet *dataSet(const QString &name);

  void registerFunction(const UserFunction &function);
  const QList<UserFunction> &functions() const { return context_.functions; }
  void setFunctionHandler(FunctionHandler handler) { context_.handler = std::move(handler); }

  // Finds an object by name (ignoring case) on any page.
  ReportObject *findObject(const QString &name) { return template_.findObject(name); }
  bool setObjectText(const QString &name, const QString &text);
  bool setObjectVisible(const QString &name, bool visible);
  // Sets the page count of every report page (1 … 999).
  void setCopies(int copies);

  // Prepares the pages; with append the new pages follow those prepared
  // before. False when there is no template to prepare.
  bool prepare(bool append = false);
  const PreparedReport &prepared() const { return prepared_; }
  void clearPrepared() { prepared_ = PreparedReport(); }

 private:
  ReportTemplate template_;
  QList<DataSet> dataSets_;
  ExprContext context_;
  PreparedReport prepared_;
};

}  // namespace report
