#pragma once
// Logins, failed logins and password changes go into the system log (xt_log,
// system entry) under the name that was tried, with the time. A password
// never does.
#include <QString>

// Appends one xt_log row with opname `name`; its own transaction. A failure
// is swallowed: logging never stops a login.
void LogAccountEvent(const QString &name, const QString &content);
