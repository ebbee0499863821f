/*
 * Validates a DatabaseTarget before it is tried and builds the operator's text for the store in
 * use. SQLite targets always pass, and DatabaseTargetProblem returns the first problem it finds.
 */
#include "data/dbtargetcheck.h"

#include <QFileInfo>

QStringList SslModes() {
  return {QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
          QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
}

QString DatabaseTargetProblem(const DatabaseTarget &target) {
  if (!target.isServer()) return {};
  if (target.name.trimmed().isEmpty() && target.service.trimmed().isEmpty())
    return QStringLiteral("请填写数据库名（或服务名）！");
  if (target.port < 1 || target.port > 65535) return QStringLiteral("端口应在 1 到 65535 之间！");
  // The comparison is case-sensitive, so "Require" is refused.
  if (!target.sslMode.isEmpty() && !SslModes().contains(target.sslMode))
    return QStringLiteral("SSL 模式“%1”无法识别！").arg(target.sslMode);
  // Qt hands the options to libpq as one "key=value;key=value" list.
  if (target.service.contains(QLatin1Char(';'))) return QStringLiteral("服务名不能含有分号！");
  return {};
}

QString DescribeStore(const DatabaseTarget &target, const QString &dataFile) {
  // Only the data file's name is appended, not its folder, e.g. "本机数据文件 hotel.db". A server target
  // ignores dataFile.
  if (target.isServer() || dataFile.isEmpty()) return target.describe();
  return target.describe() + QLatin1Char(' ') + QFileInfo(dataFile).fileName();
}
