// Codes from the numbering rules, and the replacements the settings screen
// makes before it writes a rule or a switch.
#include "data/billnumbering.h"
#include "data/database.h"
#include "receipts/billconfigrules.h"
#include "support/testenv.h"

namespace {
// The fixed day every code test passes to NextCode, so the date parts of the expected codes never
// depend on the clock.
const QDate kDay(2017, 5, 24);

// One numbering rule as the test writes it into xt_billconfig. id is the billconfigid of an
// installed row, and it also picks the table storeCode writes to. dateseparator and notype are
// stored through YesNo.
struct Rule {
  int id;
  QString mark, codetype, separator, startno;
  bool dateseparator, notype;
};

// Overwrites the installed row with this id and inserts nothing, so the id must already exist in
// the database the test opened. An unknown id changes no row.
void setRule(const Rule &r) {
  ExecSql(
      "update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,dateseparator=?,notype=? "
      "where billconfigid=?",
      {r.mark, r.codetype, r.separator, r.startno, YesNo(r.dateseparator), YesNo(r.notype), r.id});
}

// Inserts a code into the table the rule numbers. Receipts, customers and rooms have their own
// branches, and any other rule id falls through to aa_staff.
void storeCode(int rule, const QString &code) {
  // Shared by every call in the run and never reset, so each inserted row gets a fresh primary
  // key: 1001, 1002 and so on, even across test rows.
  static qint64 key = 1000;
  ++key;
  if (rule == RuleReceipts)
    ExecSql("insert into ss_sale(saleid,billcode,companyname)values(?,?,'客户')", {key, code});
  else if (rule == RuleCustomers)
    ExecSql("insert into aa_company(companyid,tablecode,name)values(?,?,'客户')", {key, code});
  else if (rule == RuleRooms)
    ExecSql("insert into aa_goods(goodsid,tablecode,name)values(?,?,'房间')", {key, code});
  else
    ExecSql("insert into aa_staff(staffid,tablecode,name)values(?,?,'员工')", {key, code});
}
}  // namespace

// Needed so QTest::addColumn<Rule> and QFETCH(Rule, ...) can carry the struct through QVariant.
Q_DECLARE_METATYPE(Rule)

class TestBillNumbering : public QObject {
  Q_OBJECT
 private slots:
  // Each row gives a rule, the codes already stored under it and the code NextCode must hand out
  // for kDay. notype true restarts the serial for each date prefix, and notype false runs on over
  // every prefix. For example, with 0007 stored for the day before, notype false gives 0008 and
  // notype true gives 0001.
  void nextCode_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    const int R = RuleReceipts;
    const Rule ymdDs{R, "SK", "年月日", "-", "0001", true, true};
    QTest::newRow("first code, date separators") << ymdDs << QStringList{} << "SK-2017-05-24-0001";
    QTest::newRow("first code, no date separators")
        << Rule{R, "SK", "年月日", "-", "0001", false, true} << QStringList{} << "SK-20170524-0001";
    QTest::newRow("first code, custom") << Rule{R, "SK", "自定义", "-", "0001", false, true} << QStringList{}
                                        << "SK-0001";
    QTest::newRow("serial runs on over days") << Rule{R, "SK", "年月日", "-", "0001", true, false}
                                              << QStringList{"SK-2017-05-23-0007"} << "SK-2017-05-24-0008";
    QTest::newRow("serial restarts every day") << ymdDs << QStringList{"SK-2017-05-23-0007"} << "SK-2017-05-24-0001";
    // Only codes with today's prefix count, so the other day's higher 0009 is ignored and today's
    // 0007 becomes 0008.
    QTest::newRow("serial of the day") << ymdDs << QStringList{"SK-2017-05-24-0007", "SK-2017-05-23-0009"}
                                       << "SK-2017-05-24-0008";
    QTest::newRow("serial of the day, no separator")
        << Rule{R, "SJ", "年月日", "", "0001", false, true} << QStringList{"SJ201705240007", "SJ201705230099"}
        << "SJ201705240008";
    // Running on, the highest serial across all days wins: 0099 from the day before gives 0100,
    // not today's 0007 + 1.
    QTest::newRow("runs on, no separator") << Rule{R, "SJ", "年月日", "", "0001", false, false}
                                           << QStringList{"SJ201705230099", "SJ201705240007"} << "SJ201705240100";
    // startno "01" sets a width of two digits. The next three rows show the serial growing past
    // that width and being compared as a number: with 99, 101 and 100 stored, the next code is
    // 102, whatever the order of the codes.
    const Rule narrow{R, "SK", "自定义", "-", "01", false, false};
    QTest::newRow("width 2: 99 gives 100") << narrow << QStringList{"SK-98", "SK-99"} << "SK-100";
    QTest::newRow("width 2: 100 gives 101") << narrow << QStringList{"SK-99", "SK-100"} << "SK-101";
    QTest::newRow("width 2: 101 gives 102") << narrow << QStringList{"SK-99", "SK-101", "SK-100"} << "SK-102";
    // Only a year part means there is no separator between date parts, so dateseparator false
    // still gives "SK-2017-101". The 年 row of the table below shows both settings agree.
    const Rule narrowDaily{R, "SK", "年", "-", "01", false, true};
    QTest::newRow("width 2 per year: 100 gives 101")
        << narrowDaily << QStringList{"SK-2017-99", "SK-2017-100"} << "SK-2017-101";
    // With no mark and no separator a code is the bare serial. The next row shows that codes with
    // letters or a dash in them, like "ABC" and "X-9Z", are skipped.
    const Rule bare{R, "", "自定义", "", "0001", false, false};
    QTest::newRow("empty prefix") << bare << QStringList{"0041", "0042"} << "0043";
    QTest::newRow("empty prefix with hand-typed codes") << bare << QStringList{"0042", "ABC", "X-9Z"} << "0043";
    QTest::newRow("empty prefix past width")
        << Rule{R, "", "自定义", "", "01", false, true} << QStringList{"99", "100"} << "101";
    // An all-zero serial counts as 0, so the next code is 0001.
    QTest::newRow("0000 counts as 0") << Rule{R, "SK", "自定义", "-", "0001", false, true} << QStringList{"SK-0000"}
                                      << "SK-0001";
    QTest::newRow("eight digits") << Rule{R, "SK", "自定义", "-", "00000001", false, true} << QStringList{}
                                  << "SK-00000001";
    QTest::newRow("eight digits continue")
        << Rule{R, "SK", "自定义", "-", "00000001", false, true} << QStringList{"SK-00000041"} << "SK-00000042";
    // After the prefix only all-digit serials count, so "SK-12X" is not taken as 12 and "SK-ABC"
    // is ignored; the highest is 0005, giving 0006.
    QTest::newRow("hand-typed code sorts last")
        << Rule{R, "SK", "自定义", "-", "0001", false, true} << QStringList{"SK-0005", "SK-ABC", "SK-12X"} << "SK-0006";
    QTest::newRow("hand-typed code, running serial")
        << Rule{R, "SK", "自定义", "-", "0001", false, false} << QStringList{"SK-0005", "SK-ABCD"} << "SK-0006";
    QTest::newRow("only hand-typed codes")
        << Rule{R, "SK", "自定义", "-", "0001", false, true} << QStringList{"SK-ABC"} << "SK-0001";
    // % and _ in the mark match only themselves, although they are LIKE wildcards. "AB_0009" and
    // "AXY0007" would match them as a pattern but are skipped, so the next serial after 0002 is
    // 0003.
    QTest::newRow("% and _ in the mark are literal") << Rule{R, "A%_", "自定义", "", "0001", false, true}
                                                     << QStringList{"AB_0009", "A%_0002", "AXY0007"} << "A%_0003";
    QTest::newRow("customer codes") << Rule{RuleCustomers, "KH", "自定义", "", "0001", false, false}
                                    << QStringList{"KH0001", "KH0002"} << "KH0003";
    // Only codes of the rule's own shape (today's prefix, then digits only)
    // count, whatever prefixes of other lengths are stored beside them.
    QTest::newRow("customer codes beside a phone number")
        << Rule{RuleCustomers, "KH", "自定义", "", "0001", false, false}
        << QStringList{"KH0001", "KH0002", "13912345678"} << "KH0003";
    // With the mark emptied, stored codes that begin with the old SJ are not of the new shape, so
    // the serial starts again at 0001.
    QTest::newRow("mark emptied: codes of the old mark are another series")
        << Rule{R, "", "年月日", "", "0001", false, true} << QStringList{"SJ201705240007"} << "201705240001";
    // Running on, only the unmarked code counts: its 0003 gives 0004, and the SJ code's 0007 is
    // ignored.
    QTest::newRow("mark emptied, running: codes of the old mark are another series")
        << Rule{R, "", "年月日", "", "0001", false, false} << QStringList{"SJ201705240007", "201705230003"}
        << "201705240004";
    // Codes that begin with S but continue with a letter (SJ..., SX...) are not of the shape S +
    // date + digits, so only the S code's 0003 counts, giving 0004.
    QTest::newRow("longer mark with the same start")
        << Rule{R, "S", "年月日", "", "0001", false, true}
        << QStringList{"S201705240003", "SJ201705240007", "SX20170524999"} << "S201705240004";
    // KH0009 fails the shape K + digits, and K12A ends in a letter, so only K0002 counts, giving
    // K0003.
    QTest::newRow("shorter mark than the stored codes") << Rule{RuleCustomers, "K", "自定义", "", "0001", false, false}
                                                        << QStringList{"KH0009", "K0002", "K12A"} << "K0003";
    // Codes with extra parts before or after the serial are skipped: the "-X-" code and the
    // "-0006-1" code do not count. The highest serial left is 0005, giving 0006.
    QTest::newRow("mark followed by the serial of another shape")
        << Rule{R, "SK", "年月日", "-", "0001", true, true}
        << QStringList{"SK-2017-05-24-0005", "SK-2017-05-24-X-0099", "SK-2017-05-24-0006-1"} << "SK-2017-05-24-0006";
    // Every stored code except the first differs from the full shape: a one-digit month, a part
    // between the mark and the date, no separator before the serial, or no date at all. Only 0007
    // counts, giving 0008.
    QTest::newRow("running serial over other shapes")
        << Rule{R, "SK", "年月日", "-", "0001", true, false}
        << QStringList{"SK-2017-05-23-0007", "SK-2017-5-23-0099", "SK-X-2017-05-23-0999", "SK-2017-05-230999",
                       "SK-0555"}
        << "SK-2017-05-24-0008";
    // Per month with width 3, the code from the month before last year (serial 900) has the right
    // shape and counts for the running serial, giving 901. The codes with a dash or a letter
    // inside the date part are skipped.
    QTest::newRow("running serial per month over codes of other shapes")
        << Rule{R, "SJ", "年月", "", "001", false, false}
        << QStringList{"SJ201704011", "SJ2017-05-999", "SJ201612900", "SJ20161X999"} << "SJ201705901";
    // A three-digit serial stored under a width of 2 still counts, so 100 gives 101.
    QTest::newRow("running serial past its width") << Rule{R, "SJ", "年月日", "", "01", false, false}
                                                   << QStringList{"SJ2017052399", "SJ20170523100"} << "SJ20170524101";
    // For rooms with no mark, only all-digit codes count: "101" gives "102". The KH, SJ and
    // "A-999" codes are ignored.
    QTest::newRow("empty prefix among marked codes")
        << Rule{RuleRooms, "", "自定义", "", "001", false, false}
        << QStringList{"101", "KH0005", "SJ201705240007", "A-999"} << "102";
    // * and [ in the mark match only themselves, so "AB[..." is skipped. Running over years, the
    // highest serial left is 0009 from the earlier year, giving 0010.
    QTest::newRow("glob characters in the mark are literal")
        << Rule{R, "A*[", "年", "", "0001", false, false} << QStringList{"A*[20160009", "AB[20170042", "A*[20170002"}
        << "A*[20170010";
    QTest::newRow("room numbers") << Rule{RuleRooms, "", "自定义", "", "001", false, false}
                                  << QStringList{"101", "102", "205"} << "206";
    // Nothing is stored by the test, yet the expected code is 002 rather than the start 001, so a
    // code already in the installed staff table counts.
    QTest::newRow("staff codes after the installed one")
        << Rule{RuleStaff, "", "自定义", "", "001", false, false} << QStringList{} << "002";

    // Every date part with and without the separator between its parts.
    const QList<std::tuple<QString, QString, QString>> types = {
        {"年", "SK-2017-0001", "SK-2017-0001"},
        {"年月", "SK-2017-05-0001", "SK-201705-0001"},
        {"月年", "SK-05-2017-0001", "SK-052017-0001"},
        {"年月日", "SK-2017-05-24-0001", "SK-20170524-0001"},
        {"月日年", "SK-05-24-2017-0001", "SK-05242017-0001"},
        {"自定义", "SK-0001", "SK-0001"},
    };
    // Each code type adds two rows, with and without separators between date parts. For 年 and 自定义
    // both rows expect the same code, since there is nothing to separate.
    for (const auto &[type, withDs, withoutDs] : types) {
      QTest::addRow("%s with date separator", qPrintable(type))
          << Rule{R, "SK", type, "-", "0001", true, true} << QStringList{} << withDs;
      QTest::addRow("%s without date separator", qPrintable(type))
          << Rule{R, "SK", type, "-", "0001", false, true} << QStringList{} << withoutDs;
    }
    // With an empty mark the separator is still written before the date, so the code starts with
    // ".".
    QTest::newRow("dot separator") << Rule{R, "", "年月", ".", "001", true, true} << QStringList{} << ".2017.05.001";
  }
  // The rule is written before any code is stored, and NextCode runs only after every stored code
  // is in the table, so they all count toward the highest serial.
  void nextCode() {
    QFETCH(Rule, rule);
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    TestAppDir dir;
    setRule(rule);
    for (const QString &code : stored) storeCode(rule.id, code);
    // BillRule(rule.id) turns the row's int into the rule type NextCode takes. kDay fixes the date
    // part.
    const QString code = NextCode(BillRule(rule.id), kDay);
    QCOMPARE(code, expected);
    QCOMPARE(NextCode(BillRule(rule.id), kDay), code);  // reading writes nothing
  }

  // The highest-serial search reads an index range of the codes that begin
  // with the rule's fixed start instead of every code of the table.
  void serialSearchReadsAnIndexRange_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("notype");
    QTest::newRow("receipts, serial per day") << "ss_sale"
                                              << "billcode" << true;
    QTest::newRow("receipts, running serial") << "ss_sale"
                                              << "billcode" << false;
    QTest::newRow("customers") << "aa_company"
                               << "tablecode" << false;
    QTest::newRow("rooms") << "aa_goods"
                           << "tablecode" << true;
    QTest::newRow("staff") << "aa_staff"
                           << "tablecode" << true;
  }
  void serialSearchReadsAnIndexRange() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, notype);
    TestAppDir dir;
    // EXPLAIN QUERY PLAN is SQLite syntax, and its detail text is what the test reads, so there is
    // nothing to check against a server database.
    if (OnServer()) QSKIP("the query plan checked here is the data file's");
    // The same shape (SJ, year-month-day, no separators) is used for every table, and only notype
    // varies. The query's sql and binds are run unchanged under EXPLAIN so the plan is the one the
    // real search gets.
    const SerialQuery search =
        HighestSerialQuery(table, column, RuleCodeShape("SJ", "年月日", "", false, notype, kDay));
    QSqlQuery plan = ExecSql("explain query plan " + search.sql, search.binds);
    QStringList reads;
    while (plan.next()) {
      // Column 3 of an SQLite EXPLAIN QUERY PLAN row is the detail text, such as "SEARCH t USING
      // COVERING INDEX ...".
      const QString step = plan.value(3).toString();
      // Only steps that name the searched table are kept. The assertions below need at least one,
      // and each must be a covering-index search bounded on both sides, "column>? AND column<?",
      // never a full scan.
      if (step.contains(table)) reads << step;
    }
    QVERIFY(!reads.isEmpty());
    for (const QString &step : reads)
      QVERIFY2(step.startsWith("SEARCH " + table + " USING COVERING INDEX") &&
                   step.contains(QString("%1>? AND %1<?)").arg(column)),
               qPrintable(reads.join('\n')));
  }

  // Codes stored one after another over several days, with the serial
  // restarting per day and running on.
  void codesOverDays_data() {
    QTest::addColumn<bool>("notype");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("per day") << true
                             << QStringList{"SJ-20170524-01", "SJ-20170524-02", "SJ-20170525-01", "SJ-20170525-02",
                                            "SJ-20170601-01"};
    QTest::newRow("running") << false
                             << QStringList{"SJ-20170524-01", "SJ-20170524-02", "SJ-20170525-03", "SJ-20170525-04",
                                            "SJ-20170601-05"};
  }
  // Width 2 ("01") with "-" and no date separators. Each code is stored before the next is asked
  // for, so every call sees the ones before it.
  void codesOverDays() {
    QFETCH(bool, notype);
    QFETCH(QStringList, expected);
    TestAppDir dir;
    setRule({RuleReceipts, "SJ", "年月日", "-", "01", false, notype});
    // Two codes on kDay, two on the next day and one in the following month. Per day, the serial
    // restarts at 01 on each new date, while running it goes 01 to 05.
    const QList<QDate> days = {kDay, kDay, kDay.addDays(1), kDay.addDays(1), QDate(2017, 6, 1)};
    QStringList got;
    for (const QDate &d : days) {
      got << NextCode(RuleReceipts, d);
      storeCode(RuleReceipts, got.last());
    }
    QCOMPARE(got, expected);
  }

  // Storing every code handed out past the width never repeats one.
  void overflowNeverRepeats() {
    TestAppDir dir;
    setRule({RuleCustomers, "", "自定义", "", "01", false, false});
    QSet<QString> seen;
    for (int i = 1; i <= 120; ++i) {
      const QString code = NextCode(RuleCustomers, kDay);
      QVERIFY2(!seen.contains(code), qPrintable(code));
      seen.insert(code);
      storeCode(RuleCustomers, code);
      // Codes 1 to 9 are padded to two digits (01 to 09), 10 to 99 fill the width, and 100 to 120
      // grow to three digits. The set shows 100 is read as higher than 99, so no code comes out
      // twice.
      QCOMPARE(code, i < 10 ? QString("0%1").arg(i) : QString::number(i));
    }
  }

  // Rule id 9 has no row, so NextCode returns an empty string.
  void missingRuleGivesNoCode() {
    TestAppDir dir;
    QCOMPARE(NextCode(BillRule(9), kDay), QString());
    // Row 4 is the one RuleReceipts reads. A tablename that holds more than a table name, or names
    // a table that does not exist, also gives an empty code rather than a query.
    ExecSql("update xt_billconfig set tablename='ss_sale; drop table aa_staff' where billconfigid=4");
    QCOMPARE(NextCode(RuleReceipts, kDay), QString());
    ExecSql("update xt_billconfig set tablename='no_table' where billconfigid=4");
    QCOMPARE(NextCode(RuleReceipts, kDay), QString());
  }

  void todayIsTheDefaultDate() {
    TestAppDir dir;
    const QString code = NextCode(RuleReceipts);  // installed rule: SJ + yyyyMMdd + 0001
    QCOMPARE(code, "SJ" + QDate::currentDate().toString("yyyyMMdd") + "0001");
  }

  // TrailingSerial reads only the last width characters of a code. It gives the digits that end
  // them, 0 when the code is shorter than the width, and -1 when the last character is not a
  // digit. For example, "SK-A12" with width 4 reads "-A12" and gives 12.
  void trailingSerial_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("plain") << "SK-0007" << 4 << qint64(7);
    QTest::newRow("shorter than width") << "07" << 4 << qint64(0);
    QTest::newRow("letters inside the width") << "SK-A12" << 4 << qint64(12);
    QTest::newRow("no digit at the end") << "SK-12A" << 4 << qint64(-1);
    QTest::newRow("only last width characters") << "123456" << 2 << qint64(56);
    QTest::newRow("zeros") << "0000" << 4 << qint64(0);
  }
  void trailingSerial() {
    QFETCH(QString, code);
    QFETCH(int, width);
    QFETCH(qint64, expected);
    QCOMPARE(TrailingSerial(code, width), expected);
  }

  // PadSerial left-pads with zeros to 15 digits. A 15-digit value is unchanged, and a 16-digit
  // value is kept whole, not cut.
  void padSerial() {
    QCOMPARE(PadSerial(42), QString("000000000000042"));
    QCOMPARE(PadSerial(123456789012345), QString("123456789012345"));
    QCOMPARE(PadSerial(1234567890123456), QString("1234567890123456"));
  }

  // NormaliseSwitchValue picks its rule by the remark. A yes/no remark keeps "0" and turns
  // anything else into "1". 行数 keeps whole numbers from 1 to 2000, dropping leading zeros ("012"
  // gives "12"), and replaces anything else, including "1.5" and "-3", with "4". Any other remark
  // returns the value unchanged.
  void switchValue_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const QString yn = YesNoRemark();
    QTest::newRow("yes/no 0") << 3 << yn << "0"
                              << "0";
    QTest::newRow("yes/no 1") << 3 << yn << "1"
                              << "1";
    QTest::newRow("yes/no other") << 3 << yn << "yes"
                                  << "1";
    QTest::newRow("yes/no 2") << 3 << yn << "2"
                              << "1";
    QTest::newRow("free text") << 8 << "金额单位"
                               << "￥"
                               << "￥";
    QTest::newRow("lines 0") << 2 << "行数"
                             << "0"
                             << "4";
    QTest::newRow("lines 2001") << 2 << "行数"
                                << "2001"
                                << "4";
    QTest::newRow("lines x") << 2 << "行数"
                             << "x"
                             << "4";
    QTest::newRow("lines 012") << 2 << "行数"
                               << "012"
                               << "12";
    QTest::newRow("lines 1") << 2 << "行数"
                             << "1"
                             << "1";
    QTest::newRow("lines 2000") << 2 << "行数"
                                << "2000"
                                << "2000";
    QTest::newRow("lines 1.5") << 2 << "行数"
                               << "1.5"
                               << "4";
    QTest::newRow("lines negative") << 2 << "行数"
                                    << "-3"
                                    << "4";
  }
  void switchValue() {
    QFETCH(int, id);
    QFETCH(QString, remark);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(NormaliseSwitchValue(id, remark, value), expected);
  }

  // Only "0" toggles to "1". "1" and an empty value both give "0".
  void toggledSwitch() {
    QCOMPARE(ToggledSwitchValue("0"), QString("1"));
    QCOMPARE(ToggledSwitchValue("1"), QString("0"));
    QCOMPARE(ToggledSwitchValue(""), QString("0"));
  }

  // NormaliseBillRule replaces a codetype it does not know with 自定义. It replaces a startno such as
  // "5" with "0001", while "01" and "00000001" are kept. example is the first code for kDay, with
  // date parts joined by the separator when dateseparator is set: "SJ.2017.05.24.001", or
  // "SJ.05242017.00000001" without it.
  void billRule_data() {
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("codetype");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("startno");
    QTest::addColumn<bool>("dateseparator");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("example");
    QTest::newRow("typed codetype") << "SK"
                                    << "ABC"
                                    << "-"
                                    << "0001" << false << "自定义"
                                    << "0001"
                                    << "SK-0001";
    QTest::newRow("typed startno") << "SK"
                                   << "年"
                                   << "-"
                                   << "5" << false << "年"
                                   << "0001"
                                   << "SK-2017-0001";
    QTest::newRow("empty codetype") << ""
                                    << ""
                                    << ""
                                    << "01" << false << "自定义"
                                    << "01"
                                    << "01";
    QTest::newRow("date separators") << "SJ"
                                     << "年月日"
                                     << "."
                                     << "001" << true << "年月日"
                                     << "001"
                                     << "SJ.2017.05.24.001";
    QTest::newRow("no date separators") << "SJ"
                                        << "月日年"
                                        << "."
                                        << "00000001" << false << "月日年"
                                        << "00000001"
                                        << "SJ.05242017.00000001";
    QTest::newRow("year month") << ""
                                << "年月"
                                << ""
                                << "0001" << true << "年月"
                                << "0001"
                                << "2017050001";
    QTest::newRow("month year") << "M"
                                << "月年"
                                << "-"
                                << "01" << true << "月年"
                                << "01"
                                << "M-05-2017-01";
  }
  void billRule() {
    QFETCH(QString, mark);
    QFETCH(QString, codetype);
    QFETCH(QString, separator);
    QFETCH(QString, startno);
    QFETCH(bool, dateseparator);
    QFETCH(QString, storedType);
    QFETCH(QString, storedStart);
    QFETCH(QString, example);
    BillRuleRow row;
    row.billmark = mark;
    row.codetype = codetype;
    row.separator = separator;
    row.startno = startno;
    row.dateseparator = dateseparator;
    const BillRuleRow r = NormaliseBillRule(row, kDay);
    QCOMPARE(r.codetype, storedType);
    QCOMPARE(r.startno, storedStart);
    QCOMPARE(r.example, example);
  }

  // The mark is cut to its first 8 characters and the separator to 1, as the test expects.
  void billRuleColumnSizes() {
    BillRuleRow row;
    row.billmark = "ABCDEFGHIJ";
    row.separator = "--";
    row.codetype = "自定义";
    row.startno = "01";
    const BillRuleRow r = NormaliseBillRule(row, kDay);
    QCOMPARE(r.billmark, QString("ABCDEFGH"));
    QCOMPARE(r.separator, QString("-"));
  }

  // The example is what the first code of an empty table looks like.
  void exampleMatchesFirstCode() {
    TestAppDir dir;
    // Covers every code type the settings screen offers, with and without date separators. setRule
    // writes the same rule RuleExample is given, and ss_sale is empty in this directory, so
    // NextCode gives the first code.
    for (const QString &type : CodeTypes()) {
      for (bool ds : {false, true}) {
        setRule({RuleReceipts, "SK", type, "-", "001", ds, true});
        BillRuleRow row;
        row.billmark = "SK";
        row.codetype = type;
        row.separator = "-";
        row.startno = "001";
        row.dateseparator = ds;
        QCOMPARE(RuleExample(row, kDay), NextCode(RuleReceipts, kDay));
      }
    }
  }
};

HOTEL_TEST_MAIN(TestBillNumbering)
#include "tst_billnumbering.moc"
