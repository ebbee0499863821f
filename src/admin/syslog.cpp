/*
 * Builds the filters of the system log window and reads or deletes xt_log lines.
 * SysLogSearchCondition adds the keyword test and then the clause of SysLogRangeCondition, and
 * LoadSysLog joins the result to its select with " and ".
 */
#include "admin/syslog.h"

#include <QSqlQuery>

#include "data/database.h"
#include "data/sqldialect.h"

namespace {
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

QStringList SysLogRangeItems() {
  return {QStringLiteral("今日日志"), QStringLiteral("本月日志"), QStringLiteral("全部日志")};
}

SqlCondition SysLogRangeCondition(SysLogRange range, const QDate &today) {
  SqlCondition c;
  switch (range) {
    case SysLogRange::Today:
      // opdate is "yyyy-MM-dd hh:mm:ss": a range on the text uses its index.
      c.And(QStringLiteral("opdate>=? and opdate<?"), {dayText(today), dayText(today.addDays(1))});
      break;
    case SysLogRange::ThisMonth: {
      const QDate first(today.year(), today.month(), 1);
      // addMonths rolls December over into January of the next year.
      c.And(QStringLiteral("opdate>=? and opdate<?"), {dayText(first), dayText(first.addMonths(1))});
      break;
    }
    case SysLogRange::All:
      // Keeps the condition non-empty, like "1=1" below, so the " and " that LoadSysLog puts
      // before it always joins a clause.
      c.And(QStringLiteral("logid>0"));
      break;
  }
  return c;
}

SqlCondition SysLogSearchCondition(const QString &keyword, SysLogRange range, const QDate &today) {
  SqlCondition c;
  if (keyword.isEmpty()) {
    c.And(QStringLiteral("1=1"));
  } else {
    const QString like = LikeMatch();
    const QString p = ContainsPattern(keyword);
    // The same pattern is bound four times, once per column's placeholder.
    c.And(QStringLiteral("(billcode") + like + QStringLiteral(" or opdate") + like + QStringLiteral(" or opcontent") +
              like + QStringLiteral(" or opname") + like + QLatin1Char(')'),
          {p, p, p, p});
  }
  const SqlCondition r = SysLogRangeCondition(range, today);
  c.And(r.sql, r.binds);
  return c;
}

bool LoadSysLog(const SqlCondition &condition, QList<SysLogRow> *rows) {
  rows->clear();
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("xt_log"), QStringLiteral("logid,opname,opdate,billcode,opcontent"),
                  QStringLiteral("logid desc"), QStringLiteral(" and ") + condition.sql, condition.binds))
    return false;
  // Columns are read in the select list's order, which is also the field order of SysLogRow.
  while (q.next())
    rows->append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString()});
  return true;
}

bool DeleteSysLogLine(qint64 logId) { return ExecDelete(QStringLiteral("xt_log"), QStringLiteral("logid=?"), {logId}); }
