#pragma once
// Upgrade of a data file written by a version that kept passwords in plain
// text: each plain aa_staff.loginpwd becomes its hash ("" and NULL stay "no
// password") and a remembered plain password in xt_userloginpwd is dropped.
// Values that are hashes already are left alone, so it can run on every open.
#include <QSqlDatabase>
#include <QString>

// Runs inside the caller's transaction on `db`; false with *error when a
// statement or a hash failed (the caller rolls back). *changed counts the
// rewritten passwords.
bool HashPlainPasswords(QSqlDatabase db, QString *error, int *changed = nullptr);
