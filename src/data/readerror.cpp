/*
 * Builds and shows the read-failure message; ReadCompleted checks a finished query's last error
 * and shows that text when one was set.
 */
#include "data/readerror.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/messages.h"

QString ReadErrorText(const QString &cause) {
  return QStringLiteral("数据读取错误：%1\n数据文件可能已损坏，结果未显示。请由管理员修复数据文件或恢复备份。")
      .arg(cause);
}

void ShowReadError(const QString &cause) { ShowMessage(MsgKind::Error, QStringLiteral("错误"), ReadErrorText(cause)); }

bool ReadCompleted(const QSqlQuery &query) {
  if (!query.lastError().isValid()) return true;
  ShowReadError(query.lastError().text());
  return false;
}
