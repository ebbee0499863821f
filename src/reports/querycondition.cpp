/*
 * Builds the WHERE fragments of the receipt query from the range box, the quick search and the
 * advanced dialog. Each builder gathers its parts into an SqlCondition through And, which joins
 * them with " and " and appends their values in marker order, so the "?" markers and binds stay
 * aligned. Search texts pass through CleanSearchText and ContainsPattern before they are bound.
 * Line criteria become one subquery over ss_saledetail, so a single line must meet all of them.
 */
#include "reports/querycondition.h"

#include "data/sqldialect.h"

namespace {

// Dates are bound as "yyyy-MM-dd" text, the form billdate is compared in.
QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Field of ss_sale searched by each quick-search item; the two line items
// search ss_saledetail.
struct SearchField {
  const char *caption;
  const char *field;
  // True when the field belongs to ss_saledetail and is reached through a saleid subquery.
  bool line;
};

// The order here is the order of QuickSearchItems and so of the index passed to
// QuickSearchCondition. Index 15, the last, must stay "显示全部" to match kShowAllField; its empty
// field is never searched.
const SearchField kFields[] = {
    {"按单据编号查询", "billcode", false}, {"按开单日期查询", "billdate", false},
    {"按开单人查询", "opname", false},     {"按客户名称查询", "companyname", false},
    {"按联系人查询", "linkman", false},    {"按联系电话查询", "phone", false},
    {"按地址查询", "adr", false},          {"按证件号码查询", "idcard", false},
    {"按主管查询", "zgname", false},       {"按会计查询", "kjname", false},
    {"按收款人查询", "skrname", false},    {"按收款方式查询", "skfsname", false},
    {"按单据备注查询", "remark", false},   {"按入住房号查询", "tablecode", true},
    {"按入住备注查询", "remark", true},    {"显示全部", "", false},
};

}  // namespace

void SqlCondition::And(const QString &part, const QVariantList &values) {
  // The first part goes in bare and later parts follow " and ". Binds grow in step with the parts,
  // so their order follows the markers from left to right.
  sql += sql.isEmpty() ? part : QStringLiteral(" and ") + part;
  binds += values;
}

QStringList QueryRangeItems() {
  return {QStringLiteral("今日业务"), QStringLiteral("本月业务"), QStringLiteral("全部业务")};
}

QStringList QuickSearchItems() {
  QStringList items;
  for (const SearchField &f : kFields) items << QString::fromUtf8(f.caption);
  return items;
}

SqlCondition RangeCondition(QueryRange range, const QDate &today) {
  SqlCondition c;
  switch (range) {
    case QueryRange::Today:
      c.And(QStringLiteral("a.billdate=?"), {dateText(today)});
      break;
    case QueryRange::ThisMonth: {
      // A range on the text date lets the billdate index do the work.
      const QDate first(today.year(), today.month(), 1);
      // first.addMonths(1) is the first day of the next month, so the upper bound is exclusive; a
      // December range ends on the first of January of the next year.
      c.And(QStringLiteral("a.billdate>=? and a.billdate<?"), {dateText(first), dateText(first.addMonths(1))});
      break;
    }
    case QueryRange::All:
      // Keeps the fragment non-empty, so there is always a part to join after "and".
      c.And(QStringLiteral("a.saleid>0"));
      break;
  }
  return c;
}

QString CleanSearchText(const QString &text) {
  QString t = text;
  t.remove(QChar(0));
  return t;
}

QString SearchTextProblem(const QString &text) {
  if (CleanSearchText(text).size() <= kMaxSearchLength) return {};
  return QStringLiteral("查询内容过长（最多%1个字符），请缩短后再查询！").arg(kMaxSearchLength);
}

QString ContainsPattern(const QString &text) {
  QString t = CleanSearchText(text);
  // The backslash is doubled first; doing it after the % and _ steps would double the escapes they
  // add. Example: "50%_a" becomes "%50\%\_a%".
  t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  t.replace(QLatin1Char('%'), QLatin1String("\\%"));
  t.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + t + QLatin1Char('%');
}

bool QuickSearchCondition(int field, const QString &typed, QueryRange range, const QDate &today, SqlCondition *out) {
  const QString text = CleanSearchText(typed);
  // The cleaned text is measured, so NUL characters don't count toward kMaxSearchLength.
  if (!SearchTextProblem(text).isEmpty()) return false;
  SqlCondition c;
  // An index outside 0..15 falls back to the first field rather than reading past kFields.
  if (field < 0 || field > kShowAllField) field = 0;
  if (text.isEmpty()) {
    c.And(QStringLiteral("1=1"));
  } else if (field == kShowAllField) {
    return false;
  } else {
    const SearchField &f = kFields[field];
    const QString column = QString::fromLatin1(f.field);
    // A line field lists receipts with at least one matching line, each receipt once however many
    // of its lines match.
    if (f.line)
      c.And(QStringLiteral("a.saleid in (select b.saleid from ss_saledetail b where b.") + column + LikeMatch() +
                QLatin1Char(')'),
            {ContainsPattern(text)});
    else
      c.And(QStringLiteral("a.") + column + LikeMatch(), {ContainsPattern(text)});
  }
  // The range part follows the search part, so its binds come after the pattern's; out is written
  // only on success.
  const SqlCondition r = RangeCondition(range, today);
  c.And(r.sql, r.binds);
  *out = c;
  return true;
}

SqlCondition AdvancedCondition(const AdvancedCriteria &k) {
  SqlCondition c;
  // "1=1" keeps the fragment non-empty when no criterion is ticked.
  c.And(QStringLiteral("1=1"));
  if (k.billDate.on)
    c.And(QStringLiteral("a.billdate>=? and a.billdate<=?"), {dateText(k.billDate.from), dateText(k.billDate.to)});
  // Each criterion is paired with the ss_sale field it searches, in dialog order, which is also
  // the order of their binds.
  const std::pair<const TextCriterion *, const char *> header[] = {
      {&k.billCode, "billcode"}, {&k.opName, "opname"},    {&k.company, "companyname"}, {&k.linkman, "linkman"},
      {&k.phone, "phone"},       {&k.idCard, "idcard"},    {&k.zgName, "zgname"},       {&k.kjName, "kjname"},
      {&k.skrName, "skrname"},   {&k.skfsName, "skfsname"}};
  // Only a criterion that is ticked and has a text adds a part; a ticked empty box is ignored.
  for (const auto &[criterion, field] : header)
    if (criterion->used())
      c.And(QStringLiteral("a.") + QString::fromLatin1(field) + LikeMatch(), {ContainsPattern(criterion->text)});

  // Line times hold a time of day; the upper bound is 00:00 of the day.
  SqlCondition line;
  // The bounds are compared as the texts "yyyy-MM-dd" and "yyyy-MM-dd 00:00:00", so a line time
  // after midnight of the last day is above the upper bound.
  if (k.inDate.on)
    line.And(QStringLiteral("y.indate>=? and y.indate<=?"),
             {dateText(k.inDate.from), dateText(k.inDate.to) + QStringLiteral(" 00:00:00")});
  if (k.outDate.on)
    line.And(QStringLiteral("y.outdate>=? and y.outdate<=?"),
             {dateText(k.outDate.from), dateText(k.outDate.to) + QStringLiteral(" 00:00:00")});
  if (k.room.used()) line.And(QStringLiteral("y.tablecode") + LikeMatch(), {ContainsPattern(k.room.text)});
  if (k.lineRemark.used()) line.And(QStringLiteral("y.remark") + LikeMatch(), {ContainsPattern(k.lineRemark.text)});
  // All line parts share the one alias y, so room, remark and times must hold on the same line,
  // not on different lines of the receipt.
  if (!line.sql.isEmpty())
    c.And(QStringLiteral("a.saleid in (select y.saleid from ss_saledetail y where ") + line.sql + QLatin1Char(')'),
          line.binds);
  return c;
}
