// The SMS screens driven offscreen: settings, single sending and the record
// list.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include "core/session.h"
#include "data/settingsstore.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "shell/ui/mainwindow.h"
#include "sms/fakegateway.h"
#include "sms/smsfixture.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "sms/smsworker.h"
#include "sms/ui/registersms.h"
#include "sms/ui/smsbatchdialog.h"
#include "sms/ui/smsquerywindow.h"
#include "sms/ui/smssenddialog.h"
#include "sms/ui/smssettingsdialog.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// Writes an SMS row straight into sm_sms without any queueing code, so the list and search tests
// control every column; linkman is always empty and billcode is built from the id, e.g. id 3 gives
// "SJ3".
void addSms(qint64 id, const QString &op, const QString &created, int billstate, int sendtimes, const QString &mobile,
            const QString &content) {
  // The bound values follow the column list, not the parameter order: content is bound before
  // mobile, and linkman is a literal '' with no placeholder, leaving eight values for eight
  // question marks.
  ExecSql(
      "insert into sm_sms(smsid,opname,createdate,billstate,sendtimes,content,mobile,linkman,billcode)"
      "values(?,?,?,?,?,?,?,'',?)",
      {id, op, created, billstate, sendtimes, content, mobile, QStringLiteral("SJ%1").arg(id)});
}
}  // namespace

// Each test function builds its own TestAppDir, and MessageRecorder collects the message boxes so
// the last text can be compared.
class TestSmsScreens : public QObject {
  Q_OBJECT
 private slots:
  // Runs once, before the first test function.
  void initTestCase() { RegisterSmsScreens(); }
  // Runs before every test function, so the account from UseSmsAccount and the 5000 ms gateway
  // time-out come back even after a test lowered the time-out to 2000, 500 or 1500 ms.
  void init() {
    UseSmsAccount();
    CurrentSmsSettings().gatewayTimeoutMs = 5000;
  }

  void mainWindowRunsAndStopsTheWorker() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    SetBusyHintHandler([](bool, const QString &) {});
    // The fake gateway answers the balance path with "id=42", which the status bar must show as
    // 剩余条数：42, and the send path with "num=1".
    FakeGateway gw;
    gw.answer("/send/getfee.aspx", "id=42");
    gw.answer("/send/gsend.aspx", "num=1");
    CurrentSmsSettings().gatewayTimeoutMs = 2000;
    // A short poll interval lets the worker notice the queued row well within the 10-second wait;
    // this static value is not reset by the test.
    SmsWorkerThread::PollIntervalMs = 20;
    // The web type and the saved gateway address both use slot 1, so the worker's requests reach
    // the fake gateway.
    WriteConfigInt("SM_WebType", 1);
    QVERIFY(SaveSmsGatewayAddress(1, gw.base()));
    ExecSql("update sm_smsconfig set webname='hotel',webpwd='pw'");
    // smstate is switched on before the window is built, because the status text checked right
    // after show() must already read 短信功能已开启.
    ExecSql("update xt_accountset set cfgvalues='1' where cfgkey='smstate'");
    auto *w = new MainWindow;
    w->show();
    QCOMPARE(w->StatusText(1), QString("短信功能已开启"));
    // The balance reply arrives asynchronously, so the panel is polled for up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(w->StatusText(3), QString("剩余条数：42"), 5000);
    QVERIFY(SmsWorkerRunning());
    {
      // The row is written and committed in its own transaction before the test starts waiting on
      // the worker.
      Transaction t;
      InsertSmsRow("hi", "13800138000", "", "", SmsOrigin::Other, 0);
      t.Commit();
    }
    // The row's billstate turns 1 once the worker has sent it through the fake gateway's send
    // path.
    QTRY_COMPARE_WITH_TIMEOUT(QueryValue("select billstate from sm_sms").toInt(), 1, 10000);
    QVERIFY(w->close());  // "是否确定退出？" answered Yes
    // Closing the window must stop the worker thread and set the gateway state back to 0.
    QVERIFY(!SmsWorkerRunning());
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 0);
    delete w;
  }

  // sendType goes through SmsSendMomentOf; with printing after save turned off below, only 1
  // queues a message when the receipt is saved, so only that row expects one sm_sms row.
  void receiptEntryQueuesAfterSave_data() {
    QTest::addColumn<int>("sendType");
    QTest::addColumn<int>("rows");
    QTest::newRow("never") << 0 << 0;
    QTest::newRow("after save") << 1 << 1;
    QTest::newRow("after print only") << 2 << 0;
  }
  void receiptEntryQueuesAfterSave() {
    QFETCH(int, sendType);
    QFETCH(int, rows);
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    // Settings are loaded first and UseSmsAccount is applied again afterwards, so the account
    // values it sets are the ones the entry window sees.
    LoadSystemSettings();
    LoadSmsSettings();
    UseSmsAccount();
    CurrentSmsSettings().sendMoment = SmsSendMomentOf(sendType);
    // With no printing after saving, the "after print only" moment never fires here.
    CurrentSession().printAfterSave = false;
    ReceiptEntryWindow w;
    DetailEntryFrame *f = w.DetailFrame();
    // The customer, contact and mobile typed here are what the queued row must carry as mobile and
    // linkman.
    ControlNamed<DropBox>(f, "BoxCompany")->setText("赵六");
    ControlNamed<QLineEdit>(f, "Edit7")->setText("赵六");
    ControlNamed<QLineEdit>(f, "Edit8")->setText("13900001111");
    f->SetCell(0, "房号", "9001");
    f->SetCell(0, "数量", "2");
    f->SetCell(0, "单价", "50");
    f->RecalcLine(0, "数量");
    QVERIFY(f->SaveReceipt());
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), rows);
    // referbilltype is 1 for a message queued from receipt entry; other tests in this file expect
    // 5 for a free-standing message and 3 for one sent with a receipt attached.
    if (rows)
      QCOMPARE(QueryValue("select mobile||'/'||linkman||'/'||referbilltype from sm_sms").toString(),
               QString("13900001111/赵六/1"));
  }

  void settingsDialogSaves() {
    TestAppDir dir;
    MessageRecorder rec;
    SmsSettingsDialog dlg;
    dlg.show();
    // The first template is filled in on show; only its first three characters are compared.
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "Memo1")->toPlainText().left(3), QString("尊敬的"));
    // Index 2 of BoxSendType is stored as sendtype 2 and loaded as SmsSendMoment::AfterPrint, as
    // the checks below show.
    ControlNamed<QComboBox>(&dlg, "BoxSendType")->setCurrentIndex(2);
    ControlNamed<QComboBox>(&dlg, "BoxDefaulttemplet")->setCurrentIndex(1);
    // Edit3 is cleared first because keyClicks appends to whatever the field already shows.
    ControlNamed<QLineEdit>(&dlg, "Edit3")->clear();
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "Edit3"), "hotel");
    // The single quote in the password must be stored and read back unchanged.
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "MaskEdit2"), "p'w");
    ControlNamed<QPlainTextEdit>(&dlg, "Memo2")->setPlainText("格式二<客户名称>");
    ControlNamed<QLineEdit>(&dlg, "Edit1")->setText("岚禾");  // keyClicks types ASCII only
    ControlNamed<QLineEdit>(&dlg, "Edit2")->setText("【岚禾】");
    // The second radio button pairs with GatewayAddress2: saving stores webType 1 in the settings
    // and in SM_WebType, and the address under cfgkey smsurl2.
    ControlNamed<QRadioButton>(&dlg, "RadioGroup1_1")->setChecked(true);
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "GatewayAddress2"), "sms.example.com:8080/");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QVERIFY(dlg.Saved);
    QCOMPARE(QueryValue("select cfgvalues from xt_accountset where cfgkey='smsurl2'").toString(),
             QString("http://sms.example.com:8080"));
    QCOMPARE(SmsGatewayBase(1), QString("http://sms.example.com:8080"));
    // A successful save shows no message box.
    QVERIFY(rec.messages.isEmpty());
    QSqlQuery q = ExecSql(
        "select sendtype,defaulttemplet,webname,webpwd,templet2,companyname,signature "
        "from sm_smsconfig where smsconfigid=1");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toString(), QString("hotel"));
    QCOMPARE(q.value(3).toString(), QString("p'w"));
    QCOMPARE(q.value(4).toString(), QString("格式二<客户名称>"));
    QCOMPARE(q.value(5).toString(), QString("岚禾"));
    QCOMPARE(q.value(6).toString(), QString("【岚禾】"));
    // Besides sm_smsconfig, saving updates the in-memory settings and the SM_WebType config value.
    QCOMPARE(CurrentSmsSettings().sendMoment, SmsSendMoment::AfterPrint);
    QCOMPARE(CurrentSmsSettings().user, QString("hotel"));
    QCOMPARE(CurrentSmsSettings().webType, 1);
    QCOMPARE(ReadConfigInt("SM_WebType", 0), 1);
  }

  void settingsSaveFailureKeepsValues() {
    TestAppDir dir;
    MessageRecorder rec;
    SmsSettingsDialog dlg;
    dlg.show();
    // The table is dropped after the dialog has loaded its values, so loading succeeds and only
    // the save fails.
    ExecSql("drop table sm_smsconfig");
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "Edit3"), "x");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("保存失败！"));
    QVERIFY(!dlg.Saved);
    // After a failed save the in-memory user keeps "acct" rather than what the dialog holds.
    QCOMPARE(CurrentSmsSettings().user, QString("acct"));
  }

  void settingsDialogRefusesBadAddress() {
    TestAppDir dir;
    MessageRecorder rec;
    SmsSettingsDialog dlg;
    dlg.show();
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "Edit3"), "hotel");
    // An ftp scheme is refused; the message names gateway 1 and focus goes back to its field.
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "GatewayAddress1"), "ftp://sms.example.com");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QVERIFY(!dlg.Saved);
    QVERIFY(rec.last().startsWith("网关1地址不正确："));
    QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(ControlNamed<QLineEdit>(&dlg, "GatewayAddress1")));
    // Nothing reaches sm_smsconfig: webname stays empty.
    QCOMPARE(QueryValue("select webname from sm_smsconfig").toString(), QString());
  }

  // "测试连接" asks the gateway typed in the dialog and shows what it said;
  // the dialog stays usable while it waits.
  void testConnectionShowsRealResult_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    // The fake gateway answers, replies with HTTP 500, or stays silent until the dialog's
    // time-out; each outcome has its own label text.
    QTest::newRow("answer") << int(FakeGateway::Mode::Answer) << "连接成功！剩余条数：42";
    QTest::newRow("http 500") << int(FakeGateway::Mode::HttpError) << "连接失败：未知（HTTP 500）";
    QTest::newRow("time-out") << int(FakeGateway::Mode::Silent) << "连接失败：未知（连接超时）";
  }
  void testConnectionShowsRealResult() {
    QFETCH(int, mode);
    QFETCH(QString, result);
    TestAppDir dir;
    MessageRecorder rec;
    FakeGateway gw;
    gw.mode = FakeGateway::Mode(mode);
    // The balance reply is XML whose Code 42 is shown as 剩余条数：42.
    gw.answer("/WebAPI/SmsAPI.asmx/GetBalance", "<APIResult><Code>42</Code><Result></Result></APIResult>");
    // A 500 ms time-out lets the silent case end well inside the 5000 ms wait below.
    CurrentSmsSettings().gatewayTimeoutMs = 500;
    SmsSettingsDialog dlg;
    dlg.show();
    // The first radio button selects GatewayAddress1, which is pointed at the fake gateway.
    ControlNamed<QRadioButton>(&dlg, "RadioGroup1_0")->setChecked(true);
    // User name and password hold &, = and %, so the request body proves form encoding: a&b
    // becomes a%26b and p=1% becomes p%3D1%25.
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "Edit3"), "a&b");
    QTest::keyClicks(ControlNamed<QLineEdit>(&dlg, "MaskEdit2"), "p=1%");
    ControlNamed<QLineEdit>(&dlg, "GatewayAddress1")->setText(gw.base());
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "TestConnection"), Qt::LeftButton);
    // The label already reads 正在连接…… right after the click, so the click returns before any reply
    // arrives.
    QCOMPARE(ControlNamed<QLabel>(&dlg, "TestResult")->text(), QString("正在连接……"));
    QTRY_COMPARE_WITH_TIMEOUT(ControlNamed<QLabel>(&dlg, "TestResult")->text(), result, 5000);
    QCOMPARE(gw.requests.value(0).body, QByteArray("user=a%26b&pwd=p%3D1%25"));
    // The result goes to the label only: no message box is shown and the button is usable again.
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(ControlNamed<QPushButton>(&dlg, "TestConnection")->isEnabled());
  }

  // Saving the settings with a gateway that never answers: the main window
  // gets control back at once and its event loop runs while the balance
  // query waits; the status bar then shows the time-out.
  void savingSettingsNeverFreezesTheWindow() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    SetBusyHintHandler([](bool, const QString &) {});
    FakeGateway gw;
    gw.mode = FakeGateway::Mode::Silent;
    // The 1500 ms time-out bounds both the elapsed-time check after RunCommand and the time until
    // the status bar reports the time-out.
    CurrentSmsSettings().gatewayTimeoutMs = 1500;
    ExecSql("update xt_accountset set cfgvalues='1' where cfgkey='smstate'");
    auto *w = new MainWindow;
    w->show();
    const QString base = gw.base();
    // A zero-delay timer runs once the settings dialog's modal loop is running inside RunCommand;
    // it fills in account, password and gateway 2 with the fake address, then clicks save.
    QTimer::singleShot(0, [base] {
      auto *dlg = qobject_cast<SmsSettingsDialog *>(QApplication::activeModalWidget());
      QVERIFY(dlg);
      ControlNamed<QLineEdit>(dlg, "Edit3")->setText("hotel");
      ControlNamed<QLineEdit>(dlg, "MaskEdit2")->setText("pw");
      ControlNamed<QRadioButton>(dlg, "RadioGroup1_1")->setChecked(true);
      ControlNamed<QLineEdit>(dlg, "GatewayAddress2")->setText(base);
      QTest::mouseClick(ControlNamed<QPushButton>(dlg, "BitBtn4"), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    w->RunCommand("短信参数设置");
    // RunCommand returned in less than the 1500 ms time-out, so saving did not wait for the
    // gateway's reply.
    QVERIFY(clock.elapsed() < CurrentSmsSettings().gatewayTimeoutMs);  // did not wait for the gateway
    int ticks = 0;
    // The ticker fires every 10 ms only while the event loop turns; at least 10 ticks over the 300
    // ms wait after the request arrived show the loop was not blocked.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QTRY_COMPARE_WITH_TIMEOUT(gw.requests.size(), 1, 5000);
    QTest::qWait(300);
    QVERIFY(ticks >= 10);
    // Right after that wait the time-out has not been reported yet; it must arrive later, within
    // 10 seconds.
    QVERIFY(w->StatusText(2) != QString("网关状态：未知（连接超时）"));
    QTRY_COMPARE_WITH_TIMEOUT(w->StatusText(2), QString("网关状态：未知（连接超时）"), 10000);
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 3);
    delete w;
  }

  void queryBalanceReportsFailure() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    CurrentSmsSettings().on = true;
    // Port 1 on the local host refuses the connection, which the message reports as 连接被拒绝.
    UseGateway(1, "http://127.0.0.1:1");
    // The action is looked up by caption and called with no parent widget.
    FindAction("查询余额")(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(rec.last(), QString("查询失败！网关状态：未知（连接被拒绝）"), 5000);
    UseGateway(1, QString());
    // With an empty address the hint is compared at once, without waiting, so it appears before
    // any request.
    FindAction("查询余额")(nullptr);
    QCOMPARE(rec.last(), QString("请在菜单工具->短信参数设置中设置网关地址！"));
  }

  // Batch sending shows where the queued messages are and gives up the
  // ones not sent yet on request.
  void batchShowsProgressAndCancels() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    // Receipts 1 to 3 get mobile numbers 13900000001 to 13900000003; receipt 4 gets a landline
    // number.
    for (int i = 1; i <= 3; ++i) AddSampleReceipt(i, QStringLiteral("1390000000%1").arg(i));
    AddSampleReceipt(4, "0591-8888888");
    SmsBatchDialog dlg;
    dlg.SaleIds = {1, 2, 3, 4};
    dlg.show();
    // Only the three receipts with mobile numbers are listed; the landline one is left out.
    QCOMPARE(ControlNamed<QTreeWidget>(&dlg, "ListView1")->topLevelItemCount(), 3);
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "SpBtSend"), Qt::LeftButton);
    // Sending queues three messages; the progress label starts at 0 sent, 0 failed, 3 left.
    QCOMPARE(rec.last(), QString("加入发送队列成功！"));
    QCOMPARE(ControlNamed<QLabel>(&dlg, "SendProgressText")->text(), QString("已发送：0  失败：0  剩余：3"));
    QVERIFY(ControlNamed<QPushButton>(&dlg, "CancelSending")->isEnabled());
    // The rows are updated directly, without a worker: receipt 1's message is marked sent and
    // receipt 2's failed after 4 attempts.
    ExecSql("update sm_sms set billstate=1,sendtimes=1 where referbillid=1");
    ExecSql("update sm_sms set billstate=2,sendtimes=4 where referbillid=2");
    // The dialog refreshes on its own, so its label is polled until it reads 1 sent, 1 failed, 1
    // left.
    QTRY_COMPARE_WITH_TIMEOUT(ControlNamed<QLabel>(&dlg, "SendProgressText")->text(),
                              QString("已发送：1  失败：1  剩余：1"), 3000);
    // The bar counts finished messages, sent plus failed, so 2 of 3.
    QCOMPARE(ControlNamed<QProgressBar>(&dlg, "SendProgress")->value(), 2);
    QCOMPARE(ControlNamed<QProgressBar>(&dlg, "SendProgress")->maximum(), 3);
    // Cancelling turns the one message still waiting into a failure: failed rises to 2, nothing is
    // left, and the cancel button is disabled.
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "CancelSending"), Qt::LeftButton);
    QCOMPARE(ControlNamed<QLabel>(&dlg, "SendProgressText")->text(), QString("已发送：1  失败：2  剩余：0"));
    QVERIFY(!ControlNamed<QPushButton>(&dlg, "CancelSending")->isEnabled());
    // The cancelled row is stored with billstate 2 and sendtimes 4 like the failed row written
    // above, plus senderror 已取消.
    QCOMPARE(QueryValue("select billstate||'/'||sendtimes||'/'||senderror from sm_sms where referbillid=3").toString(),
             QString("2/4/已取消"));
  }

  void recordSearchMatchesWildcardsLiterally() {
    TestAppDir dir;
    dir.loginAsAdmin();
    const QString now = NowText();
    // Rows 1 and 2 both contain 100, and rows 3 and 4 differ only in the middle character, so %
    // and _ in the search text must match themselves.
    addSms(1, "管理员", now, 0, 0, "13800000001", "满100%送券");
    addSms(2, "管理员", now, 0, 0, "13800000002", "满100元");
    addSms(3, "管理员", now, 0, 0, "13800000003", "a_b");
    addSms(4, "管理员", now, 0, 0, "13800000004", "axb");
    SmsQueryWindow form;
    form.show();
    ControlNamed<QLineEdit>(&form, "Edit1")->setText("100%");
    QTest::keyClick(ControlNamed<QLineEdit>(&form, "Edit1"), Qt::Key_Return);
    // "100%" finds only row 1, not 满100元.
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    ControlNamed<QLineEdit>(&form, "Edit1")->setText("a_b");
    QTest::keyClick(ControlNamed<QLineEdit>(&form, "Edit1"), Qt::Key_Return);
    // "a_b" finds only row 3, not axb; column 5 of the list holds the mobile number.
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0)->text(5), QString("13800000003"));
  }

  void singleSmsQueuesValidLines() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    SmsSendDialog dlg;
    dlg.show();
    // Checks run in order: an empty mobile list is reported before an empty content.
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("手机号码不能为空，请重新输入！"));
    // Three lines: a mobile with a contact after the comma, a blank line and a landline number;
    // only one row is queued below.
    ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->setPlainText("13800138000,林先生\n\n0591-888");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("发送内容不能为空，请重新输入！"));
    ControlNamed<QPlainTextEdit>(&dlg, "RichEdit2")->setPlainText("明天\r\n见");
    // The count label shows 4 for this text; the queued content below has the line break removed
    // and the signature 【岚禾】 appended.
    QCOMPARE(ControlNamed<QLabel>(&dlg, "LB_CharCnt")->text(), QString("4"));
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("加入发送队列成功！"));
    // A successful queue empties the mobile list.
    QVERIFY(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->toPlainText().isEmpty());
    QSqlQuery q = ExecSql("select linkman,content,referbilltype,referbillid,smsid from sm_sms");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("林先生"));
    QCOMPARE(q.value(1).toString(), QString("明天见【岚禾】"));
    QCOMPARE(q.value(2).toInt(), 5);
    // A free-standing message refers to itself: referbillid equals its own smsid.
    QCOMPARE(q.value(3).toLongLong(), q.value(4).toLongLong());
    QVERIFY(!q.next());
    // A list with no valid mobile number queues nothing and asks for a correct number.
    ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->setPlainText("12345");
    ControlNamed<QPlainTextEdit>(&dlg, "RichEdit2")->setPlainText("x");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("请输入正确的接收手机号码！"));
    // Without the gateway's address nothing is queued, and the text stays.
    UseGateway(CurrentSmsSettings().webType, QString());
    ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->setPlainText("+86 139-0000-1111");
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(rec.last(), kNoGatewayAddressHint);
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->toPlainText(), QString("+86 139-0000-1111"));
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), 1);
  }

  void singleSmsForReceipt() {
    TestAppDir dir;
    MessageRecorder rec;
    AddSampleReceipt(7, "13800138000");
    SmsSendDialog dlg;
    // ReceiptAttached, SaleId and BillCode are set before show(), since showing fills both fields
    // from receipt 7.
    dlg.ReceiptAttached = true;
    dlg.SaleId = 7;
    dlg.BillCode = "SJ7";
    dlg.show();
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit1")->toPlainText(), QString("13800138000,林先生"));
    QCOMPARE(ControlNamed<QPlainTextEdit>(&dlg, "RichEdit2")->toPlainText(), QString("东方公司您好，实收320.5元"));
    QTest::mouseClick(ControlNamed<QPushButton>(&dlg, "BitBtn4"), Qt::LeftButton);
    // A message sent with a receipt stores referbilltype 3, the receipt id 7 and its bill code
    // SJ7.
    QCOMPARE(QueryValue("select referbilltype||'/'||referbillid||'/'||billcode from sm_sms").toString(),
             QString("3/7/SJ7"));
  }

  void recordListFiltersAndDeletes() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    const QString now = NowText();
    // Four rows: two current ones by 管理员, one of theirs created in 2001, and a current one by
    // another operator.
    addSms(1, "管理员", now, 0, 0, "13800000001", "早安");
    addSms(2, "管理员", now, 2, 4, "13800000002", "晚安");
    addSms(3, "管理员", "2001-01-01 10:00:00", 1, 1, "13800000003", "旧的");
    addSms(4, "别人", now, 1, 1, "13800000004", "早安");
    SmsQueryWindow form;
    form.show();
    // The initial list holds two rows, failed first then queued, so rows 3 and 4 (both billstate
    // 1) are not in it.
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 2);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(0)->text(0), QString("发送失败"));
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(1)->text(0), QString("发送队列中"));
    // Memo1 stays empty after the list is filled.
    QCOMPARE(ControlNamed<QPlainTextEdit>(&form, "Memo1")->toPlainText(), QString());
    // With ComboBox2 at index 2 and 早 in the search field, Return narrows the list to one row.
    ControlNamed<QComboBox>(&form, "ComboBox2")->setCurrentIndex(2);
    ControlNamed<QLineEdit>(&form, "Edit1")->setText("早");
    QTest::keyClick(ControlNamed<QLineEdit>(&form, "Edit1"), Qt::Key_Return);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    ControlNamed<QLineEdit>(&form, "Edit1")->clear();
    // With the search text cleared, SpeedButton3 lists three rows.
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 3);
    // SetAllChecks(1) ticks every listed row; unticking the second leaves 2.
    form.SetAllChecks(1);
    ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(form.CheckedCount(), 2);
    // The next question is answered No, so the first delete removes nothing.
    rec.answerNext(MsgAnswer::No);
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), 4);
    // The second delete asks 是否确定删除？ again and removes the two ticked rows, leaving smsid 2
    // (unticked) and 4 in the table and one row in the list.
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QCOMPARE(rec.last(), QString("是否确定删除？"));
    QCOMPARE(ControlNamed<QTreeWidget>(&form, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(RowsText("select smsid from sm_sms order by smsid", {}, ","), QString("2,4"));
  }

  void recordListPanelsMenuAndKeys() {
    TestAppDir dir;
    dir.loginAsAdmin();
    const QString now = NowText();
    addSms(1, "管理员", now, 0, 0, "13800000001", "早安");
    addSms(2, "管理员", now, 2, 4, "13800000002", "晚安");
    SmsQueryWindow form;
    form.show();
    QApplication::setActiveWindow(&form);
    auto *list = ControlNamed<QTreeWidget>(&form, "ListView1");
    // The three status panels read total rows, current row and ticked rows.
    auto panels = [&form] {
      return QStringList{ControlNamed<QLabel>(&form, "StatusBar1_0")->text(),
                         ControlNamed<QLabel>(&form, "StatusBar1_1")->text(),
                         ControlNamed<QLabel>(&form, "StatusBar1_2")->text()};
    };
    QCOMPARE(panels(), (QStringList{"总记录：2", "当前行：1", "已勾选：0"}));

    const QList<QAction *> commands = ControlNamed<QMenu>(&form, "PopupMenu1")->actions();
    QStringList captions;
    for (const QAction *a : commands) captions << a->text();
    // The menu order is fixed because the test triggers entries by index: 1 is 全选 and 3 is 反选.
    QCOMPARE(captions, (QStringList{"刷新", "全选", "全清", "反选", "导出Excel"}));
    commands[1]->trigger();
    QCOMPARE(panels().at(2), QString("已勾选：2"));
    // Inverting right after selecting all leaves nothing ticked, and the panel follows.
    commands[3]->trigger();
    QCOMPARE(form.CheckedCount(), 0);
    QCOMPARE(panels().at(2), QString("已勾选：0"));

    // F5 in the list reads the messages again; Space ticks the current one.
    addSms(3, "管理员", now, 0, 0, "13800000003", "午安");
    // Row 3 was added behind the open form, so only a reload can show it; the keys below go to the
    // list, which gets focus in the window made active above.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(panels().at(0), QString("总记录：3"));
    // Space ticks the current row, raising the ticked count to 1.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(form.CheckedCount(), 1);
    QCOMPARE(panels().at(2), QString("已勾选：1"));
    // Escape in the list closes the form.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
  }

  void deleteRefusedForOperators() {
    TestAppDir dir;
    // The session is set to an operator of type 操作员 without logging in as admin.
    CurrentSession().operatorName = "张三";
    CurrentSession().operatorType = "操作员";
    MessageRecorder rec;
    addSms(1, "张三", NowText(), 0, 0, "13800000001", "早安");
    SmsQueryWindow form;
    form.show();
    form.SetAllChecks(1);
    // Deleting is refused even for a message this operator created, with a message starting
    // 操作被阻止！, and the row stays.
    QTest::mouseClick(ControlNamed<QPushButton>(&form, "SpBtDelete"), Qt::LeftButton);
    QVERIFY(rec.last().startsWith("操作被阻止！"));
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), 1);
  }
};

HOTEL_TEST_MAIN(TestSmsScreens)
#include "tst_smsscreens.moc"
