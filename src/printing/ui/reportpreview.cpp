/*
 * Shows a prepared report one page at a time as a rendered image and sends it to a printer or to
 * PDF and PNG files. The save-file, open-file and printer-setup dialogs are reached through
 * replaceable std::function values held in function-local statics. Each setter stores the new
 * function, falls back to the Qt dialog when given an empty one, and returns the function it
 * replaced so a caller can put it back. The preview dialog keeps its own copy of the report, the
 * current page index and the zoom factor. Every navigation or zoom change clamps its value and
 * then calls refresh, which redraws the page label and the page image.
 */
#include "printing/ui/reportpreview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/messages.h"
#include "printing/report/reportrender.h"
#include "printing/ui/screenfit.h"

namespace {

// Default chooser with the SaveFileChooser signature; QFileDialog returns an empty string when the
// user cancels.
QString DialogFileChooser(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter) {
  return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// Runs the Qt print dialog modally on the given printer, which keeps whatever the user changed;
// only Accepted counts as success.
bool DialogPrinterSetup(QPrinter *printer, QWidget *parent) {
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

// A function-local static is initialised on first use and is shared by every caller in the
// process, so a replacement stays in force until it is set again.
SaveFileChooser &Chooser() {
  static SaveFileChooser chooser = DialogFileChooser;
  return chooser;
}

QString DialogOpenChooser(QWidget *parent, const QString &caption, const QString &filter) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

OpenFileChooser &OpenChooser() {
  static OpenFileChooser chooser = DialogOpenChooser;
  return chooser;
}

PrinterSetup &Setup() {
  static PrinterSetup setup = DialogPrinterSetup;
  return setup;
}

// Pixels per inch of the preview at 100% zoom; refresh multiplies it by zoom_, so 150% renders at
// 144 dpi.
constexpr double kScreenDpi = 96.0;

}  // namespace

SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser) {
  SaveFileChooser previous = Chooser();
  // Calling an empty std::function throws std::bad_function_call, so an empty argument restores
  // the Qt dialog instead.
  Chooser() = chooser ? chooser : SaveFileChooser(DialogFileChooser);
  return previous;
}

QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter) {
  return Chooser()(parent, caption, suggested, filter);
}

OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser) {
  OpenFileChooser previous = OpenChooser();
  OpenChooser() = chooser ? chooser : OpenFileChooser(DialogOpenChooser);
  return previous;
}

QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &filter) {
  return OpenChooser()(parent, caption, filter);
}

PrinterSetup SetPrinterSetup(PrinterSetup setup) {
  PrinterSetup previous = Setup();
  Setup() = setup ? setup : PrinterSetup(DialogPrinterSetup);
  return previous;
}

bool PrintWithoutDialog(const report::PreparedReport &report, QString *error) {
  QPrinter printer(QPrinter::HighResolution);
  const QString name = report.paper.printerName;
  if (!name.isEmpty()) {
    // A named printer that is not installed fails with a message pointing to the print style,
    // instead of printing to some other printer.
    if (!QPrinterInfo::availablePrinterNames().contains(name)) {
      if (error) *error = QStringLiteral("打印机“%1”不存在，请在打印样式中重新选择").arg(name);
      return false;
    }
    printer.setPrinterName(name);
  }
  // Full-page mode puts the painter origin at the paper corner rather than at the printable
  // margin.
  printer.setFullPage(true);
  return report::PaintReport(report, &printer, error, report.paper);
}

ReportPreviewDialog::ReportPreviewDialog(const report::PreparedReport &report, QWidget *parent)
    : QDialog(parent), report_(report) {
  setObjectName("TForm_PR_Preview");
  setWindowTitle(QStringLiteral("打印预览"));
  // Asks for 1000×760 but shrinks the window to the available screen area on smaller displays.
  FitToScreen(this, QSize(1000, 760));

  // With autoDefault off, pressing Enter does not click the button that last had focus, such as
  // print or export.
  auto button = [this](const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  QPushButton *print = button("btnPrint", QStringLiteral("打印(&P)"));
  QPushButton *pdf = button("btnExportPdf", QStringLiteral("导出PDF"));
  QPushButton *png = button("btnExportPng", QStringLiteral("导出图片"));
  QPushButton *first = button("btnFirst", QStringLiteral("首页"));
  QPushButton *prev = button("btnPrior", QStringLiteral("上一页"));
  QPushButton *next = button("btnNext", QStringLiteral("下一页"));
  QPushButton *last = button("btnLast", QStringLiteral("末页"));
  QPushButton *close = button("btnClose", QStringLiteral("关闭(&C)"));
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName("lblPage");
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName("boxZoom");
  // Each item carries its factor as item data (for example "125%" carries 1.25); setZoom looks
  // entries up by that data.
  for (int percent : {50, 75, 100, 125, 150, 200, 300})
    zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
  // Index 2 is 100%, which matches zoom_'s initial 1.0; it is set before the signal is connected,
  // so it triggers no refresh.
  zoomBox_->setCurrentIndex(2);

  auto *bar = new QHBoxLayout;
  for (QWidget *w : std::initializer_list<QWidget *>{print, pdf, png, zoomBox_, first, prev, pageLabel_, next, last})
    bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(close);

  pageView_ = new QLabel(this);
  pageView_->setObjectName("pageView");
  pageView_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("scrollPages");
  scroll_->setWidget(pageView_);
  // Because the label is resized to the viewport, AlignCenter keeps a page smaller than the window
  // in its middle.
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);

  connect(print, &QPushButton::clicked, this, &ReportPreviewDialog::printReport);
  connect(pdf, &QPushButton::clicked, this, &ReportPreviewDialog::exportPdf);
  connect(png, &QPushButton::clicked, this, &ReportPreviewDialog::exportPng);
  connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
  // Stepping past either end is absorbed by the clamp in showPage, so these handlers need no
  // bounds check.
  connect(prev, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
  // Draws the first page, or the empty-report texts, once all widgets exist.
  refresh();
}

void ReportPreviewDialog::setZoom(double zoom) {
  // Values outside 0.1..5 are clamped, so 8 becomes 5. When the result matches a list entry, the
  // combo box follows it. Setting the index re-enters setZoom through the signal with the same
  // value; that call finds the index already current and stops. A value not in the list, such as
  // 0.9, leaves the old entry shown.
  zoom_ = qBound(0.1, zoom, 5.0);
  const int i = zoomBox_->findData(zoom_);
  if (i >= 0 && i != zoomBox_->currentIndex()) zoomBox_->setCurrentIndex(i);
  refresh();
}

void ReportPreviewDialog::showPage(int index) {
  // With no pages the bound would be 0..-1, reversed, so an empty report leaves page_ at 0.
  if (report_.pages.isEmpty()) return;
  // With 5 pages, index 7 gives 4 and -1 gives 0.
  page_ = qBound(0, index, pageCount() - 1);
  refresh();
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent *e) {
  switch (e->key()) {
    case Qt::Key_PageDown:
      showPage(page_ + 1);
      return;
    case Qt::Key_PageUp:
      showPage(page_ - 1);
      return;
    case Qt::Key_Home:
      showPage(0);
      return;
    case Qt::Key_End:
      showPage(pageCount() - 1);
      return;
    default:
      // Unhandled keys go to QDialog, so Escape still rejects the dialog.
      QDialog::keyPressEvent(e);
  }
}

void ReportPreviewDialog::refresh() {
  // An empty report shows only the two texts and leaves page_ and the old pixmap alone.
  if (report_.pages.isEmpty()) {
    pageLabel_->setText(QStringLiteral("无页面"));
    pageView_->setText(QStringLiteral("没有可预览的页面"));
    return;
  }
  pageLabel_->setText(QStringLiteral("第 %1 / %2 页").arg(page_ + 1).arg(pageCount()));
  // The page is rendered afresh at kScreenDpi × zoom_ on every call, so the pixmap grows with zoom
  // and the scroll area scrolls it.
  const QImage image = report::RenderPageImage(report_.pages[page_], kScreenDpi * zoom_, true);
  pageView_->setPixmap(QPixmap::fromImage(image));
}

void ReportPreviewDialog::printReport() {
  if (report_.pages.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  // An uninstalled printer falls back to QPrinter's default here, unlike PrintWithoutDialog, which
  // fails.
  if (QPrinterInfo::availablePrinterNames().contains(report_.paper.printerName))
    printer.setPrinterName(report_.paper.printerName);
  printer.setFullPage(true);
  // Pre-fills the dialog's page range with every page of the report.
  printer.setFromTo(1, pageCount());
  if (!Setup()(&printer, this)) return;
  // Prints from a copy, so the preview keeps all its pages after a subset is printed.
  report::PreparedReport chosen = report_;
  // Dialog pages are 1-based: from 2 to 4 takes mid(1, 3), the second to fourth pages. A range
  // mode with fromPage 0, and any other mode, prints every page.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    chosen.pages = report_.pages.mid(printer.fromPage() - 1, printer.toPage() - printer.fromPage() + 1);
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    // Prints only the page shown in the preview.
    chosen.pages = {report_.pages[page_]};
  }
  QString error;
  if (!report::PaintReport(chosen, &printer, &error, report_.paper))
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
}

void ReportPreviewDialog::exportPdf() {
  if (report_.pages.isEmpty()) return;
  // Suggests exportName_ plus ".pdf" in the home folder; an empty path means the user cancelled
  // and nothing is written.
  const QString path = ChooseSaveFile(this, QStringLiteral("导出PDF"), QDir::home().filePath(exportName_ + ".pdf"),
                                      QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  QString error;
  if (!report::ExportPdf(report_, path, &error))
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
  else
    ShowHint(QStringLiteral("导出成功！"));
}

void ReportPreviewDialog::exportPng() {
  if (report_.pages.isEmpty()) return;
  // Same flow as exportPdf: suggest exportName_ plus ".png" in the home folder, stop on an empty
  // path, then report failure or success.
  const QString path = ChooseSaveFile(this, QStringLiteral("导出图片"), QDir::home().filePath(exportName_ + ".png"),
                                      QStringLiteral("PNG 图片 (*.png)"));
  if (path.isEmpty()) return;
  QString error;
  QStringList files;
  if (!report::ExportPng(report_, path, 150, &files, &error))
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
  else
    ShowHint(QStringLiteral("导出成功！"));
}
