/*
 * Reads and updates the remembered-login row through ExecSqlOn, passing names and digests as bound
 * values rather than pasting them into the SQL.
 */
#include "data/rememberedloginstore.h"

#include <QSqlQuery>

#include "data/database.h"

RememberedLoginRow ReadRememberedLoginRow(const QSqlDatabase &db) {
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select name,pwd from xt_userloginpwd order by name asc"));
  RememberedLoginRow r;
  if (q.next()) {
    r.name = q.value(0).toString();
    r.tokenHash = q.value(1).toString();
  }
  return r;
}

void StoreRememberedLoginRow(const QSqlDatabase &db, const QString &name, const QString &tokenHash) {
  // With no where clause every row of the table takes the new name and digest, which keeps the
  // single-row layout in step.
  ExecSqlOn(db, QStringLiteral("update xt_userloginpwd set name=?,pwd=?"), {name, tokenHash});
}

void ForgetRememberedToken(const QSqlDatabase &db, const QString &name) {
  ExecSqlOn(db, QStringLiteral("update xt_userloginpwd set pwd='' where name=?"), {name});
}
