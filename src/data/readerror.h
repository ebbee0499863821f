#pragma once
// A list or report whose rows could not all be read (a damaged data file, a
// locked or vanished database) must not pass for a complete one: the reader
// drops what it has and tells the operator why through this box.
#include <QString>

class QSqlQuery;

// "数据读取错误：<cause>" and what to do about it.
QString ReadErrorText(const QString &cause);
// Shows ReadErrorText as an error box.
void ShowReadError(const QString &cause);

// After a query's rows were stepped through (or it failed to start): true
// when nothing went wrong, else the operator is told and false comes back.
bool ReadCompleted(const QSqlQuery &query);
