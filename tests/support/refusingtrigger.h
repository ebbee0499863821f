#pragma once
// A database that refuses some writes, to test how a failed statement is
// handled: a trigger that aborts the statement, on the data file and on a
// server alike.
#include <QString>

// Aborts every `event` ("insert", "update" or "delete") on `table`, or only
// the rows meeting `when` (a condition on new.* or old.*). Throws DbError.
void AddRefusingTrigger(const QString &name, const QString &table, const QString &event,
                        const QString &when = QString());
void DropRefusingTrigger(const QString &name, const QString &table);
