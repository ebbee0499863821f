#pragma once
// Weekday and Chinese lunar date texts for the status bar.
#include <QDate>
#include <QString>

// "星期天", "星期一" … "星期六".
QString WeekdayText(const QDate &day);

// Lunar date such as "丁酉(鸡)年闰六月初十"; empty outside the years the
// table covers (lunar years 1900 to 2100, i.e. 1900-01-31 to 2101-01-28).
QString LunarDateText(const QDate &day);

// The table behind LunarDateText, one word per lunar year from 1900 on:
// bits 16-19 the leap month (0: none); the low 12 or 13 bits the months in
// order, leap month included, a set bit meaning 30 days.
inline constexpr int kLunarFirstYear = 1900;
int LunarYearCount();
unsigned LunarYearWord(int index);
// Days in the lunar year of the given table index.
int LunarYearDays(int index);
// Solar date of the first day of the table (lunar new year 1900).
QDate LunarTableBase();
