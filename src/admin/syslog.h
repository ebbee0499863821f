#pragma once
// The system log (every xt_log line): the range and keyword filters of
// "系统日志", reading the lines newest first and deleting single lines. The
// keyword is bound as a "like" pattern, so %, _ and apostrophes match
// literally.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "reports/querycondition.h"

enum class SysLogRange { Today = 0, ThisMonth = 1, All = 2 };

// "今日日志", "本月日志", "全部日志".
QStringList SysLogRangeItems();

// The range alone (changing the range box): the day or month of `today` by
// opdate, or every line.
SqlCondition SysLogRangeCondition(SysLogRange range, const QDate &today);
// "查询": an empty keyword gives "1=1"; otherwise lines whose bill number,
// time, event or operator contains the keyword; then the range.
SqlCondition SysLogSearchCondition(const QString &keyword, SysLogRange range, const QDate &today);

struct SysLogRow {
  qint64 logId = 0;
  QString opName;
  QString opDate;
  QString billCode;
  QString opContent;
};

// The lines meeting the condition, newest (highest logid) first. False when
// the read failed; the list is then empty.
bool LoadSysLog(const SqlCondition &condition, QList<SysLogRow> *rows);

// Deletes one line by its logid; false when the delete failed.
bool DeleteSysLogLine(qint64 logId);
