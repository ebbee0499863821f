// Where SMS and settings meet other screens: customers imported into the
// sending dialog, the SMS queued after printing from the receipt query, and
// the main window reloading after the data was cleared or repaired.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/queryhooks.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "masterdata/masterfixture.h"
#include "masterdata/masterkind.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "printing/ui/printbill.h"
#include "printing/ui/registerprinting.h"
#include "reports/ui/registerreports.h"
#include "shell/ui/mainwindow.h"
#include "sms/smsfixture.h"
#include "sms/ui/smssenddialog.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {

constexpr int kHalfStyle = 2;  // "二等分收据" → Print/ss_sale2.fr3

// Takes the prepared pages instead of a printer; optionally fails like an
// offline printer.
struct FakePrinter {
  // When true, the print callback fails with the text 打印机脱机 instead of counting a job.
  bool fails = false;
  // Counts print jobs that succeeded.
  int jobs = 0;
  // The outputs installed before this object, put back by the destructor.
  PrintOutputs previous;
  FakePrinter() {
    // Installs three callbacks: the first does nothing, the second counts or fails a print, the
    // third returns true. The second captures this, so the object must outlive them until the
    // destructor restores the previous outputs.
    previous = SetPrintOutputs({[](const report::PreparedReport &, QWidget *) {},
                                [this](const report::PreparedReport &, QString *error) {
                                  if (fails) {
                                    *error = QStringLiteral("打印机脱机");
                                    return false;
                                  }
                                  ++jobs;
                                  return true;
                                },
                                [](const QString &, QWidget *) { return true; }});
  }
  // Restoring on destruction keeps the fake outputs from reaching later test functions.
  ~FakePrinter() { SetPrintOutputs(previous); }
};

// Counts all queued messages, whatever their state.
int SmsRows() { return QueryValue(QStringLiteral("select count(*) from sm_sms")).toInt(); }

}  // namespace

class TestSmsWiring : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // The busy hint handler is replaced by one that ignores every call.
    SetBusyHintHandler([](bool, const QString &) {});
    RegisterPrintingScreens();
    RegisterReportsScreens();  // installs the query's print hooks
  }
  void init() {
    UseSmsAccount();
    // Preview is off before each test, so printing goes through the print callback that
    // FakePrinter counts.
    CurrentSession().printPreview = false;
  }

  void importCustomersAddsTickedMobiles_data() {
    QTest::addColumn<QString>("linkman");
    QTest::addColumn<QString>("line");
    QTest::newRow("with contact") << "张先生"
                                  << "13800000001,张先生";
    QTest::newRow("without contact") << ""
                                     << "13800000001";
  }
  void importCustomersAddsTickedMobiles() {
    QFETCH(QString, linkman);
    QFETCH(QString, line);
    TestAppDir dir;
    MessageRecorder rec;
    // The first customer's mobile carries extra text after the number; only the number reaches the
    // dialog, and with an empty contact no comma follows it.
    AddRecord(CustomerKind(), {"C01", "张三", "zs", linkman, "13800000001 白天", "", "", ""});
    // The second customer is ticked too but has a landline number, so it adds no line.
    AddRecord(CustomerKind(), {"C02", "李四", "ls", "李女士", "0591-87654321", "", "", ""});
    AddRecord(CustomerKind(), {"C03", "王五", "ww", "王先生", "13900000003", "", "", ""});  // not ticked
    SmsSendDialog dlg;
    dlg.show();
    // OnModal is set up before the click that opens the picker, and its handler runs inside the
    // picker's modal loop.
    OnModal<CustomerPickerDialog>([](CustomerPickerDialog *p) {
      QCOMPARE(ControlNamed<MasterListView>(p, "ListView1")->Model()->rowCount(), 3);
      ControlNamed<MasterListView>(p, "ListView1")->Model()->SetTicked(0, true);
      ControlNamed<MasterListView>(p, "ListView1")->Model()->SetTicked(1, true);
      QTest::mouseClick(ControlNamed<QPushButton>(p, "ToolButton1"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->toPlainText(), line);

    // 退出 in the picker leaves the numbers as they are.
    OnModal<CustomerPickerDialog>([](CustomerPickerDialog *p) {
      ControlNamed<MasterListView>(p, "ListView1")->Model()->SetTicked(2, true);
      QTest::mouseClick(ControlNamed<QPushButton>(p, "ToolButton2"), Qt::LeftButton);
    });
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->toPlainText(), line);
    QVERIFY(rec.messages.isEmpty());
  }

  void queryPrintQueuesSmsWhenPrinted_data() {
    QTest::addColumn<int>("sendType");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("rows");
    // sendType 2 queues after printing and 1 does not; a missing template or a failing printer
    // means nothing was printed and nothing is queued.
    QTest::newRow("printed") << 2 << "" << 1;
    QTest::newRow("send after save") << 1 << "" << 0;
    QTest::newRow("template missing") << 2 << "template" << 0;
    QTest::newRow("printer fails") << 2 << "printer" << 0;
  }
  void queryPrintQueuesSmsWhenPrinted() {
    QFETCH(int, sendType);
    QFETCH(QString, fault);
    QFETCH(int, rows);
    TestAppDir dir;
    MessageRecorder rec;
    FakePrinter printer;
    CurrentSmsSettings().sendMoment = SmsSendMomentOf(sendType);
    AddSampleReceipt(7, "13800138000");
    // The half-page style uses this template, so removing it stops the print before any job.
    if (fault == "template") QVERIFY(QFile::remove(AppFile("Print/ss_sale2.fr3")));
    printer.fails = fault == "printer";
    // Printing receipt 7 from the query queues a message with referbilltype 2 when the print
    // succeeds.
    QueryHooks().printBill(7, "SJ7", kHalfStyle);
    QCOMPARE(printer.jobs, fault.isEmpty() ? 1 : 0);
    QCOMPARE(SmsRows(), rows);
    if (rows)
      QCOMPARE(QueryValue("select mobile||'/'||linkman||'/'||billcode||'/'||referbilltype||'/'||referbillid "
                          "from sm_sms")
                   .toString(),
               QString("13800138000/林先生/SJ7/2/7"));
  }

  void queryContinuousPrintQueuesOnePerReceipt() {
    TestAppDir dir;
    MessageRecorder rec;
    FakePrinter printer;
    CurrentSmsSettings().sendMoment = SmsSendMoment::AfterPrint;
    AddSampleReceipt(7, "13800138000");
    // Receipt 8 has an empty contact, which shows as an empty linkman in its queued row.
    AddSampleReceipt(8, "13900139000", "");
    // Both receipts go out as a single print job, but each gets its own message.
    QueryHooks().printBillsContinuous({{7, "SJ7"}, {8, "SJ8"}}, kHalfStyle);
    QCOMPARE(printer.jobs, 1);
    QCOMPARE(RowsText("select mobile,linkman,referbillid from sm_sms order by referbillid", {}, ";", ","),
             QString("13800138000,林先生,7;13900139000,,8"));

    // Nothing printed, nothing queued.
    printer.fails = true;
    QueryHooks().printBillsContinuous({{7, "SJ7"}}, kHalfStyle);
    QCOMPARE(SmsRows(), 2);
  }

  void mainWindowReloadsAfterDataChange_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("clear") << "清空数据库";
    QTest::newRow("repair") << "修复数据库";
  }
  void mainWindowReloadsAfterDataChange() {
    QFETCH(QString, caption);
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    auto *w = new MainWindow;
    w->show();
    // The company name differs from 新公司 before the command runs, so the check after it proves a
    // reload.
    QVERIFY(CurrentSession().company.name != QStringLiteral("新公司"));
    // The command under this caption is replaced by one that renames the company and the software
    // name in the data and reports success.
    RegisterAction(caption, [](QWidget *) {
      ExecSql("update xt_userinfo set username='新公司'");
      ExecSql("update xt_accountset set cfgvalues='新标题' where cfgkey='softname'");
      return true;
    });
    w->RunCommand(caption);
    // After the command succeeds, the session, the settings and the window title are all read
    // again.
    QCOMPARE(CurrentSession().company.name, QStringLiteral("新公司"));
    QCOMPARE(CurrentSettings().softname, QStringLiteral("新标题"));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("新标题")));
    // Before the window is deleted, the caption is bound to a command that changes nothing and
    // returns false.
    RegisterAction(caption, [](QWidget *) { return false; });
    delete w;
  }
};

HOTEL_TEST_MAIN(TestSmsWiring)
#include "tst_smswiring.moc"
