#pragma once
// Conditions of the receipt query: the range box, the quick one-field search
// and the advanced query dialog. Each gives an SQL fragment over "ss_sale a"
// with "?" markers and the values to bind, so search texts (apostrophes, %
// and _ included) are matched literally.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct SqlCondition {
  QString sql;  // without the leading " and "
  QVariantList binds;
  void And(const QString &part, const QVariantList &values = {});
};

enum class QueryRange { Today = 0, ThisMonth = 1, All = 2 };

// "今日业务", "本月业务", "全部业务".
QStringList QueryRangeItems();
// The 16 items of the search field box, "显示全部" last.
QStringList QuickSearchItems();
inline constexpr int kShowAllField = 15;

SqlCondition RangeCondition(QueryRange range, const QDate &today);

// Longest search text taken; longer texts can't be in any field and would
// exceed what the database accepts as a pattern.
inline constexpr int kMaxSearchLength = 1000;

// The text as searched: NUL characters removed (the database would end the
// pattern there and match far too much).
QString CleanSearchText(const QString &text);
// "查询内容过长…" for a text over kMaxSearchLength, else empty.
QString SearchTextProblem(const QString &text);

// The search of "查询": the chosen field's condition (or "1=1" for an empty
// text) followed by the range. False for "显示全部" with a text, and for a
// text SearchTextProblem refuses: the search then does nothing.
bool QuickSearchCondition(int field, const QString &text, QueryRange range, const QDate &today, SqlCondition *out);

// "%" + text + "%" with %, _ and the escape character itself escaped, for
// "like ? escape '\'".
QString ContainsPattern(const QString &text);

struct TextCriterion {
  bool on = false;
  QString text;
  bool used() const { return on && !text.isEmpty(); }
};

struct DateCriterion {
  bool on = false;
  QDate from;
  QDate to;
};

// The ticked criteria of "高级查询".
struct AdvancedCriteria {
  DateCriterion billDate;  // 开单日期
  DateCriterion inDate;    // 入住时间 (line)
  DateCriterion outDate;   // 退房时间 (line)
  TextCriterion billCode, opName, company, linkman, phone, idCard, zgName, kjName, skrName, skfsName;
  TextCriterion room, lineRemark;  // line criteria
};

// "1=1", the header criteria in dialog order, then one line condition that a
// single line of the receipt must meet as a whole. A date range up to D ends
// at 00:00 of D for the line times.
SqlCondition AdvancedCondition(const AdvancedCriteria &criteria);
