// Message texts from a receipt, the mobile rule, percent-encoding and the
// queuing of receipt messages.
#include <QSqlQuery>

#include "core/session.h"
#include "sms/smsfixture.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "support/testenv.h"

class TestSmsMessage : public QObject {
  Q_OBJECT
 private slots:
  // UseSmsAccount replaces the whole template list and the password, so changes such as templet[5]
  // or a cleared pwd do not carry over to the next test.
  void init() { UseSmsAccount(); }

  // Each placeholder is separated by "|" so every value can be checked in place. Amounts print
  // without trailing zeros: 20.5 and 300, not 20.50 and 300.00.
  void everyReceiptPlaceholderIsFilled() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    const QString text = FillSmsTemplate(
        7,
        "<客户名称>|<联系人>|<联系电话>|<地址>|<证件号码>|<主管>|<会计>|<收款人>|<收款方式>|<房费>|<其它费用>|"
        "<押金>|<优惠金额>|<应收金额>|<实收金额>|<大写金额>|<备注>|<开单日期>|<单据编号>|【公司简称】");
    QCOMPARE(text, QString("东方公司|林先生|13800138000|南街1号|350100|主管甲|会计乙|收款丙|现金|300|20.5|100|0|"
                           "320.5|320.5|叁佰贰拾元伍角|住两晚|2026-03-05|SJ7|【岚禾】"));
  }

  // While the receipt has no lines, the placeholder stays as written. With two lines, each uses
  // entry 5 and they are joined by "、". The time placeholders give date and hh:mm, the date
  // placeholders the date alone, and empty times give empty parts.
  void detailLinesUseTheLineFormat() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000");
    CurrentSmsSettings().templet[5] =
        "<房号>:<入住时间>/<入住日期>-<退房时间>/<退房日期> <数量><单位>x<单价>=<房费><备注>";
    QCOMPARE(FillSmsTemplate(7, "明细<入住明细>"), QString("明细<入住明细>"));  // no lines: stays
    AddSampleLine(7, 1, "101", "2026-03-05 14:00:00", "2026-03-07 12:00:00");
    AddSampleLine(7, 2, "102", "", "");
    QCOMPARE(FillSmsTemplate(7, "明细<入住明细>"),
             QString("明细101:2026-03-05 14:00/2026-03-05-2026-03-07 12:00/2026-03-07 2天x150=300、"
                     "102:/-/ 2天x150=300"));
  }

  // Accepted numbers have 11 digits starting 13 to 19, after dropping +86, 0086, 86, spaces and
  // dashes. A longer run keeps its first 11 digits, and text after a space is ignored.
  void extractMobile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mobile");
    QTest::newRow("11 digits 138") << "13812345678"
                                   << "13812345678";
    QTest::newRow("12 digits 138") << "138123456789"
                                   << "13812345678";
    QTest::newRow("128") << "12812345678"
                         << "";
    QTest::newRow("10 digits") << "1381234567"
                               << "";
    QTest::newRow("letter") << "1381234567a"
                            << "";
    QTest::newRow("landline") << "0591-8888888"
                              << "";
    QTest::newRow("with name") << "15912345678 张"
                               << "15912345678";
    for (const char *head : {"13", "14", "15", "16", "17", "18", "19"})
      QTest::newRow(head) << QString(head) + "912345678" << QString(head) + "912345678";
    for (const char *head : {"10", "11", "12", "20", "03"})
      QTest::newRow(head) << QString(head) + "912345678"
                          << "";
    QTest::newRow("+86") << "+8619912345678"
                         << "19912345678";
    QTest::newRow("0086") << "008616612345678"
                          << "16612345678";
    QTest::newRow("86") << "8614712345678"
                        << "14712345678";
    QTest::newRow("+86 spaced") << "+86 138 1234 5678"
                                << "13812345678";
    QTest::newRow("dashes") << "138-1234-5678"
                            << "13812345678";
    QTest::newRow("86 landline") << "86059188888888"
                                 << "";
    QTest::newRow("+86 short") << "+86138123456"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void extractMobile() {
    QFETCH(QString, text);
    QFETCH(QString, mobile);
    QCOMPARE(ExtractMobile(text), mobile);
  }

  // Account, password, mobile and content can't break the form: "&", "="
  // and "%" are encoded, in UTF-8 for the first gateway, GBK for the second.
  void parametersEncoded_data() {
    QTest::addColumn<int>("webType");
    QTest::addColumn<bool>("send");
    QTest::addColumn<QString>("body");
    QTest::newRow("1 balance") << 0 << false << "user=a%26b&pwd=p%3D1%25";
    QTest::newRow("1 send") << 0 << true
                            << "user=a%26b&pwd=p%3D1%25&mobiles=13812345678&contents=%E4%BD%A0%3Da%26b%3B"
                               "&chid=0&sendtime=";
    QTest::newRow("2 balance") << 1 << false << "name=a%26b&pwd=p%3D1%25";
    QTest::newRow("2 send") << 1 << true << "name=a%26b&pwd=p%3D1%25&dst=13812345678&msg=%C4%E3%3Da%26b%3B";
  }
  // Built from settings alone, without a database. 你 becomes %E4%BD%A0 in UTF-8 for the first
  // gateway and %C4%E3 in GBK for the second, while ";" becomes %3B in both.
  void parametersEncoded() {
    QFETCH(int, webType);
    QFETCH(bool, send);
    QFETCH(QString, body);
    SmsGatewaySettings s;
    s.webType = webType;
    s.user = "a&b";
    s.pwd = "p=1%";
    QCOMPARE(GatewayParameters(s, send, "13812345678", "你=a&b;"), body);
  }

  void percentEncoding() {
    QCOMPARE(PathEncodeUtf8("你好"), QString("%E4%BD%A0%E5%A5%BD"));
    QCOMPARE(PathEncodeAnsi("你好"), QString("%C4%E3%BA%C3"));
    // Unlike GatewayParameters, PathEncodeUtf8 leaves "&" and "=" as they are but encodes space,
    // "+", "*", "%" and "#".
    QCOMPARE(PathEncodeUtf8("a b+c&d=e*%#"), QString("a%20b%2Bc&d=e%2A%25%23"));
  }

  void queueByReceipt_data() {
    QTest::addColumn<int>("sendType");
    QTest::newRow("after save") << 1;
    QTest::newRow("after print") << 2;
  }
  // The admin login supplies opname. Template 0 filled from receipt 7 plus the signature gives the
  // stored text. The new row starts with billstate 0 and sendtimes 0, and its referbilltype equals
  // the send moment's type.
  void queueByReceipt() {
    QFETCH(int, sendType);
    TestAppDir dir;
    dir.loginAsAdmin();
    CurrentSmsSettings().sendMoment = SmsSendMomentOf(sendType);
    AddSampleReceipt(7, "13800138000");
    QueueReceiptSms(7, "SJ7");
    QSqlQuery q = ExecSql(
        "select content,mobile,linkman,billcode,referbilltype,referbillid,billstate,sendtimes,"
        "opname,smsid from sm_sms");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("东方公司您好，实收320.5元【岚禾】"));
    QCOMPARE(q.value(1).toString(), QString("13800138000"));
    QCOMPARE(q.value(2).toString(), QString("林先生"));
    QCOMPARE(q.value(3).toString(), QString("SJ7"));
    QCOMPARE(q.value(4).toInt(), sendType);
    QCOMPARE(q.value(5).toInt(), 7);
    QCOMPARE(q.value(6).toInt(), 0);
    QCOMPARE(q.value(7).toInt(), 0);
    QCOMPARE(q.value(8).toString(), QString("管理员"));
    QVERIFY(!q.next());
  }

  // Three calls each hit one reason to queue nothing: a landline number, an empty password, and
  // SMS turned off. The password is restored before the last call so only the off switch stops it.
  void nothingQueuedWithoutMobileOrAccount() {
    TestAppDir dir;
    AddSampleReceipt(7, "0591-88888888");
    AddSampleReceipt(8, "13800138000");
    QueueReceiptSms(7, "SJ7");  // not a mobile number
    CurrentSmsSettings().pwd.clear();
    QueueReceiptSms(8, "SJ8");
    CurrentSmsSettings().pwd = "pw";
    CurrentSmsSettings().on = false;
    QueueReceiptSms(8, "SJ8");
    QCOMPARE(QueryValue("select count(*) from sm_sms").toInt(), 0);
  }

  // Quote marks in the contact name and the bill code must come back unchanged from sm_sms.
  void quotesInTextsAreStoredAsTyped() {
    TestAppDir dir;
    AddSampleReceipt(7, "13800138000", "O'Neil");
    QueueReceiptSms(7, "SJ'7");
    QCOMPARE(QueryValue("select linkman||billcode from sm_sms").toString(), QString("O'NeilSJ'7"));
  }
};

HOTEL_TEST_MAIN(TestSmsMessage)
#include "tst_smsmessage.moc"
