#pragma once
// A failure message with the cause the program knows, on a line of its own
// below the fixed message: "同步失败！\n原因：无法设置系统时间（需要管理员权限）".
#include <QString>

inline QString FailureWithReason(const QString &message, const QString &reason) {
  const QString cause = reason.trimmed();
  return cause.isEmpty() ? message : message + QStringLiteral("\n原因：") + cause;
}
