// A receipt printed without preview goes to the printer of its print style,
// here a PDF queue of a print server the test starts itself, and comes out
// on paper of the template's exact size.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "core/session.h"
#include "data/database.h"
#include "printing/receiptprint.h"
#include "printing/report/reportxml.h"
#include "printing/stylepaper.h"
#include "printing/ui/printbill.h"
#include "support/cupsserver.h"
#include "support/testenv.h"

namespace {

// The same number serves as the style id passed to PrintBill and as the key for SaveStylePaper and
// ReadPrintStyle.
constexpr int kHalfStyle = 2;  // "二等分收据" → ss_sale2.fr3, 241 × 140 mm

// Inserts one receipt header with printqty 0 and one room line whose id is saleid * 100, for
// example 700 for receipt 7. The test later expects printqty to be 1 after the print.
void AddReceipt(qint64 saleid, const QString &billcode) {
  ExecSql(
      "insert into ss_sale(saleid,billdate,billcode,opname,companyname,linkman,phone,zgname,kjname,skrname,"
      "skfsname,amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt,y1,j1,f1,s1,b1,q1,printqty)"
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)",
      {saleid, "2026-12-08",  billcode,   "王小红", "绿洲贸易公司",
       "赵敏", "13800571234", "李建国",   "陈静",   "王小红",
       "现金", 200.0,         0.0,        0.0,      0.0,
       200.0,  200.0,         "贰佰元整", "0",      "0",
       "0",    "0",           "2",        "0"});
  ExecSql(
      "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt)"
      "values(?,?,?,?,?,?,?,?,?)",
      {saleid * 100, saleid, "301", "2026-12-07 14:00:00", "2026-12-08 12:00:00", 1.0, "天", 200.0, 200.0});
}

// Page 1's MediaBox in mm, as pdfinfo reads it.
bool MediaBoxMm(const QString &pdf, QSizeF *size) {
  QProcess p;
  // With -box, pdfinfo prints page boxes in points, including the MediaBox as four numbers.
  p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), pdf});
  // A run that takes longer than 30 seconds counts as failure. The exit status is not checked,
  // only whether the output contains a MediaBox line.
  if (!p.waitForFinished(30000)) return false;
  // The captures are x1, y1, x2 and y2. Width is x2 − x1 and height is y2 − y1.
  static const QRegularExpression box(
      QStringLiteral("MediaBox:\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
  const QRegularExpressionMatch m = box.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
  if (!m.hasMatch()) return false;
  // This converts points to millimetres: 72 points make an inch and 25.4 mm make an inch. For
  // example, 683.15 pt × 25.4 / 72 ≈ 241.0 mm.
  const double k = 25.4 / 72.0;
  *size = QSizeF((m.captured(3).toDouble() - m.captured(1).toDouble()) * k,
                 (m.captured(4).toDouble() - m.captured(2).toDouble()) * k);
  return true;
}

}  // namespace

class TestCupsQueue : public QObject {
  Q_OBJECT
 private slots:
  void printsWithoutPreviewOnTheStylesQueue() {
    CupsServer cups;
    QString why;
    // The test skips rather than fails when the private server cannot start, and the reason goes
    // into the skip message.
    if (!cups.start(&why)) QSKIP(qPrintable(QStringLiteral("no private CUPS server here: ") + why));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      QSKIP("pdfinfo (poppler-utils) is missing");
    // The process id in the queue name keeps test runs that happen at the same time on separate
    // queues.
    const QString queue = QStringLiteral("hoteltest%1").arg(QCoreApplication::applicationPid());
    QString error;
    QVERIFY2(cups.addPdfQueue(queue, &error), qPrintable(error));

    TestAppDir dir;
    MessageRecorder messages;
    // With preview off, PrintBill sends the job straight to the style's printer.
    CurrentSession().printPreview = false;
    AddReceipt(7, "SJ-0007");
    StylePaper paper;
    // Only the printer is set; the other StylePaper fields keep their defaults.
    paper.printer = queue;
    QVERIFY(SaveStylePaper(kHalfStyle, paper));
    PrintBill(false, 7, "SJ-0007", kHalfStyle, 1);
    // An empty recorder means PrintBill reported no error to the user.
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.last()));
    QCOMPARE(QueryValue("select printqty from ss_sale where saleid=7").toInt(), 1);

    // Waits up to 90 seconds. An empty path means no PDF arrived, and the server log is shown in
    // the failure message.
    const QString pdf = cups.waitForPdf(90000);
    QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF from the queue; server log:\n") + cups.log()));
    // The job is named by the receipt number.
    QVERIFY2(QFileInfo(pdf).fileName().contains(QStringLiteral("SJ-0007")), qPrintable(pdf));
    PrintStyle style;
    QVERIFY(ReadPrintStyle(kHalfStyle, &style));
    report::ReportTemplate form;
    QVERIFY2(report::LoadTemplateFile(PrintTemplatePath(style.printFile), &form, &error), qPrintable(error));
    QSizeF printed;
    QVERIFY2(MediaBoxMm(pdf, &printed), qPrintable(pdf));
    // The expected paper size comes from the first page of the template that the style names.
    const QSizeF wanted(form.pages.first().width(), form.pages.first().height());
    // Each dimension may differ from the template by at most 0.01 mm.
    QVERIFY2(qAbs(printed.width() - wanted.width()) <= 0.01 && qAbs(printed.height() - wanted.height()) <= 0.01,
             qPrintable(QStringLiteral("paper %1 × %2 mm, form %3 × %4 mm")
                            .arg(printed.width(), 0, 'f', 3)
                            .arg(printed.height(), 0, 'f', 3)
                            .arg(wanted.width())
                            .arg(wanted.height())));
  }
};

HOTEL_TEST_MAIN(TestCupsQueue)
#include "tst_cupsqueue.moc"
