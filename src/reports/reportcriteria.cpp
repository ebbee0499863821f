/*
 * Builds the SqlCondition of the report criteria: the bill date range first, then the in and out
 * line time ranges, then each used text criterion as a contains match on its field. Each fragment
 * is joined with And, and its bound values follow in the same order.
 */
#include "reports/reportcriteria.h"

#include "data/sqldialect.h"

namespace {

QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

SqlCondition BillDateCondition(const QDate &from, const QDate &to) {
  SqlCondition c;
  c.And(QStringLiteral("b.billdate>=? and b.billdate<=?"), {dateText(from), dateText(to)});
  return c;
}

SqlCondition ReportCondition(const ReportCriteria &k) {
  SqlCondition c;
  // The condition is still empty here, so assigning the bill date condition is the same as adding
  // it first.
  if (k.billDate.on) c = BillDateCondition(k.billDate.from, k.billDate.to);
  // Line times carry a time of day; the upper bound is 00:00 of the day.
  if (k.inDate.on)
    c.And(QStringLiteral("a.indate>=? and a.indate<=?"),
          {dateText(k.inDate.from), dateText(k.inDate.to) + QStringLiteral(" 00:00:00")});
  if (k.outDate.on)
    c.And(QStringLiteral("a.outdate>=? and a.outdate<=?"),
          {dateText(k.outDate.from), dateText(k.outDate.to) + QStringLiteral(" 00:00:00")});
  // The order of this array is the order in which the fragments and their "?" values are added.
  const std::pair<const TextCriterion *, const char *> texts[] = {
      {&k.billCode, "b.billcode"}, {&k.opName, "b.opname"},   {&k.company, "b.companyname"}, {&k.zgName, "b.zgname"},
      {&k.kjName, "b.kjname"},     {&k.skrName, "b.skrname"}, {&k.skfsName, "b.skfsname"},   {&k.room, "a.tablecode"}};
  for (const auto &[criterion, field] : texts)
    if (criterion->used()) c.And(QString::fromLatin1(field) + LikeMatch(), {ContainsPattern(criterion->text)});
  return c;
}
