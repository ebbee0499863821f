#pragma once
// Preview window of prepared report pages: zoom, page navigation, printing
// through the print dialog and export to PDF and PNG.
#include <QDialog>
#include <functional>

#include "printing/report/reportengine.h"

class QLabel;
class QComboBox;
class QScrollArea;
class QPrinter;

// Asks for a file to write; returns an empty text when the user cancels.
// Tests replace it so that no file dialog opens.
using SaveFileChooser =
    std::function<QString(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)>;
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);  // returns the previous one
QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter);

// Asks for an existing file to read; empty when cancelled. Replaceable too.
using OpenFileChooser = std::function<QString(QWidget *parent, const QString &caption, const QString &filter)>;
OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser);
QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &filter);

// Lets the user set up the printer; false when cancelled. Tests replace it.
using PrinterSetup = std::function<bool(QPrinter *printer, QWidget *parent)>;
PrinterSetup SetPrinterSetup(PrinterSetup setup);

// Prints the pages without a dialog to the report's printer (the system's
// default one when it names none), shifted by its offset; a printer that
// is not installed is an error.
bool PrintWithoutDialog(const report::PreparedReport &report, QString *error);

class ReportPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPreviewDialog(const report::PreparedReport &report, QWidget *parent = nullptr);

  int currentPage() const { return page_; }
  int pageCount() const { return report_.pages.size(); }
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  void showPage(int index);
  // The file name offered by the export dialogs, without extension.
  void setExportName(const QString &name) { exportName_ = name; }

 public slots:
  void printReport();
  void exportPdf();
  void exportPng();

 protected:
  void keyPressEvent(QKeyEvent *e) override;  // PageUp/PageDown, Home/End turn pages

 private:
  void refresh();

  report::PreparedReport report_;
  int page_ = 0;
  double zoom_ = 1.0;
  QString exportName_ = QStringLiteral("收据");
  QLabel *pageView_ = nullptr;
  QLabel *pageLabel_ = nullptr;
  QComboBox *zoomBox_ = nullptr;
  QScrollArea *scroll_ = nullptr;
};
