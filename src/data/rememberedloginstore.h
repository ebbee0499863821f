#pragma once
// The remembered login, xt_userloginpwd: a single row with the name the
// login dialog remembers and the digest of that person's login token (""
// when none). The row is only ever updated, never replaced. Each function
// runs on `db`, inside the caller's transaction where it writes, and throws
// DbError when its statement fails.
#include <QSqlDatabase>
#include <QString>

struct RememberedLoginRow {
  QString name;       // empty: nothing remembered
  QString tokenHash;  // pwd
};

// The first row by name; an empty row when the table has none.
RememberedLoginRow ReadRememberedLoginRow(const QSqlDatabase &db);
// Stores the name and token digest.
void StoreRememberedLoginRow(const QSqlDatabase &db, const QString &name, const QString &tokenHash);
// Empties the token digest when `name` is remembered, so that its token no
// longer logs in.
void ForgetRememberedToken(const QSqlDatabase &db, const QString &name);
