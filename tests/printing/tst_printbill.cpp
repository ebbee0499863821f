// Printing stored receipts: data sets with the template field names, title,
// copies, blank forms, preview or print, and the recorded print.
#include <QFile>
#include <QSqlQuery>

#include "core/session.h"
#include "data/database.h"
#include "printing/printfields.h"
#include "printing/receiptprint.h"
#include "printing/ui/printbill.h"
#include "support/testenv.h"

using namespace report;

namespace {

// These are the style ids passed to PrintBill.
constexpr int kA4Style = 1;    // "A4收据" → ss_sale1.fr3
constexpr int kHalfStyle = 2;  // "二等分收据" → ss_sale2.fr3

void AddReceipt(qint64 saleid, const QString &billcode, int lines) {
  ExecSql(
      "insert into ss_sale(saleid,billdate,billcode,opname,companyname,linkman,phone,zgname,kjname,skrname,"
      "skfsname,amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt,y1,j1,f1,s1,b1,q1,printqty)"
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)",
      {saleid, "2026-12-08",  billcode,   "王小红", "绿洲贸易公司",
       "赵敏", "13800571234", "李建国",   "陈静",   "王小红",
       "现金", 1000.0,        0.0,        0.0,      0.0,
       1000.0, 1000.0,        "壹仟元整", "0",      "0",
       "0",    "0",           "0",        "1"});
  for (int i = 0; i < lines; ++i)
    ExecSql(
        "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt)"
        "values(?,?,?,?,?,?,?,?,?)",
        {saleid * 100 + i, saleid, QString::number(301 + i), "2026-12-0" + QString::number(1 + i) + " 14:00:00",
         i == 0 ? QVariant() : QVariant("2026-12-09 12:00:00"), 1.0, "天", 200.0, 200.0});
}

// Swaps the print, preview and design outputs for recorders for the lifetime of the object. The
// destructor restores the outputs it replaced.
struct Capture {
  QList<PreparedReport> printed, previewed;
  QStringList designed;
  bool printFails = false;
  PrintOutputs previous;
  Capture() {
    // SetPrintOutputs returns the outputs it replaced, which are kept in previous.
    previous = SetPrintOutputs({[this](const PreparedReport &r, QWidget *) { previewed << r; },
                                [this](const PreparedReport &r, QString *error) {
                                  // With printFails set, the print hook fails with the offline
                                  // message, so the test can exercise the error path.
                                  if (printFails) {
                                    *error = "打印机脱机";
                                    return false;
                                  }
                                  printed << r;
                                  return true;
                                },
                                [this](const QString &path, QWidget *) {
                                  designed << path;
                                  return true;
                                }});
  }
  ~Capture() { SetPrintOutputs(previous); }
};

int PrintQty(qint64 saleid) { return QueryValue("select printqty from ss_sale where saleid=?", {saleid}).toInt(); }

// Returns the log rows in logid order as (opcontent, billcode, billid, logflag), so they compare
// directly against list literals.
QList<QVariantList> LogRows() {
  QList<QVariantList> out;
  QSqlQuery q = ExecSql("select opcontent,billcode,billid,logflag from xt_log order by logid");
  while (q.next())
    out << QVariantList{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()};
  return out;
}

// True if any text on the page contains the given text as a substring.
bool PageHas(const PreparedPage &page, const QString &text) {
  for (const QString &t : page.texts())
    if (t.contains(text)) return true;
  return false;
}

}  // namespace

class TestPrintBill : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test. Preview is off so jobs reach the print hook unless a test turns it on.
  void init() { CurrentSession().printPreview = false; }

  void dataSetsCarryTheTemplateFieldNames() {
    TestAppDir dir;
    AddReceipt(7, "SJ-0007", 2);
    ReportEngine engine;
    QVERIFY(FillReceiptDataSets(engine, 7));
    const DataSet *h = engine.dataSet(kHeaderDataSet);
    const DataSet *l = engine.dataSet(kLineDataSet);
    QCOMPARE(h->rowCount(), 1);
    // Looks up a header field by its template name in row 0.
    auto hv = [&](const char *f) { return h->value(0, h->fieldIndex(QString::fromUtf8(f))); };
    QCOMPARE(hv("收款日期").toString(), QString("2026-12-08"));
    // Year, month and day are separate fields; joined they give 20261208.
    QCOMPARE(hv("年").toString() + hv("月").toString() + hv("日").toString(), QString("20261208"));
    QCOMPARE(hv("客户名称").toString(), QString("绿洲贸易公司"));
    QCOMPARE(hv("大写人民币").toString(), QString("壹仟元整"));
    QCOMPARE(hv("实收金额").toDouble(), 1000.0);
    // Only q1 was inserted as "1", so 千 reads that column.
    QCOMPARE(hv("千").toString(), QString("1"));
    QCOMPARE(hv("收款方式").toString(), QString("现金"));
    QCOMPARE(l->rowCount(), 2);
    auto lv = [&](int row, const char *f) { return l->value(row, l->fieldIndex(QString::fromUtf8(f))).toString(); };
    QCOMPARE(lv(0, "房号"), QString("301"));
    // Times are shown without seconds, and the date fields hold only the date part.
    QCOMPARE(lv(0, "入住时间"), QString("2026-12-01 14:00"));
    QCOMPARE(lv(0, "入住日期"), QString("2026-12-01"));
    QCOMPARE(lv(0, "退房时间"), QString());  // no check-out time yet
    QCOMPARE(lv(1, "退房时间"), QString("2026-12-09 12:00"));
    QCOMPARE(lv(1, "退房日期"), QString("2026-12-09"));

    // A blank form: both data sets empty.
    QVERIFY(FillReceiptDataSets(engine, -1));
    QCOMPARE(engine.dataSet(kHeaderDataSet)->rowCount(), 0);
    QCOMPARE(engine.dataSet(kLineDataSet)->rowCount(), 0);
  }

  void printsWithTitleAndRecordsThePrint() {
    TestAppDir dir;
    Capture capture;
    CurrentSession().company.name = "青禾宾馆";
    AddReceipt(7, "SJ-0007", 5);
    // Arguments are: not design, receipt 7, its code, style 2 and one copy.
    PrintBill(false, 7, "SJ-0007", kHalfStyle, 1);
    QCOMPARE(capture.printed.size(), 1);
    const PreparedReport &r = capture.printed.first();
    // Five room lines at four per page give two pages, and the total appears on the second.
    QCOMPARE(r.pages.size(), 2);  // four room lines per page
    // The title is the company name followed by 收据.
    QVERIFY(PageHas(r.pages[0], "青禾宾馆收据"));
    QVERIFY(PageHas(r.pages[0], "绿洲贸易公司"));
    QVERIFY(PageHas(r.pages[1], "壹仟元整"));
    QVERIFY(PageHas(r.pages[1], "305"));
    QCOMPARE(PrintQty(7), 1);
    // One log row is written, with billid 7 and logflag 1.
    QCOMPARE(LogRows(), (QList<QVariantList>{{"【打印】单据【二等分收据】", "SJ-0007", 7, 1}}));
  }

  void previewCountsEvenWithoutPrinting() {
    TestAppDir dir;
    Capture capture;
    // With preview on, the two calls produce two previews and no prints. Each preview still raises
    // printqty and writes a log row.
    CurrentSession().printPreview = true;
    AddReceipt(3, "SJ-0003", 1);
    PrintBill(false, 3, "SJ-0003", kA4Style, 1);
    PrintBill(false, 3, "SJ-0003", kA4Style, 1);
    QCOMPARE(capture.previewed.size(), 2);
    QVERIFY(capture.printed.isEmpty());
    QCOMPARE(PrintQty(3), 2);
    QCOMPARE(LogRows().size(), 2);
  }

  void blankFormsPrintCopiesAndLogWithoutReceipt() {
    TestAppDir dir;
    Capture capture;
    CurrentSession().company.name = "青禾宾馆";
    AddReceipt(3, "SJ-0003", 1);
    // saleid -1 with an empty code prints blank forms. Three copies become three pages in one job.
    PrintBill(false, -1, "", kHalfStyle, 3);
    QCOMPARE(capture.printed.size(), 1);
    QCOMPARE(capture.printed.first().pages.size(), 3);
    QVERIFY(PageHas(capture.printed.first().pages[2], "青禾宾馆收据"));
    // The stored receipt is not counted by a blank print.
    QCOMPARE(PrintQty(3), 0);
    QCOMPARE(LogRows(), (QList<QVariantList>{{"【打印】空白单据【二等分收据】", "", -1, 1}}));
  }

  void designOpensTheTemplateAndRecordsNothing() {
    TestAppDir dir;
    Capture capture;
    // Design mode passes the style's template path to the design hook. It neither prints, previews
    // nor logs.
    PrintBill(true, 0, "", kA4Style, 1);
    QCOMPARE(capture.designed, QStringList{AppFile("Print/ss_sale1.fr3")});
    QVERIFY(capture.printed.isEmpty() && capture.previewed.isEmpty());
    QVERIFY(LogRows().isEmpty());
  }

  void missingDamagedTemplateOrFailedPrintIsNotCounted() {
    TestAppDir dir;
    Capture capture;
    MessageRecorder messages;
    AddReceipt(7, "SJ-0007", 1);

    // A missing template gives a message for printing and also stops design mode. The unknown
    // style 99 adds a third message.
    QFile::remove(AppFile("Print/ss_sale2.fr3"));
    PrintBill(false, 7, "SJ-0007", kHalfStyle, 1);
    QCOMPARE(messages.last(), QString("报表文件不存在或丢失！"));
    PrintBill(true, 0, "", kHalfStyle, 1);
    QVERIFY(capture.designed.isEmpty());
    PrintBill(false, 7, "SJ-0007", 99, 1);  // no such style
    QCOMPARE(messages.messages.size(), 3);

    QFile f(AppFile("Print/ss_sale1.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A cut-off template file is reported as damaged.
    f.write("<report format=\"hotel-report\" version=\"1\"><page><band kind=");
    f.close();
    PrintBill(false, 7, "SJ-0007", kA4Style, 1);
    QVERIFY(messages.last().contains("已损坏"));

    // The template is restored from DIST_DIR so that only the failing printer stops the last
    // attempt.
    QVERIFY(QFile::copy(QStringLiteral(DIST_DIR "/Print/ss_sale2.fr3"), AppFile("Print/ss_sale2.fr3")));
    capture.printFails = true;
    PrintBill(false, 7, "SJ-0007", kHalfStyle, 1);
    QVERIFY(messages.last().contains("打印机脱机"));

    // None of the failed attempts raised printqty or wrote a log row.
    QVERIFY(capture.printed.isEmpty());
    QCOMPARE(PrintQty(7), 0);
    QVERIFY(LogRows().isEmpty());
  }

  void continuousPrintsAllReceiptsInOneJob() {
    TestAppDir dir;
    Capture capture;
    AddReceipt(7, "SJ-0007", 5);
    AddReceipt(8, "SJ-0008", 1);
    ExecSql("update ss_sale set printqty=1 where saleid=8");  // printed before: printed again
    QList<int> marked;
    // The callback gets the list index of each receipt included in the job.
    PrintBillsContinuous({{7, "SJ-0007"}, {8, "SJ-0008"}}, kHalfStyle, [&](int i) { marked << i; });
    QCOMPARE(capture.printed.size(), 1);
    const PreparedReport &r = capture.printed.first();
    // Receipt 7's five lines take two pages and receipt 8's one line takes one, giving three pages
    // in a single job.
    QCOMPARE(r.pages.size(), 3);
    QVERIFY(PageHas(r.pages[0], "SJ-0007"));
    QVERIFY(PageHas(r.pages[2], "SJ-0008"));
    QCOMPARE(marked, (QList<int>{0, 1}));
    QCOMPARE(PrintQty(7), 1);
    // printqty goes from 1 to 2, and each receipt gets its own log row.
    QCOMPARE(PrintQty(8), 2);
    QCOMPARE(LogRows(), (QList<QVariantList>{{"【打印】单据【二等分收据】", "SJ-0007", 7, 1},
                                             {"【打印】单据【二等分收据】", "SJ-0008", 8, 1}}));
  }
};

HOTEL_TEST_MAIN(TestPrintBill)
#include "tst_printbill.moc"
