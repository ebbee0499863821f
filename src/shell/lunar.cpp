/*
 * Converts a Gregorian date to its Chinese lunar text by walking a table of one word per lunar
 * year from a base date. Each word holds its leap month in bits 16 to 19, and one bit per month:
 * 30 days when the bit is set, 29 when clear. LunarDateText counts the days since LunarTableBase
 * and subtracts whole months until the date falls inside one. It then names the year by stem,
 * branch and animal, then the month (with 闰 for a leap month), then the day.
 */
#include "shell/lunar.h"

#include <iterator>

namespace {
// Lunar years 1900 to 2100. The words of 2000-2019 are the program's original
// table; the others were converted from the widely published month tables and
// checked day by day against two independent calendar implementations. Every
// month from 1929 on starts on the day of its new moon in China Standard Time
// (UTC+8); earlier months in Beijing local time. Where the published tables
// are a day off (六月 1933, 冬月 1954 and 1956, 八月 1978) the words follow
// the new moons: 1933-07-23 00:03, 1954-11-25 20:30, 1956-12-02 16:12 and
// 1978-09-03 00:09.
const unsigned kLunarYearTable[] = {
    0x8096D, 0x4AE,   0xA57,   0x50A4D, 0xD26,   0xD95,   0x40D55, 0x56A,   0x9AD,   0x2095D,  // 1900-1909
    0x4AE,   0x6149B, 0xA4D,   0xD25,   0x51AA5, 0xB54,   0xD6A,   0x212DA, 0x95B,   0x70937,  // 1910-1919
    0x497,   0xA4B,   0x5164B, 0x6A5,   0x6D4,   0x415B5, 0x2B6,   0x957,   0x2092F, 0x497,    // 1920-1929
    0x60C96, 0xD4A,   0xEA5,   0x50DA9, 0x5AD,   0x2B6,   0x3126E, 0x92E,   0x7192D, 0xC95,    // 1930-1939
    0xD4A,   0x61B4A, 0xB55,   0x56A,   0x4155B, 0x25D,   0x92D,   0x2192B, 0xA95,   0x71695,  // 1940-1949
    0x6CA,   0xB55,   0x50AB5, 0x4DA,   0xA5B,   0x30A57, 0x52B,   0x8152A, 0xE95,   0x6AA,    // 1950-1959
    0x615AA, 0xAB5,   0x4B6,   0x414AE, 0xA57,   0x526,   0x31D26, 0xD95,   0x70B55, 0x56A,    // 1960-1969
    0x96D,   0x5095D, 0x4AD,   0xA4D,   0x41A4D, 0xD25,   0x81AA5, 0xB54,   0xB6A,   0x612DA,  // 1970-1979
    0x95B,   0x49B,   0x41497, 0xA4B,   0xA164B, 0x6A5,   0x6D4,   0x615B4, 0xAB6,   0x957,    // 1980-1989
    0x5092F, 0x497,   0x64B,   0x30D4A, 0xEA5,   0x80D65, 0x5AC,   0xAB6,   0x5126D, 0x92E,    // 1990-1999
    0xC96,   0x41A95, 0xD4A,   0xDA5,   0x20B55, 0x56A,   0x7155B, 0x25D,   0x92D,   0x5192B,  // 2000-2009
    0xA95,   0xB4A,   0x416AA, 0xAD5,   0x90AB5, 0x4BA,   0xA5B,   0x60A57, 0x52B,   0xA93,    // 2010-2019
    0x40E95, 0x6AA,   0xAD5,   0x209B5, 0x4B6,   0x614AE, 0xA4E,   0xD26,   0x51D26, 0xD53,    // 2020-2029
    0x5AA,   0x30D6A, 0x96D,   0xB095D, 0x4AD,   0xA4D,   0x61A4B, 0xD25,   0xD52,   0x51B54,  // 2030-2039
    0xB5A,   0x56D,   0x2095B, 0x49B,   0x71497, 0xA4B,   0xAA5,   0x516A5, 0x6D2,   0xADA,    // 2040-2049
    0x30AB6, 0x937,   0x8092F, 0x497,   0x64B,   0x60D4A, 0xEA5,   0x6AA,   0x4156C, 0xAAE,    // 2050-2059
    0x92E,   0x3192E, 0xC96,   0x71A95, 0xD4A,   0xDA5,   0x50B55, 0x56A,   0xA6D,   0x40A5D,  // 2060-2069
    0x52D,   0x8152B, 0xA95,   0xB4A,   0x616AA, 0xAD5,   0x55A,   0x414BA, 0xA5B,   0x52B,    // 2070-2079
    0x31527, 0x693,   0x70E53, 0x6AA,   0xAD5,   0x509B5, 0x4B6,   0xA57,   0x40A4E, 0xD16,    // 2080-2089
    0x81D26, 0xD52,   0xDAA,   0x60D6A, 0x56D,   0x4AE,   0x4149D, 0xA2D,   0xD15,   0x21B25,  // 2090-2099
    0xD52,                                                                                     // 2100-2100
};

const char *const kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char *const kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const char *const kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const char *const kMonths[] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
const char *const kDays[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                             "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                             "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// A value of 0 means no leap month. A value L puts the leap month, a repeat of month L, at index
// L, giving the year 13 months.
int leapMonth(unsigned word) { return static_cast<int>((word >> 16) & 0xF); }
int monthCount(unsigned word) { return leapMonth(word) != 0 ? 13 : 12; }
// Month bits run from high to low. Index 0 reads bit 11 in a 12-month year and bit 12 in a
// 13-month year, and each later month reads one bit lower.
int monthDays(unsigned word, int m) { return (word >> (monthCount(word) - 1 - m)) & 1U ? 30 : 29; }
QString utf8(const char *s) { return QString::fromUtf8(s); }
}  // namespace

int LunarYearCount() { return static_cast<int>(std::size(kLunarYearTable)); }
unsigned LunarYearWord(int index) { return kLunarYearTable[index]; }

// A 12-month year with k months of 30 days has 348 + k days; a 13-month year has 377 + k.
int LunarYearDays(int index) {
  const unsigned word = kLunarYearTable[index];
  int days = 0;
  for (int m = 0; m < monthCount(word); ++m) days += monthDays(word, m);
  return days;
}

QDate LunarTableBase() { return QDate(1900, 1, 31); }

QString WeekdayText(const QDate &day) {
  static const char *const names[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  if (!day.isValid()) return QString();
  // Sunday, 7, becomes 0 and so picks 星期天.
  return utf8(names[day.dayOfWeek() % 7]);  // Qt counts Monday 1 … Sunday 7
}

QString LunarDateText(const QDate &day) {
  if (!day.isValid()) return QString();
  const qint64 offset = LunarTableBase().daysTo(day);
  // Days before the base have no entry. Past the table's last year the loop ends, and the text is
  // empty too.
  if (offset < 0) return QString();
  qint64 passed = 0;
  for (int i = 0; i < LunarYearCount(); ++i) {
    const unsigned word = kLunarYearTable[i];
    const int leap = leapMonth(word);
    for (int m = 0; m < monthCount(word); ++m) {
      const int days = monthDays(word, m);
      // The date lies in month m once the days passed plus this month's length exceed the offset;
      // a dayIndex of 0 is 初一.
      if (passed + days > offset) {
        const int dayIndex = static_cast<int>(offset - passed);
        // Months after the leap one shift down by one name. With leap 6, index 6 is 闰六月 (n is 5)
        // and index 7 is 七月.
        const int n = (leap != 0 && m >= leap) ? m - 1 : m;
        const int year = kLunarFirstYear + i;  // the cycle counts from 甲子 = 4
        // For 2024, (2024-4)%10 = 0 gives 甲, and (2024-4)%12 = 4 gives 辰 and 龙.
        QString text = utf8(kStems[(year - 4) % 10]) + utf8(kBranches[(year - 4) % 12]) + QLatin1Char('(') +
                       utf8(kAnimals[(year - 4) % 12]) + QStringLiteral(")年");
        if (leap != 0 && m == leap) text += QStringLiteral("闰");
        return text + utf8(kMonths[n]) + QStringLiteral("月") + utf8(kDays[dayIndex]);
      }
      passed += days;
    }
  }
  return QString();
}
