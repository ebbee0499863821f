/*
 * Appends the log row through AppendLogOn inside its own Transaction and drops any DbError.
 */
#include "admin/accountlog.h"

#include "data/database.h"

void LogAccountEvent(const QString &name, const QString &content) {
  try {
    Transaction t;
    AppendLogOn(DbConnection(), name, content, QStringLiteral(""), -1, 0);
    t.Commit();
  } catch (const DbError &) {
  }
}
