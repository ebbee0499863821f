/*
 * Installs and removes a trigger that aborts writes, in the form the open store understands. On a
 * server (OnServer()) it is a PL/pgSQL function that raises an exception, plus a row trigger that
 * calls it. Otherwise it is a SQLite trigger that calls raise(abort). Add and drop take the same
 * name, since on a server both the function and the trigger carry it.
 */
#include "support/refusingtrigger.h"

#include "data/database.h"
#include "data/sqldialect.h"

void AddRefusingTrigger(const QString &name, const QString &table, const QString &event, const QString &when) {
  if (OnServer()) {
    ExecSql(QStringLiteral("create function %1() returns trigger language plpgsql as "
                           "$$ begin raise exception 'refused'; end $$")
                .arg(name));
    ExecSql(QStringLiteral("create trigger %1 before %2 on %3 for each row %4 execute function %1()")
                .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("when (%1)").arg(when)));
    return;
  }
  // SQLite takes the body inline, and `when` is appended without parentheses.
  ExecSql(QStringLiteral("create trigger %1 before %2 on %3 %4 begin select raise(abort, 'refused'); end")
              .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("when ") + when));
}

void DropRefusingTrigger(const QString &name, const QString &table) {
  if (OnServer()) {
    ExecSql(QStringLiteral("drop trigger %1 on %2").arg(name, table));
    // The function goes after the trigger, because the trigger depends on it.
    ExecSql(QStringLiteral("drop function %1()").arg(name));
    return;
  }
  // The SQLite form needs only the trigger name; `table` is not used here.
  ExecSql(QStringLiteral("drop trigger %1").arg(name));
}
