#include "data/durability.h"

#include <QSqlError>
#include <QSqlQuery>

bool ApplyDurableCommits(QSqlDatabase db, QString *error) {
  QSqlQuery q(db);
  // journal_mode answers with the mode in force; a file left in WAL mode by
  // another tool is turned back to a rollback journal here.
  if (!q.exec(QStringLiteral("pragma journal_mode=delete")) || !q.next() ||
      q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
    if (error) *error = QStringLiteral("无法设置日志模式：") + q.lastError().text();
    return false;
  }
  q.finish();
  if (!q.exec(QStringLiteral("pragma synchronous=extra"))) {
    if (error) *error = QStringLiteral("无法设置同步写入：") + q.lastError().text();
    return false;
  }
  return true;
}

void ApplyCommitSync(QSqlDatabase db) { QSqlQuery(db).exec(QStringLiteral("pragma synchronous=extra")); }
