// The preview window and the report designer, driven offscreen.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QStandardPaths>

#include "printing/report/reportxml.h"
#include "printing/sampleprint.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"
#include "support/testenv.h"

using namespace report;

namespace {

template <typename T>
T *Child(QWidget *w, const char *name) {
  T *c = w->findChild<T *>(QLatin1String(name));
  if (!c) qFatal("no child %s", name);
  return c;
}

QString CopyTemplate(const QTemporaryDir &dir, const QString &relative) {
  const QString target = dir.filePath("edit.fr3");
  QFile::remove(target);
  QFile::copy(QStringLiteral(DIST_DIR "/") + relative, target);
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

// Types text character by character, Chinese included.
void Type(QWidget *w, const QString &text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

const ReportObject *Find(const ReportTemplate &t, const QString &name) { return t.findObject(name); }

}  // namespace

class TestPrintingUi : public QObject {
  Q_OBJECT
 private slots:
  void previewNavigatesZoomsAndExports() {
    MessageRecorder messages;
    PreparedReport prepared;
    QString error;
    QVERIFY2(PrepareSampleReceipt(QStringLiteral(DIST_DIR "/Print/ss_sale2.fr3"), 5, "青禾宾馆收据", &prepared, &error),
             qPrintable(error));
    TForm_PR_Preview preview(prepared);
    preview.show();
    QCOMPARE(preview.pageCount(), 2);
    auto *label = Child<QLabel>(&preview, "lblPage");
    QCOMPARE(label->text(), QString("第 1 / 2 页"));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnNext"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), 1);
    QTest::mouseClick(Child<QPushButton>(&preview, "btnNext"), Qt::LeftButton);  // stays on the last page
    QCOMPARE(label->text(), QString("第 2 / 2 页"));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnFirst"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 0);

    auto *view = Child<QLabel>(&preview, "pageView");
    const int width100 = view->pixmap().width();
    Child<QComboBox>(&preview, "boxZoom")->setCurrentText("200%");
    QCOMPARE(preview.zoom(), 2.0);
    QVERIFY(qAbs(view->pixmap().width() - 2 * width100) <= 2);

    QTemporaryDir dir;
    QString asked;
    SaveFileChooser previous = SetSaveFileChooser([&](QWidget *, const QString &, const QString &suggested, const QString &) {
      asked = suggested;
      return suggested.endsWith(".pdf") ? dir.filePath("out.pdf") : dir.filePath("out.png");
    });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPdf"), Qt::LeftButton);
    QVERIFY(asked.endsWith("收据.pdf"));
    QVERIFY(QFile::exists(dir.filePath("out.pdf")));
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPng"), Qt::LeftButton);
    QVERIFY(!QImage(dir.filePath("out.png")).isNull());
    QVERIFY(!QImage(dir.filePath("out_2.png")).isNull());
    QCOMPARE(messages.texts(), QStringList({"导出成功！", "导出成功！"}));

    // Cancelling the file choice writes nothing and says nothing.
    messages.clear();
    SetSaveFileChooser([](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnExportPdf"), Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());
    SetSaveFileChooser(previous);

    // Printing goes through the printer the dialog set up: here a PDF file.
    const QString printed = dir.filePath("printed.pdf");
    PrinterSetup previousSetup = SetPrinterSetup([&](QPrinter *printer, QWidget *) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printed);
      return true;
    });
    QTest::mouseClick(Child<QPushButton>(&preview, "btnPrint"), Qt::LeftButton);
    SetPrinterSetup(previousSetup);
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
    TForm_PR_Designer designer;
    QString error;
    QVERIFY2(designer.openFile(path, &error), qPrintable(error));
    designer.show();
    DesignDocument &doc = designer.document();
    DesignCanvas *canvas = designer.canvas();
    const QRectF before = Find(doc.report(), "Customer")->rect;

    // Click in the middle of the object selects it.
    int band = -1;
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
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc.currentObject()->rect.width(), before.width() + 2);
    QCOMPARE(Child<QDoubleSpinBox>(&designer, "spinLeft")->value(), before.left() + 1);

    // A mouse drag snaps to the grid.
    const QPoint start = canvas->toPixels(band, doc.currentObject()->rect.center());
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, start + QPoint(qRound(96 / 25.4 * 1.5 * 4.3), 0), canvas->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, start + QPoint(16, 0));
    // 4.3 mm to the right lands on the 2 mm grid; the top snaps to it as well.
    QCOMPARE(doc.currentObject()->rect.left(), 6.0);
    QCOMPARE(doc.currentObject()->rect.top(), doc.snap(before.top() + 2));

    // Memo text typed in the panel, a data field inserted from the list.
    auto *text = Child<QPlainTextEdit>(&designer, "editText");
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
    QCOMPARE(doc.currentObject()->name, QString("Memo1"));
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(doc.page().bands[band].objects.size(), count);

    // Band height and page margin from the panel.
    QVERIFY(designer.selectObject("Customer"));
    Child<QDoubleSpinBox>(&designer, "spinBandHeight")->setValue(40);
    Child<QDoubleSpinBox>(&designer, "spinMarginLeft")->setValue(12);

    QTest::mouseClick(Child<QPushButton>(&designer, "btnSave"), Qt::LeftButton);
    QVERIFY(!doc.isModified());
    QVERIFY(messages.messages.isEmpty());

    ReportTemplate reloaded;
    QVERIFY2(LoadTemplateFile(path, &reloaded, &error), qPrintable(error));
    const ReportObject *customer = Find(reloaded, "Customer");
    QCOMPARE(customer->rect, QRectF(6, doc.snap(before.top() + 2), before.width() + 2, before.height()));
    QCOMPARE(customer->text, QString("付款单位：[frxDBDataset1.\"联系人\"]"));
    QVERIFY(!Find(reloaded, "Memo1"));
    QCOMPARE(reloaded.pages[0].bands[band].height, 40.0);
    QCOMPARE(reloaded.pages[0].marginLeft, 12.0);
  }

  void designerAsksBeforeDroppingChanges() {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = CopyTemplate(dir, "Print_bak/Sample.fr3");
    const QByteArray original = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    TForm_PR_Designer designer;
    QString error;
    QVERIFY(designer.openFile(path, &error));
    designer.show();
    QVERIFY(designer.selectObject("Title"));
    QTest::keyClick(designer.canvas(), Qt::Key_Left);
    messages.answerNext(MsgAnswer::Cancel);
    designer.reject();
    QVERIFY(designer.isVisible());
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
    QVERIFY(!DesignReportFile(dir.filePath("missing.fr3"), nullptr));
    QVERIFY(messages.last().contains("不存在"));
    QFile f(dir.filePath("broken.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<report format=\"hotel-report\" version=\"1\"><page><band kind=\"PageHeader\"><obj");
    f.close();
    QVERIFY(!DesignReportFile(f.fileName(), nullptr));
    QVERIFY(messages.last().contains("已损坏"));
  }
};

HOTEL_TEST_MAIN(TestPrintingUi)
#include "tst_printingui.moc"
