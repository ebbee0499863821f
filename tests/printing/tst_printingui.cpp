// The preview window and the report designer, driven offscreen.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>

#include "printing/report/reportrender.h"
#include "printing/report/reportxml.h"
#include "printing/sampleprint.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"
#include "support/testenv.h"

using namespace report;

namespace {

// Looks up a named descendant of type T. A missing child stops the whole run with qFatal, so a
// renamed widget shows up at once instead of as a null pointer.
template <typename T>
T *Child(QWidget *w, const char *name) {
  T *c = w->findChild<T *>(QLatin1String(name));
  if (!c) qFatal("no child %s", name);
  return c;
}

// Copies an installed template to a fixed name in the temporary directory. The old copy is removed
// first, because QFile::copy does not overwrite. The copy is made owner-writable so the designer
// can save over it even when the installed file is read-only.
QString CopyTemplate(const QTemporaryDir &dir, const QString &relative) {
  const QString target = dir.filePath("edit.fr3");
  QFile::remove(target);
  QFile::copy(QStringLiteral(DIST_DIR "/") + relative, target);
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

// Types text character by character, Chinese included.
void Type(QWidget *w, const QString &text) {
  // Every character is sent with Key_unknown and its text. Characters with no key code, such as
  // Chinese, still arrive as typed input.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Tests treat a null result as "no object of that name".
const ReportObject *Find(const ReportTemplate &t, const QString &name) { return t.findObject(name); }

// Returns an empty array when the file cannot be read. Byte comparisons then fail instead of
// crashing.
QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Drives the preview and designer dialogs through their named child widgets. File dialogs, the
// printer dialog and message boxes are replaced by hooks and MessageRecorder, so no slot blocks on
// a window.
class TestPrintingUi : public QObject {
  Q_OBJECT
 private slots:
  void previewNavigatesZoomsAndExports() {
    MessageRecorder messages;
    PreparedReport prepared;
    QString error;
    // Builds the sample receipt from ss_sale2.fr3 with argument 5 and the given title. The page
    // count checked next shows the result has two pages.
    QVERIFY2(PrepareSampleReceipt(QStringLiteral(DIST_DIR "/Print/ss_sale2.fr3"), 5, "青禾宾馆收据", &prepared, &error),
             qPrintable(error));
    ReportPreviewDialog preview(prepared);
    preview.show();
    QCOMPARE(preview.pageCount(), 2);
    auto *label = Child<QLabel>(&preview, "lblPage");
    // The page label shows current and total pages, counting from 1.
    QCOMPARE(label->text(), QString("第 1 / 2 页"));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnNext"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), 1);
    QTest::mouseClick(Child<QPushButton>(&preview, "btnNext"), Qt::LeftButton);  // stays on the last page
    QCOMPARE(label->text(), QString("第 2 / 2 页"));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnFirst"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), 0);
    // PageDown and Home on the dialog move pages just like the buttons do.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 0);

    auto *view = Child<QLabel>(&preview, "pageView");
    // The page pixmap width at the starting zoom is the reference for the zoom check.
    const int width100 = view->pixmap().width();
    Child<QComboBox>(&preview, "boxZoom")->setCurrentText("200%");
    QCOMPARE(preview.zoom(), 2.0);
    // At 200% the pixmap is twice as wide, give or take 2 pixels of rounding.
    QVERIFY(qAbs(view->pixmap().width() - 2 * width100) <= 2);

    QTemporaryDir dir;
    QString asked;
    // The save dialog is replaced by a lambda that records the suggested name and picks an output
    // path by extension. The previous chooser is kept and put back afterwards.
    SaveFileChooser previous =
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &suggested, const QString &) {
          asked = suggested;
          return suggested.endsWith(".pdf") ? dir.filePath("out.pdf") : dir.filePath("out.png");
        });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPdf"), Qt::LeftButton);
    // The suggested name is built from the report title and ends in .pdf.
    QVERIFY(asked.endsWith("收据.pdf"));
    QVERIFY(QFile::exists(dir.filePath("out.pdf")));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPng"), Qt::LeftButton);
    QVERIFY(!QImage(dir.filePath("out.png")).isNull());
    // PNG export writes one file per page: the chosen name for page 1, and _2 added before the
    // extension for page 2.
    QVERIFY(!QImage(dir.filePath("out_2.png")).isNull());
    // One success message per export.
    QCOMPARE(messages.texts(), QStringList({"导出成功！", "导出成功！"}));

    // Cancelling the file choice writes nothing and says nothing.
    messages.clear();
    // An empty path from the chooser counts as a cancel.
    SetSaveFileChooser([](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPdf"), Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());
    SetSaveFileChooser(previous);

    // Printing goes through the printer the dialog set up: here a PDF file.
    const QString printed = dir.filePath("printed.pdf");
    // The print-dialog hook sends the printer's output to a PDF file and returns true so printing
    // goes ahead. The old hook is restored straight after the click.
    PrinterSetup previousSetup = SetPrinterSetup([&](QPrinter *printer, QWidget *) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printed);
      return true;
    });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnPrint"), Qt::LeftButton);
    SetPrinterSetup(previousSetup);
    // More than 1000 bytes rules out an empty or failed PDF.
    QVERIFY(QFileInfo(printed).size() > 1000);
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
      QProcess p;
      p.start("pdftotext", {printed, "-"});
      QVERIFY(p.waitForFinished(60000));
      const QString text = QString::fromUtf8(p.readAllStandardOutput());
      QVERIFY(text.contains("青禾宾馆收据"));
      QVERIFY(text.contains("8205"));  // the second page was printed too
    }
  }

  void designerMovesEditsSavesAndReloads() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print_bak/Sample.fr3");
    ReportDesignerDialog designer;
    QString error;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    designer.show();
    DesignDocument &doc = designer.document();
    DesignCanvas *canvas = designer.canvas();
    // Every later position is checked against Customer's rectangle as it was before any edit.
    const QRectF before = Find(doc.report(), "Customer")->rect;

    // Click in the middle of the object selects it.
    int band = -1;
    // toPixels needs a band index and a point in millimetres within that band, so Customer's band
    // is found first.
    for (int b = 0; b < doc.page().bands.size(); ++b)
      for (const ReportObject &o : doc.page().bands[b].objects)
        if (o.name == "Customer") band = b;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toPixels(band, before.center()));
    QVERIFY(doc.currentObject());
    QCOMPARE(doc.currentObject()->name, QString("Customer"));
    QCOMPARE(Child<QLineEdit>(&designer, "editName")->text(), QString("Customer"));

    // Arrow keys move by the grid step: 1 mm, then 2 mm after changing the grid.
    QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(doc.currentObject()->rect.left(), before.left() + 1);
    Child<QComboBox>(&designer, "boxGrid")->setCurrentText("2");
    QTest::keyClick(canvas, Qt::Key_Down);
    QCOMPARE(doc.currentObject()->rect.top(), before.top() + 2);
    // Shift with an arrow resizes instead of moving: the width grows by one 2 mm grid step.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc.currentObject()->rect.width(), before.width() + 2);
    // The position spinbox follows the model. It shows only the first 1 mm move, because the 2 mm
    // step went down and Shift+Right changed the width.
    QCOMPARE(Child<QDoubleSpinBox>(&designer, "spinLeft")->value(), before.left() + 1);

    // A mouse drag snaps to the grid.
    const QPoint start = canvas->toPixels(band, doc.currentObject()->rect.center());
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, start);
    // The move is qRound(96 / 25.4 × 1.5 × 4.3), which is qRound(24.38), or 24 pixels to the
    // right. The release is at 16 pixels, a different point. The asserts fix only the snapped
    // result.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(qRound(96 / 25.4 * 1.5 * 4.3), 0), canvas->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, start + QPoint(16, 0));
    // 4.3 mm to the right lands on the 2 mm grid; the top snaps to it as well.
    QCOMPARE(doc.currentObject()->rect.left(), 6.0);
    // The top, which moved 2 mm earlier, is expected on the grid as well.
    QCOMPARE(doc.currentObject()->rect.top(), doc.snap(before.top() + 2));

    // Memo text typed in the panel, a data field inserted from the list.
    auto *text = Child<QPlainTextEdit>(&designer, "editText");
    // selectAll and then typing replaces the whole memo text. The field is inserted at the end in
    // brackets.
    text->selectAll();
    Type(text, "付款单位：");
    text->moveCursor(QTextCursor::End);
    designer.insertField("frxDBDataset1.\"联系人\"");
    QCOMPARE(doc.currentObject()->text, QString("付款单位：[frxDBDataset1.\"联系人\"]"));

    // Undo takes the whole typing back in one step, redo brings it again.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnUndo"), Qt::LeftButton);
    QCOMPARE(doc.currentObject()->text, QString("客户名称：[frxDBDataset1.\"客户名称\"]"));
    QTest::mouseClick(Child<QPushButton>(&designer, "btnRedo"), Qt::LeftButton);
    QCOMPARE(doc.currentObject()->text, QString("付款单位：[frxDBDataset1.\"联系人\"]"));

    // A new memo goes into the selected band; Delete removes the selection.
    const int count = doc.page().bands[band].objects.size();
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddMemo"), Qt::LeftButton);
    QCOMPARE(doc.page().bands[band].objects.size(), count + 1);
    // The new memo gets the first free MemoN name and becomes the current object.
    QCOMPARE(doc.currentObject()->name, QString("Memo1"));
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(doc.page().bands[band].objects.size(), count);

    // A picture comes from a chosen file; an unreadable file is refused.
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(dir.filePath("logo.png")));
    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    QString chosen = dir.filePath("junk.png");
    OpenFileChooser previousOpen =
        SetOpenFileChooser([&](QWidget *, const QString &, const QString &) { return chosen; });
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddPicture"), Qt::LeftButton);
    // The unreadable file is refused with exactly one message.
    QCOMPARE(messages.texts(), QStringList{"无法读取图片文件！"});
    messages.clear();
    chosen = dir.filePath("logo.png");
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddPicture"), Qt::LeftButton);
    SetOpenFileChooser(previousOpen);
    QCOMPARE(doc.currentObject()->kind, ObjectKind::Picture);
    // The picture is stored as image bytes that decode back to the 6 by 4 image.
    QCOMPARE(QImage::fromData(doc.currentObject()->picture).size(), QSize(6, 4));
    // The picture is deleted again so the saved file is checked without it.
    QTest::keyClick(canvas, Qt::Key_Delete);

    // Band height and page margin from the panel.
    QVERIFY(designer.selectObject("Customer"));
    Child<QDoubleSpinBox>(&designer, "spinBandHeight")->setValue(40);
    Child<QDoubleSpinBox>(&designer, "spinMarginLeft")->setValue(12);

    // Saving clears the modified flag and raises no message.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnSave"), Qt::LeftButton);
    QVERIFY(!doc.isModified());
    QVERIFY(messages.messages.isEmpty());

    ReportTemplate reloaded;
    QVERIFY2(LoadTemplateFile(path, &reloaded, &error), qPrintable(error));
    const ReportObject *customer = Find(reloaded, "Customer");
    // The reloaded rectangle combines every edit: left 6 from the drag, the snapped top, width
    // plus 2 from Shift+Right, and the original height.
    QCOMPARE(customer->rect, QRectF(6, doc.snap(before.top() + 2), before.width() + 2, before.height()));
    QCOMPARE(customer->text, QString("付款单位：[frxDBDataset1.\"联系人\"]"));
    QVERIFY(!Find(reloaded, "Memo1"));
    QCOMPARE(reloaded.pages[0].bands[band].height, 40.0);
    QCOMPARE(reloaded.pages[0].marginLeft, 12.0);
  }

  // Fitting a pre-printed form: values typed to 0.01 mm change only their
  // own side, Ctrl+arrows nudge by 0.1 mm, the editor keys work, the fit
  // option is set in the panel, and the windows fit the screen.
  void designerFitsFormsToAHundredthOfAMillimetre() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print_bak/Sample.fr3");
    ReportDesignerDialog designer;
    QString error;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    designer.show();
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    // It opens within the screen, and shrinks to a 1024 × 768 screen less its
    // frame and a task bar, scrolling inside.
    const QRect screen = designer.screen()->availableGeometry();
    // The smallest size is the larger of the size hint and the explicit minimum. It must fit 1008
    // by 690.
    const QSize smallest = designer.minimumSizeHint().expandedTo(designer.minimumSize());
    QVERIFY2(smallest.width() <= 1008 && smallest.height() <= 690,
             qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));
    // The window may be wider than the screen only when its own minimum forces it.
    QVERIFY(designer.width() <= qMax(screen.width(), smallest.width()) && designer.height() <= screen.height());
    DesignDocument &doc = designer.document();
    DesignCanvas *canvas = designer.canvas();
    QVERIFY(designer.selectObject("Customer"));
    const QRectF before = doc.currentObject()->rect;

    // A typed width of 12.65 mm changes only the width. QRectF equality is fuzzy, so hundredths
    // compare reliably.
    Child<QDoubleSpinBox>(&designer, "spinWidth")->setValue(12.65);
    QCOMPARE(doc.currentObject()->rect, QRectF(before.left(), before.top(), 12.65, before.height()));
    canvas->setFocus();
    // Ctrl with an arrow nudges by 0.1 mm whatever the grid step.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(doc.currentObject()->rect, QRectF(before.left() + 0.1, before.top() + 0.1, 12.65, before.height()));
    // Ctrl+Z undoes only the last nudge, the downward one. The rightward nudge stays. Ctrl+Y then
    // redoes the downward nudge.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc.currentObject()->rect.top(), before.top());
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(doc.currentObject()->rect.top(), before.top() + 0.1);

    // The combo index is compared with the TextFit value, so the combo items must follow the
    // enum's order. The template's Customer starts at Shrink.
    QCOMPARE(Child<QComboBox>(&designer, "boxFit")->currentIndex(), int(TextFit::Shrink));
    Child<QDoubleSpinBox>(&designer, "spinMinFontSize")->setValue(6.5);
    // The fit is set after the minimum font size. The reload checks only the fit.
    Child<QComboBox>(&designer, "boxFit")->setCurrentIndex(int(TextFit::Grow));
    QCOMPARE(int(doc.currentObject()->fit), int(TextFit::Grow));
    // Ctrl+S on the canvas saves, just like the button.
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!doc.isModified());
    QVERIFY(messages.messages.isEmpty());
    ReportTemplate reloaded;
    QVERIFY2(LoadTemplateFile(path, &reloaded, &error), qPrintable(error));
    const ReportObject *customer = Find(reloaded, "Customer");
    QCOMPARE(customer->rect, QRectF(before.left() + 0.1, before.top() + 0.1, 12.65, before.height()));
    QCOMPARE(int(customer->fit), int(TextFit::Grow));

    // Delete from the keyboard, and Ctrl+Z brings the object back.
    QTest::keyClick(canvas, Qt::Key_Delete);
    QVERIFY(!Find(doc.report(), "Customer"));
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Find(doc.report(), "Customer"));

    // The field list shows plain names and inserts the whole expression.
    QVERIFY(designer.selectObject("Customer"));
    auto *fields = Child<QListWidget>(&designer, "listFields");
    // The list shows plain field names. value(0) gives null when there is no match, which the next
    // check catches.
    QListWidgetItem *address = fields->findItems("地址", Qt::MatchExactly).value(0);
    QVERIFY(address);
    Child<QPlainTextEdit>(&designer, "editText")->moveCursor(QTextCursor::End);
    // The signal is emitted directly, as a double-click would. The expression is added at the text
    // cursor, which was moved to the end.
    emit fields->itemDoubleClicked(address);
    QVERIFY(doc.currentObject()->text.endsWith("[frxDBDataset1.\"地址\"]"));

    PreparedReport prepared;
    // The edited file is prepared with argument 2 so the preview window can be measured against
    // the same limits.
    QVERIFY(PrepareSampleReceipt(path, 2, "青禾宾馆收据", &prepared, &error));
    ReportPreviewDialog preview(prepared);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QSize previewSmallest = preview.minimumSizeHint().expandedTo(preview.minimumSize());
    QVERIFY(previewSmallest.width() <= 1008 && previewSmallest.height() <= 690);
    QVERIFY(preview.width() <= qMax(screen.width(), previewSmallest.width()) && preview.height() <= screen.height());
  }

  // Multi-select by Shift+click and rubber band, align, copy/paste/duplicate,
  // bands added and deleted; each is one undo step, and undoing all of them
  // saves the very bytes saved before.
  void designerEditsSelectionsAndBandsStepByStep() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print_bak/Sample.fr3");
    ReportDesignerDialog designer;
    QString error;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    designer.show();
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    DesignDocument &doc = designer.document();
    DesignCanvas *canvas = designer.canvas();
    // Saving first makes start the designer's own serialization. The final comparison then checks
    // that undoing restores the model, not the file's original formatting.
    QVERIFY(designer.saveFile());
    const QByteArray start = ReadBytes(path);
    // Index of the band holding the named object, or -1 when there is none.
    auto bandOf = [&](const QString &name) {
      for (int b = 0; b < doc.page().bands.size(); ++b)
        for (const ReportObject &o : doc.page().bands[b].objects)
          if (o.name == name) return b;
      return -1;
    };
    // Clicks the centre of a named object with the given modifiers.
    auto click = [&](const QString &name, Qt::KeyboardModifiers mods) {
      const int b = bandOf(name);
      QTest::mouseClick(canvas, Qt::LeftButton, mods, canvas->toPixels(b, Find(doc.report(), name)->rect.center()));
    };
    click("Customer", Qt::NoModifier);
    // Shift+click adds Phone to the selection, and the last object clicked becomes the current
    // one.
    click("Phone", Qt::ShiftModifier);
    QCOMPARE(doc.selection().size(), 2);
    QCOMPARE(doc.currentObject()->name, QString("Phone"));
    const double phoneRight = Find(doc.report(), "Phone")->rect.right();
    // Align right moves the other selected objects to the current object's right edge, here
    // Phone's.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAlignRight"), Qt::LeftButton);
    QCOMPARE(Find(doc.report(), "Customer")->rect.right(), phoneRight);
    // Both move together, by 0.1 mm.
    const double customerLeft = Find(doc.report(), "Customer")->rect.left();
    // Ctrl+Left moves the whole selection by 0.1 mm.
    QTest::keyClick(canvas, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Find(doc.report(), "Customer")->rect.left(), customerLeft - 0.1);
    QCOMPARE(Find(doc.report(), "Phone")->rect.right(), phoneRight - 0.1);

    // Copy and paste into the same band: new names, one grid step off.
    const int header = bandOf("Customer");
    const int count = doc.page().bands[header].objects.size();
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // Copy and paste add two objects to the same band and select the pasted pair.
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(doc.page().bands[header].objects.size(), count + 2);
    QCOMPARE(doc.selection().size(), 2);
    QVERIFY(doc.currentObject()->name != "Phone");
    // Ctrl+D duplicates the selection, adding two more.
    QTest::keyClick(canvas, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(doc.page().bands[header].objects.size(), count + 4);
    // removeDuplicates leaves the size unchanged only when every object name is unique.
    QStringList names = doc.report().names();
    names.removeDuplicates();
    QCOMPARE(names.size(), doc.report().names().size());

    // A rubber band from the empty margin over the title selects it alone.
    const QRectF title = Find(doc.report(), "Title")->rect;
    // The press starts in the left margin, one millimetre right of the page edge (x = −marginLeft
    // + 1 in band coordinates), at Title's height.
    const QPoint from = canvas->toPixels(bandOf("Title"), QPointF(-doc.page().marginLeft + 1, title.top() + 1));
    const QPoint to = canvas->toPixels(bandOf("Title"), QPointF(5, title.top() + 3));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(doc.selection().size(), 1);
    QCOMPARE(doc.currentObject()->name, QString("Title"));

    // Bands: one of each kind; added, retyped and deleted.
    const int bands = doc.page().bands.size();
    // The combo index is the BandKind value.
    Child<QComboBox>(&designer, "boxNewBand")->setCurrentIndex(int(BandKind::ReportTitle));
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddBand"), Qt::LeftButton);
    QCOMPARE(doc.page().bands.size(), bands + 1);
    QCOMPARE(doc.currentBand()->kind, BandKind::ReportTitle);
    // A second report title band is refused with a message, and nothing is added.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddBand"), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"页面上已有这种区域！"});
    Child<QComboBox>(&designer, "boxBandKind")->setCurrentIndex(int(BandKind::PageHeader));  // taken: refused
    QCOMPARE(doc.currentBand()->kind, BandKind::ReportTitle);
    QTest::mouseClick(Child<QPushButton>(&designer, "btnDeleteBand"), Qt::LeftButton);
    QCOMPARE(doc.page().bands.size(), bands);

    // Every step undone in turn (the last one redone once), back to the start.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc.page().bands.size(), bands + 1);
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(doc.page().bands.size(), bands);
    // Selections, the rubber band and the refused actions leave nothing on the stack.
    QCOMPARE(doc.history().count(), 6);  // one command per step on the undo stack
    int steps = 0;
    // The limit of 50 stops the loop if undo never runs out.
    while (doc.canUndo() && steps < 50) {
      QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
      ++steps;
    }
    QCOMPARE(steps, 6);  // align, nudge, paste, duplicate, add band, delete band
    // The save after undoing everything must give back the exact bytes saved at the start.
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(path), start);
  }

  // Any page of a template is chosen by its tab and edited; memo text is
  // typed with plain field names and stored as whole expressions.
  void designerEditsEveryPage() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("two.fr3");
    ReportTemplate two;
    // Builds two pages named Page1 and Page2, each with one band and one memo at 10, 5 sized 40 by
    // 8, both holding the same field expression.
    for (const char *name : {"First", "Second"}) {
      ReportPage page;
      page.name = QStringLiteral("Page%1").arg(two.pages.size() + 1);
      ReportBand band;
      band.name = QStringLiteral("Title%1").arg(two.pages.size() + 1);
      band.height = 30;
      ReportObject memo;
      memo.name = QString::fromLatin1(name);
      memo.rect = QRectF(10, 5, 40, 8);
      memo.text = QStringLiteral("[frxDBDataset1.\"单据编号\"]");
      band.objects << memo;
      page.bands << band;
      two.pages << page;
    }
    // The second page is wider, which the canvas size hint must reflect after switching tabs.
    two.pages[1].paperWidth = 241;
    QString error;
    QVERIFY2(SaveTemplateFile(path, two, &error), qPrintable(error));
    ReportDesignerDialog designer;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    designer.show();
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    DesignDocument &doc = designer.document();
    DesignCanvas *canvas = designer.canvas();
    auto *tabs = Child<QTabBar>(&designer, "tabPages");
    QCOMPARE(tabs->count(), 2);
    // Tab titles number the pages from 1.
    QCOMPARE(tabs->tabText(1), QString("第2页"));
    const int firstWidth = canvas->sizeHint().width();

    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(doc.currentPage(), 1);
    QVERIFY(canvas->sizeHint().width() > firstWidth);  // the wider paper of page 2
    // The point 30, 9 lies inside the memo, which spans 10 to 50 and 5 to 13 in band 0 of page 2.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toPixels(0, QPointF(30, 9)));
    QVERIFY(doc.currentObject());
    QCOMPARE(doc.currentObject()->name, QString("Second"));
    auto *text = Child<QPlainTextEdit>(&designer, "editText");
    // The panel shows a field from frxDBDataset1 by its bare name.
    QCOMPARE(text->toPlainText(), QString("[单据编号]"));
    // This 0.1 mm nudge is why the reloaded left edge is 10.1.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
    text->selectAll();
    // A bare name maps to frxDBDataset1, a prefixed name maps to frxDBDataset2, and a name with no
    // match is kept as typed.
    Type(text, "NO:[单据编号] [明细.房号] [编号]");
    QCOMPARE(doc.currentObject()->text, QString("NO:[frxDBDataset1.\"单据编号\"] [frxDBDataset2.\"房号\"] [编号]"));
    QCOMPARE(text->toPlainText(), QString("NO:[单据编号] [明细.房号] [编号]"));

    // A page added after the current one and deleted; both undone from the
    // first page, each going back to its own page.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnAddPage"), Qt::LeftButton);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(doc.page().paperWidth, 241.0);
    // Deleting the new page returns to the page before it.
    QTest::mouseClick(Child<QPushButton>(&designer, "btnDeletePage"), Qt::LeftButton);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    QCOMPARE(doc.currentPage(), 0);
    // Each undo switches to the page it touches. Undoing the delete brings back and shows page 3.
    // The next undo removes the added page and returns to page 2.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
    // With two pages, deleting is allowed again.
    QVERIFY(Child<QPushButton>(&designer, "btnDeletePage")->isEnabled());

    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(messages.messages.isEmpty());
    ReportTemplate reloaded;
    QVERIFY2(LoadTemplateFile(path, &reloaded, &error), qPrintable(error));
    QCOMPARE(reloaded.pages.size(), 2);
    // Page 1 is unchanged. Page 2 has the nudge and the new text.
    const ReportObject &first = reloaded.pages[0].bands[0].objects[0];
    const ReportObject &second = reloaded.pages[1].bands[0].objects[0];
    QCOMPARE(first.name, QString("First"));
    QCOMPARE(first.rect, QRectF(10, 5, 40, 8));
    QCOMPARE(first.text, QString("[frxDBDataset1.\"单据编号\"]"));
    QCOMPARE(second.name, QString("Second"));
    QCOMPARE(second.rect, QRectF(10.1, 5, 40, 8));
    QCOMPARE(second.text, QString("NO:[frxDBDataset1.\"单据编号\"] [frxDBDataset2.\"房号\"] [编号]"));
  }

  // The scan of the form shows in the designer and the preview, never on paper.
  void backgroundScanShowsButNeverPrints() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print/ss_sale2.fr3");
    ReportDesignerDialog designer;
    QString error;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    // A solid red image saved as the scan. Its red is what the preview check looks for.
    QImage scan(241, 140, QImage::Format_RGB32);
    scan.fill(QColor(255, 0, 0));
    QVERIFY(scan.save(dir.filePath("scan.png")));
    OpenFileChooser previous =
        SetOpenFileChooser([&](QWidget *, const QString &, const QString &) { return dir.filePath("scan.png"); });
    QTest::mouseClick(Child<QPushButton>(&designer, "btnBackground"), Qt::LeftButton);
    SetOpenFileChooser(previous);
    // After loading, the background rectangle starts at the origin with size 241 by 140.
    QCOMPARE(designer.document().page().backgroundRect, QRectF(0, 0, 241, 140));
    // The left spinbox moves the scan, and the change carries through save and prepare.
    Child<QDoubleSpinBox>(&designer, "spinBackgroundLeft")->setValue(1.25);
    QCOMPARE(designer.document().page().backgroundRect.left(), 1.25);
    QVERIFY(designer.saveFile());

    PreparedReport prepared;
    QVERIFY2(PrepareSampleReceipt(path, 1, "青禾宾馆收据", &prepared, &error), qPrintable(error));
    const PreparedPage &page = prepared.pages.first();
    QVERIFY(!page.background.isNull());
    QCOMPARE(page.backgroundRect, QRectF(1.25, 0, 241, 140));
    // A corner point that no form object covers: red in the preview, white on paper.
    const QImage preview = RenderPageImage(page, 96, true), paper = RenderPageImage(page, 96);
    // 239 and 138 mm at 96 dpi give qRound(903.3) and qRound(521.6), which is 903, 522.
    const QPoint corner(qRound(239 * 96 / 25.4), qRound(138 * 96 / 25.4));
    // The red and green bounds leave room for smoothing of the scaled scan.
    QVERIFY(qRed(preview.pixel(corner)) > 200 && qGreen(preview.pixel(corner)) < 200);
    QCOMPARE(paper.pixel(corner), qRgb(255, 255, 255));
  }

  void designerAsksBeforeDroppingChanges() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print_bak/Sample.fr3");
    // Bytes of the copy before opening, to show later that closing wrote nothing.
    const QByteArray original = [&] {
      QFile f(path);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    ReportDesignerDialog designer;
    QString error;
    QVERIFY(designer.openFile(path, &error));
    designer.show();
    QVERIFY(designer.selectObject("Title"));
    // One arrow key is enough to mark the document as modified.
    QTest::keyClick(designer.canvas(), Qt::Key_Left);
    // Cancel at the prompt keeps the dialog open.
    messages.answerNext(MsgAnswer::Cancel);
    designer.reject();
    QVERIFY(designer.isVisible());
    // No closes the dialog without saving, so the file keeps its original bytes.
    messages.answerNext(MsgAnswer::No);
    designer.reject();
    QVERIFY(!designer.isVisible());
    QCOMPARE(messages.texts(), QStringList({"当前数据已更改，是否保存？", "当前数据已更改，是否保存？"}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
  }

  void designerRefusesDamagedAndMissingFiles() {
    MessageRecorder messages;
    QTemporaryDir dir;
    // A missing file and a file cut off mid-tag are each refused with a message. Each message is
    // checked by a fragment of its text.
    QVERIFY(!DesignReportFile(dir.filePath("missing.fr3"), nullptr));
    QVERIFY(messages.last().contains("不存在"));
    QFile f(dir.filePath("broken.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The XML ends inside an unfinished element, so parsing cannot complete.
    f.write("<report format=\"hotel-report\" version=\"1\"><page><band kind=\"PageHeader\"><obj");
    f.close();
    QVERIFY(!DesignReportFile(f.fileName(), nullptr));
    QVERIFY(messages.last().contains("已损坏"));
  }
};

HOTEL_TEST_MAIN(TestPrintingUi)
#include "tst_printingui.moc"
