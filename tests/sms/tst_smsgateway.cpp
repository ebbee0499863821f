// The gateway calls against a fake gateway on 127.0.0.1, and the worker that
// sends queued rows.
#include <QSettings>
#include <QSqlQuery>

#include "core/session.h"
#include "data/settingsstore.h"
#include "sms/fakegateway.h"
#include "sms/smsfixture.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smsqueue.h"
#include "sms/smsrecords.h"
#include "sms/smssettings.h"
#include "sms/smsworker.h"
#include "support/testenv.h"

namespace {
// The first two paths belong to gateway webType 0, the last two to webType 1. FakeGateway::answer
// matches requests by prefix, so query strings after these paths still match.
const QByteArray kBalance1 = "/WebAPI/SmsAPI.asmx/GetBalance";
const QByteArray kSend1 = "/WebAPI/SmsAPI.asmx/SendSmsExt";
const QByteArray kBalance2 = "/send/getfee.aspx";
const QByteArray kSend2 = "/send/gsend.aspx";

// Builds the first gateway's XML answer. For example, apiResult("125", "") is read as a balance of
// 125 in balanceAnswers.
QByteArray apiResult(const QByteArray &code, const QByteArray &result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><APIResult xmlns=\"http://tempuri.org/\"><Code>" + code +
         "</Code><Result>" + result + "</Result></APIResult>";
}

// Commits one queued row tied to receipt 7 ("SJ7") and returns its smsid. The default text holds a
// space and "&" so the encoding of the send body is exercised.
qint64 queueOne(const QString &content = QStringLiteral("你好 & 再见")) {
  Transaction t;
  const qint64 id = InsertSmsRow(content, "13800138000", "林先生", "SJ7", SmsOrigin::ReceiptSaved, 7);
  t.Commit();
  return id;
}
}  // namespace

class TestSmsGateway : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test function. The 500 ms gateway time-out keeps the Silent rows quick, and
  // clearing panels 2 and 3 means each test sees only the texts its own call wrote.
  void init() {
    UseSmsAccount();
    CurrentSmsSettings().windowOpen = true;
    CurrentSmsSettings().gatewayTimeoutMs = 500;
    SetSmsPanel(2, QString());
    SetSmsPanel(3, QString());
  }

  void balanceAnswers_data() {
    QTest::addColumn<int>("webType");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("panel3");
    QTest::addColumn<int>("state");
    QTest::newRow("1: count 125") << 0 << apiResult("125", "") << "网关状态：正常"
                                  << "剩余条数：125" << 1;
    QTest::newRow("1: negative code") << 0 << apiResult("-2", "密码错误") << "网关状态：密码错误（代码 -2）"
                                      << "剩余条数：未知" << 3;
    QTest::newRow("1: html page") << 0 << QByteArray("<html><body>503</body></html>")
                                  << "网关状态：未知（应答无法识别）"
                                  << "剩余条数：未知" << 3;
    QTest::newRow("1: broken xml") << 0 << QByteArray("<APIResult><Code>1</Cod></APIResult>")
                                   << "网关状态：异常（应答格式错误）"
                                   << "剩余条数：未知" << 3;
    QTest::newRow("1: code not a number") << 0 << apiResult("abc", "") << "网关状态：异常（应答格式错误）"
                                          << "剩余条数：未知" << 3;
    QTest::newRow("2: count") << 1 << QByteArray("id=300&x=1") << "网关状态：正常"
                              << "剩余条数：300" << 1;
    QTest::newRow("2: negative") << 1 << QByteArray("id=-1&a=b&errid=6010") << "网关状态：用户密码不正确（代码 6010）"
                                 << "剩余条数：未知" << 3;
    QTest::newRow("2: garbage") << 1 << QByteArray("hello world") << "网关状态：未知（应答无法识别）"
                                << "剩余条数：未知" << 3;
  }
  // State starts at 2 so any change is visible: 1 after a good answer, 3 after any failure. The
  // panels are compared right after CallSmsGateway returns; since the fake gateway lives on this
  // thread, the call has to keep events running while it waits.
  void balanceAnswers() {
    QFETCH(int, webType);
    QFETCH(QByteArray, answer);
    QFETCH(QString, panel2);
    QFETCH(QString, panel3);
    QFETCH(int, state);
    FakeGateway gw;
    UseGateway(webType, gw.base());
    gw.answer(webType == 0 ? kBalance1 : kBalance2, answer);
    CurrentSmsSettings().gatewayState = 2;
    CallSmsGateway(false, QString(), QString(), -1);
    QCOMPARE(SmsStatusHub::instance().panel(2), panel2);
    QCOMPARE(SmsStatusHub::instance().panel(3), panel3);
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), state);
    QCOMPARE(gw.requests.size(), 1);
    // The two gateways name the account field differently, user= versus name=, and both bodies are
    // sent as form data.
    QCOMPARE(gw.requests[0].body, webType == 0 ? QByteArray("user=acct&pwd=pw") : QByteArray("name=acct&pwd=pw"));
    QVERIFY(gw.requests[0].contentType.startsWith("application/x-www-form-urlencoded"));
  }

  // Every way a gateway fails shows its cause in the status bar and, for a
  // send, in the message's record; the message stays queued.
  void failuresShowTheirCause_data() {
    QTest::addColumn<int>("webType");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("cause");
    // Four rows per gateway share the same causes. A mode of -1 stands for "refused", which has no
    // FakeGateway mode.
    for (int w = 0; w < 2; ++w) {
      const QByteArray tag = w == 0 ? "1: " : "2: ";
      QTest::newRow(tag + "time-out") << w << int(FakeGateway::Mode::Silent) << QByteArray() << "未知（连接超时）";
      QTest::newRow(tag + "http 500") << w << int(FakeGateway::Mode::HttpError) << QByteArray() << "未知（HTTP 500）";
      QTest::newRow(tag + "refused") << w << -1 << QByteArray() << "未知（连接被拒绝）";
      QTest::newRow(tag + "garbage") << w << int(FakeGateway::Mode::Answer) << QByteArray("<<garbage>>")
                                     << "未知（应答无法识别）";
    }
    QTest::newRow("1: own code") << 0 << int(FakeGateway::Mode::Answer) << apiResult("-4", "余额不足")
                                 << "余额不足（代码 -4）";
    QTest::newRow("2: own code") << 1 << int(FakeGateway::Mode::Answer) << QByteArray("num=0&a&b&c&errid=6013")
                                 << "该企业用户余额不足（代码 6013）";
  }
  void failuresShowTheirCause() {
    QFETCH(int, webType);
    QFETCH(int, mode);
    QFETCH(QByteArray, answer);
    QFETCH(QString, cause);
    TestAppDir dir;
    const qint64 id = queueOne("hi");
    FakeGateway gw;
    // qMax turns -1 into Answer; for the refused rows the fake server goes unused because the
    // address points at port 1.
    gw.mode = FakeGateway::Mode(qMax(mode, 0));
    gw.answer(webType == 0 ? kSend1 : kSend2, answer);
    UseGateway(webType, mode < 0 ? QStringLiteral("http://127.0.0.1:1") : gw.base());
    CurrentSmsSettings().gatewayState = 1;
    const GatewayOutcome o = CallSmsGateway(true, "13800138000", "hi", id);
    QVERIFY(!o.success);
    QCOMPARE(SmsStatusHub::instance().panel(2), "网关状态：" + cause);
    QCOMPARE(SmsStatusHub::instance().panel(3), QString("剩余条数：未知"));
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 3);
    // A failed send stores billstate 2, sendtimes 1 and the cause; for example, a time-out gives
    // "2/1/未知（连接超时）". State 2 with one try still reads as queued.
    QCOMPARE(QueryValue("select billstate||'/'||sendtimes||'/'||senderror from sm_sms where smsid=?", {id}).toString(),
             "2/1/" + cause);
    QCOMPARE(SmsStatusText(2, 1), QString("发送队列中"));
  }

  // With an empty base address, no request is made, and the cause goes both to the outcome and to
  // panel 2.
  void noAddressSendsNothing() {
    TestAppDir dir;
    const qint64 id = queueOne("hi");
    UseGateway(0, QString());
    const GatewayOutcome o = CallSmsGateway(true, "13800138000", "hi", id);
    QCOMPARE(o.errorText, QString("未设置网关地址"));
    QCOMPARE(SmsStatusHub::instance().panel(2), QString("网关状态：未设置网关地址"));
  }

  // The body percent-encodes the UTF-8 text: the space becomes %20 and "&" becomes %26. A success
  // sets billstate 1 and sendtimes 1 with a 19-character send date, adds one to the receipt's
  // smsqty and writes one log row.
  void sendMarksRowAndReceipt() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    const qint64 id = queueOne();
    FakeGateway gw;
    UseGateway(0, gw.base());
    gw.answer(kSend1, apiResult("1", "ok"));
    CallSmsGateway(true, "13800138000", "你好 & 再见", id);
    QCOMPARE(gw.requests[0].body,
             QByteArray("user=acct&pwd=pw&mobiles=13800138000&contents=%E4%BD%A0%E5%A5%BD%20%26%20%E5%86%8D%E8%A7%81"
                        "&chid=0&sendtime="));
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 1);
    QSqlQuery q = ExecSql("select billstate,sendtimes,senddate from sm_sms where smsid=?", {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toString().size(), 19);
    QCOMPARE(QueryValue("select smsqty from ss_sale where saleid=7").toInt(), 1);
    QCOMPARE(QueryValue("select opcontent||'/'||billcode||'/'||billid||'/'||logflag from xt_log").toString(),
             QString("【单据保存】后自动发送短信通知/SJ7/7/1"));
  }

  // num=1 counts as sent (billstate 1). num=0 stays queued (2); its errid picks a known text, "未知"
  // for 9999, and a missing errid makes the answer unrecognised.
  void secondGatewaySendAnswers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<int>("billstate");
    QTest::newRow("num=1") << QByteArray("num=1&success=13800138000&faile=&err=&errid=0") << "网关状态：正常" << 1;
    QTest::newRow("num=0 6008") << QByteArray("num=0&success=&faile=13800138000&err=x&errid=6008")
                                << "网关状态：无效的手机号码（代码 6008）" << 2;
    QTest::newRow("num=0 unknown code") << QByteArray("num=0&a&b&c&errid=9999") << "网关状态：未知（代码 9999）" << 2;
    QTest::newRow("num=0 cut short") << QByteArray("num=0") << "网关状态：未知（应答无法识别）" << 2;
  }
  void secondGatewaySendAnswers() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, panel2);
    QFETCH(int, billstate);
    TestAppDir dir;
    const qint64 id = queueOne("你好");
    FakeGateway gw;
    UseGateway(1, gw.base());
    // The second gateway answers in GBK, and its send body is GBK-encoded: 你好 becomes
    // %C4%E3%BA%C3.
    gw.answer(kSend2, answer, "gbk");
    CallSmsGateway(true, "13800138000", "你好", id);
    QCOMPARE(gw.requests[0].body, QByteArray("name=acct&pwd=pw&dst=13800138000&msg=%C4%E3%BA%C3"));
    QCOMPARE(SmsStatusHub::instance().panel(2), panel2);
    QCOMPARE(QueryValue("select billstate from sm_sms where smsid=?", {id}).toInt(), billstate);
  }

  // The first gateway sends from 08:00:00 to 20:00:00, both ends included. The second gateway
  // still sends at 23:00.
  void sendingWindowOfFirstGateway() {
    QVERIFY(InSendingWindowAt(0, QTime(8, 0, 0)));
    QVERIFY(InSendingWindowAt(0, QTime(20, 0, 0)));
    QVERIFY(!InSendingWindowAt(0, QTime(20, 0, 1)));
    QVERIFY(!InSendingWindowAt(0, QTime(7, 59, 59)));
    QVERIFY(InSendingWindowAt(1, QTime(23, 0, 0)));
  }

  // The old config.ini address moves into the data file; loading the
  // settings starts the balance query and returns without waiting for it.
  void settingsLoadQueriesTheBalance() {
    // Steps through settings loads in turn: SMS off, SMS on with a balance query, a reload, no
    // password, and no address. Each step's state and panels depend on the database changes made
    // before it.
    TestAppDir dir;
    FakeGateway gw;
    gw.answer(kBalance2, "id=42");
    WriteConfigInt("SM_WebType", 1);
    {
      QSettings ini(dir.file("config.ini"), QSettings::IniFormat);
      ini.setValue("Other/SM_Url2", gw.base() + "/");  // the installation's gateway address
    }
    // The "&" in the account name shows up encoded as ho%26tel in the balance body, and sendtype 2
    // is read as AfterPrint.
    ExecSql("update sm_smsconfig set webname='ho&tel',webpwd='pw',sendtype=2,signature='【签】'");
    LoadSystemSettings();  // SMS off: no query, idle
    LoadSmsSettings();
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 0);
    QCOMPARE(SmsStatusHub::instance().panel(1), QString("短信功能未开启"));
    QCOMPARE(CurrentSmsSettings().sendMoment, SmsSendMoment::AfterPrint);
    QCOMPARE(QueryValue("select cfgvalues from xt_accountset where cfgkey='smsurl2'").toString(), gw.base());
    QCOMPARE(QueryValue("select count(*) from xt_accountset where cfgkey='smsurl1'").toInt(), 0);  // not set
    // Setting smstate to '-1' is what turns SMS on here, as the panel check after the reload
    // shows.
    ExecSql("update xt_accountset set cfgvalues='-1' where cfgkey='smstate'");
    LoadSystemSettings();
    LoadSmsSettings();
    QCOMPARE(SmsStatusHub::instance().panel(1), QString("短信功能已开启"));
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 1);
    // A retrying compare is needed because loading returns before the gateway has answered.
    QTRY_COMPARE_WITH_TIMEOUT(SmsStatusHub::instance().panel(3), QString("剩余条数：42"), 5000);
    QCOMPARE(gw.requests.size(), 1);
    QCOMPARE(gw.requests[0].body, QByteArray("name=ho%26tel&pwd=pw"));
    // Loading again keeps the one key and its address.
    LoadSystemSettings();
    LoadSmsSettings();
    QTRY_COMPARE_WITH_TIMEOUT(gw.requests.size(), 2, 5000);
    QCOMPARE(QueryValue("select count(*) from xt_accountset where cfgkey like 'smsurl_'").toInt(), 1);
    ExecSql("update sm_smsconfig set webpwd=''");
    LoadSystemSettings();  // no password: idle, nothing asked
    LoadSmsSettings();
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 0);
    QCOMPARE(SmsStatusHub::instance().panel(2), QString("网关状态：未知"));
    ExecSql("update sm_smsconfig set webpwd='pw'");
    // With the address cleared, nothing may be queued or sent. The 100 ms wait gives any stray
    // request time to arrive before the count is checked.
    ExecSql("update xt_accountset set cfgvalues='' where cfgkey='smsurl2'");
    LoadSystemSettings();  // no address: idle, nothing asked, nothing queued
    LoadSmsSettings();
    QCOMPARE(CurrentSmsSettings().gatewayState.load(), 0);
    QCOMPARE(SmsStatusHub::instance().panel(2), QString("网关状态：未设置网关地址"));
    QVERIFY(!SmsReadyToQueue());
    AddSampleReceipt(7, "13800138000");
    QueueReceiptSms(7, "SJ7");
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), 0);
    QTest::qWait(100);
    QCOMPARE(gw.requests.size(), 2);
  }

  void addressesAreChecked_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");  // "!" refused
    QTest::newRow("empty") << "  "
                           << "";
    QTest::newRow("host only") << "sms.example.com"
                               << "http://sms.example.com";
    QTest::newRow("http with port") << "http://127.0.0.1:8080/"
                                    << "http://127.0.0.1:8080";
    QTest::newRow("https") << "HTTPS://Sms.Example.com"
                           << "https://sms.example.com";
    QTest::newRow("ftp") << "ftp://sms.example.com"
                         << "!";
    QTest::newRow("path") << "http://sms.example.com/api"
                          << "!";
    QTest::newRow("query") << "http://sms.example.com?a=1"
                           << "!";
    QTest::newRow("spaces") << "http://sms example.com"
                            << "!";
  }
  void addressesAreChecked() {
    QFETCH(QString, text);
    QFETCH(QString, address);
    QString out, error;
    const bool ok = NormaliseGatewayAddress(text, &out, &error);
    QCOMPARE(ok, address != "!");
    if (ok)
      QCOMPARE(out, address);
    else
      QVERIFY(!error.isEmpty());
  }

  // The poll intervals are static, so short values make the worker act within the test's time
  // limit. The worker opens the database by file path on its own thread, and the retrying compare
  // keeps this thread's events running so the fake gateway can answer.
  void workerSendsQueuedRow() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    const qint64 id = queueOne();
    FakeGateway gw;
    UseGateway(1, gw.base());
    gw.answer(kSend2, "num=1&success=13800138000");
    SmsWorkerThread::PollIntervalMs = 30;
    SmsWorkerThread::BalanceIntervalMs = 30;
    CurrentSmsSettings().gatewayState = 1;
    {
      SmsWorkerThread worker(TheDatabase().FilePath());
      worker.start();
      QTRY_COMPARE_WITH_TIMEOUT(QueryValue("select billstate from sm_sms where smsid=?", {id}).toInt(), 1, 10000);
    }  // the worker stops and is waited for
    QCOMPARE(QueryValue("select smsqty from ss_sale where saleid=7").toInt(), 1);
    QCOMPARE(gw.count(kSend2), 1);
  }

  // After four failed sends the row stays at billstate 2 and smsqty stays 0. The extra 200 ms
  // before stopping shows that no fifth send follows, since the send count is still exactly 4.
  void workerGivesUpAfterFourFailures() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    const qint64 id = queueOne();
    FakeGateway gw;
    UseGateway(1, gw.base());
    gw.answer(kSend2, "num=0&a&b&c&errid=6013");
    gw.answer(kBalance2, "id=10");
    SmsWorkerThread::PollIntervalMs = 20;
    SmsWorkerThread::BalanceIntervalMs = 20;
    CurrentSmsSettings().gatewayState = 1;
    SmsWorkerThread worker(TheDatabase().FilePath());
    worker.start();
    QTRY_COMPARE_WITH_TIMEOUT(QueryValue("select sendtimes from sm_sms where smsid=?", {id}).toInt(), 4, 20000);
    // One balance query follows each failure; later polls find nothing to send.
    QTRY_VERIFY_WITH_TIMEOUT(gw.count(kBalance2) >= 4, 20000);
    QTest::qWait(200);
    worker.Stop();
    worker.wait();
    QCOMPARE(gw.count(kSend2), 4);
    QCOMPARE(QueryValue("select billstate from sm_sms where smsid=?", {id}).toInt(), 2);
    QCOMPARE(QueryValue("select smsqty from ss_sale where saleid=7").toInt(), 0);
  }

  // Row 100 has empty content, so it is given up at 2/4 without reaching the gateway. The single
  // send recorded belongs to the "hi" row, which is marked sent.
  void workerGivesUpRowsThatCannotBeSent() {
    TestAppDir dir;
    const qint64 id = queueOne("hi");
    ExecSql("insert into sm_sms(smsid,content,mobile,billstate,sendtimes)values(100,'','13800138000',0,0)");
    FakeGateway gw;
    UseGateway(1, gw.base());
    gw.answer(kSend2, "num=1");
    SmsWorkerThread::PollIntervalMs = 20;
    CurrentSmsSettings().gatewayState = 1;
    SmsWorkerThread worker(TheDatabase().FilePath());
    worker.start();
    QTRY_COMPARE_WITH_TIMEOUT(QueryValue("select billstate||'/'||sendtimes from sm_sms where smsid=100").toString(),
                              QString("2/4"), 10000);
    worker.Stop();
    worker.wait();
    QCOMPARE(QueryValue("select billstate from sm_sms where smsid=?", {id}).toInt(), 1);
    QCOMPARE(gw.count(kSend2), 1);
  }
};

HOTEL_TEST_MAIN(TestSmsGateway)
#include "tst_smsgateway.moc"
