#include "data/quickcheck.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QString QuickCheckProblems(QSqlDatabase db) {
  constexpr int kShownLines = 5;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("pragma quick_check(%1)").arg(kShownLines))) return q.lastError().text();
  QStringList lines;
  while (q.next()) lines << q.value(0).toString();
  if (q.lastError().isValid()) lines << q.lastError().text();
  if (lines == QStringList{QStringLiteral("ok")}) return QString();
  if (lines.isEmpty()) return QStringLiteral("检查没有结果");
  return lines.join(QLatin1Char('\n'));
}
