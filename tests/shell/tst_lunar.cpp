// Lunar calendar text of the status bar: the year table from 1900 to 2100.
#include "shell/lunar.h"
#include "support/testenv.h"

// Data-driven checks of the status-bar lunar text and weekday text, plus checks that walk the
// whole year table and check each year's word and length.
class TestLunar : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a Gregorian date with the exact expected text: the stem-branch year, its animal
  // in parentheses, then month and day. An empty QString stands for a date the table does not
  // cover.
  void lunarDateText_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    // Examples the program has always shown, and its old table's edges.
    QTest::newRow("2017-05-24") << QDate(2017, 5, 24) << QStringLiteral("丁酉(鸡)年四月廿九");
    // The 闰 prefix marks a leap month. Here a date inside 2017's leap sixth month must say so
    // rather than plain 六月.
    QTest::newRow("2017-08-01 leap") << QDate(2017, 8, 1) << QStringLiteral("丁酉(鸡)年闰六月初十");
    // This row and the next are consecutive days across a Spring Festival, so both the year name
    // and the month must switch between them.
    QTest::newRow("2000-02-04") << QDate(2000, 2, 4) << QStringLiteral("己卯(兔)年腊月廿九");
    QTest::newRow("2000-02-05") << QDate(2000, 2, 5) << QStringLiteral("庚辰(龙)年正月初一");
    // 腊月三十 can only appear when that year's last month has 30 days, so this row checks month
    // length as well as position.
    QTest::newRow("2020-01-24") << QDate(2020, 1, 24) << QStringLiteral("己亥(猪)年腊月三十");
    QTest::newRow("2020-01-25") << QDate(2020, 1, 25) << QStringLiteral("庚子(鼠)年正月初一");
    // Spring Festivals across the table.
    QTest::newRow("1900 new year") << QDate(1900, 1, 31) << QStringLiteral("庚子(鼠)年正月初一");
    QTest::newRow("1950 new year") << QDate(1950, 2, 17) << QStringLiteral("庚寅(虎)年正月初一");
    QTest::newRow("2026 new year") << QDate(2026, 2, 17) << QStringLiteral("丙午(马)年正月初一");
    QTest::newRow("2050 new year") << QDate(2050, 1, 23) << QStringLiteral("庚午(马)年正月初一");
    // 2100 is the last year of the table, so its new year is where the final entry starts.
    QTest::newRow("2100 new year") << QDate(2100, 2, 9) << QStringLiteral("庚申(猴)年正月初一");
    // Leap months and the years where published tables often disagree.
    QTest::newRow("1903-07-01") << QDate(1903, 7, 1) << QStringLiteral("癸卯(兔)年闰五月初七");
    QTest::newRow("1933-07-01") << QDate(1933, 7, 1) << QStringLiteral("癸酉(鸡)年闰五月初九");
    QTest::newRow("1956-12-01") << QDate(1956, 12, 1) << QStringLiteral("丙申(猴)年十月廿九");
    QTest::newRow("1978-09-10") << QDate(1978, 9, 10) << QStringLiteral("戊午(马)年八月初八");
    // Months that begin on the day of their new moon in China Standard Time,
    // a day away from the widely published tables.
    QTest::newRow("1933 六月 eve") << QDate(1933, 7, 22) << QStringLiteral("癸酉(鸡)年闰五月三十");
    QTest::newRow("1933 六月") << QDate(1933, 7, 23) << QStringLiteral("癸酉(鸡)年六月初一");
    QTest::newRow("1933 七月") << QDate(1933, 8, 21) << QStringLiteral("癸酉(鸡)年七月初一");
    QTest::newRow("1954 冬月 eve") << QDate(1954, 11, 24) << QStringLiteral("甲午(马)年十月廿九");
    QTest::newRow("1954 冬月") << QDate(1954, 11, 25) << QStringLiteral("甲午(马)年冬月初一");
    QTest::newRow("1956 冬月") << QDate(1956, 12, 2) << QStringLiteral("丙申(猴)年冬月初一");
    QTest::newRow("1956 腊月") << QDate(1957, 1, 1) << QStringLiteral("丙申(猴)年腊月初一");
    QTest::newRow("1978 八月 eve") << QDate(1978, 9, 2) << QStringLiteral("戊午(马)年七月三十");
    QTest::newRow("1978 八月") << QDate(1978, 9, 3) << QStringLiteral("戊午(马)年八月初一");
    QTest::newRow("1984-11-22") << QDate(1984, 11, 22) << QStringLiteral("甲子(鼠)年十月三十");
    QTest::newRow("1999-12-31") << QDate(1999, 12, 31) << QStringLiteral("己卯(兔)年冬月廿四");
    QTest::newRow("2020-05-23") << QDate(2020, 5, 23) << QStringLiteral("庚子(鼠)年闰四月初一");
    QTest::newRow("2023-03-22") << QDate(2023, 3, 22) << QStringLiteral("癸卯(兔)年闰二月初一");
    QTest::newRow("2026-12-12") << QDate(2026, 12, 12) << QStringLiteral("丙午(马)年冬月初四");
    // 闰冬月 is a leap eleventh month, a case that ordinary leap-month rows do not reach.
    QTest::newRow("2033-12-22") << QDate(2033, 12, 22) << QStringLiteral("癸丑(牛)年闰冬月初一");
    QTest::newRow("2057-09-28") << QDate(2057, 9, 28) << QStringLiteral("丁丑(牛)年九月初一");
    QTest::newRow("2097-08-07") << QDate(2097, 8, 7) << QStringLiteral("丁巳(蛇)年七月初一");
    QTest::newRow("2099-12-31") << QDate(2099, 12, 31) << QStringLiteral("己未(羊)年冬月二十");
    // 2101-01-28 is the last covered day, because the final year ends the day before 2101-01-29,
    // the date the year walk below must reach.
    QTest::newRow("last day") << QDate(2101, 1, 28) << QStringLiteral("庚申(猴)年腊月廿九");
    // Outside the table.
    QTest::newRow("before 1900") << QDate(1900, 1, 30) << QString();
    QTest::newRow("after 2100") << QDate(2101, 1, 29) << QString();
    QTest::newRow("invalid") << QDate() << QString();
  }
  void lunarDateText() {
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QCOMPARE(LunarDateText(day), text);
  }

  // The twenty raw words for 2000 to 2019 are compared as integers, so any edit to those entries
  // fails here even if the dates derived from them happen to stay the same.
  void tableKeepsTheOriginalWordsFor2000To2019() {
    const unsigned original[] = {0xC96, 0x41A95, 0xD4A,   0xDA5, 0x20B55, 0x56A, 0x7155B, 0x25D,   0x92D, 0x5192B,
                                 0xA95, 0xB4A,   0x416AA, 0xAD5, 0x90AB5, 0x4BA, 0xA5B,   0x60A57, 0x52B, 0xA93};
    // 201 entries cover 1900 through 2100 inclusive.
    QCOMPARE(LunarYearCount(), 201);
    // Indexes are offsets from kLunarFirstYear, so year 2000 is index 2000 - kLunarFirstYear and
    // the loop reads the next nineteen entries after it.
    for (int i = 0; i < 20; ++i) QCOMPARE(LunarYearWord(2000 - kLunarFirstYear + i), original[i]);
  }

  void everyYearHasAPlausibleLengthAndEndsBeforeTheNextNewYear() {
    // Starts at the table's first new year and steps forward by each year's length. A wrong length
    // in any year therefore shifts every later new year and is caught at that point.
    QDate newYear = LunarTableBase();
    for (int i = 0; i < LunarYearCount(); ++i) {
      const int days = LunarYearDays(i);
      // The test treats any bit above the low 16 as marking a leap year.
      const bool leap = (LunarYearWord(i) >> 16) != 0;
      // Twelve or thirteen months of 29 or 30 days each fall inside these ranges. The failure
      // message names the Gregorian year kLunarFirstYear + i.
      QVERIFY2(leap ? (days >= 383 && days <= 385) : (days >= 353 && days <= 355),
               qPrintable(QString::number(kLunarFirstYear + i)));
      // The day before each new year is the last day of a 腊月.
      if (i > 0) QVERIFY(LunarDateText(newYear.addDays(-1)).contains(QStringLiteral("腊月")));
      QVERIFY(LunarDateText(newYear).endsWith(QStringLiteral("正月初一")));
      newYear = newYear.addDays(days);
    }
    // After all 201 steps the walk must land on 2101-01-29, the first uncovered day in the
    // lunarDateText rows.
    QCOMPARE(newYear, QDate(2101, 1, 29));
  }

  // 2017-05-21 is a Sunday, and Sunday is written 星期天 rather than with a numeral.
  void weekdayText_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("sunday") << QDate(2017, 5, 21) << QStringLiteral("星期天");
    QTest::newRow("monday") << QDate(2017, 5, 22) << QStringLiteral("星期一");
    QTest::newRow("wednesday") << QDate(2017, 5, 24) << QStringLiteral("星期三");
    QTest::newRow("saturday") << QDate(2017, 5, 27) << QStringLiteral("星期六");
  }
  void weekdayText() {
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QCOMPARE(WeekdayText(day), text);
  }
};

HOTEL_TEST_MAIN(TestLunar)
#include "tst_lunar.moc"
