/*
 * Rewrites plain passwords in aa_staff as hashes, then blanks remembered passwords in
 * xt_userloginpwd that are not token hashes, all on the caller's connection. Each table is read
 * fully into a list, and its query is finished before any update runs.
 */
#include "data/passwordupgrade.h"

#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "data/passwordhash.h"
#include "data/remembertokenhash.h"

bool HashPlainPasswords(QSqlDatabase db, QString *error, int *changed) {
  auto fail = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  if (changed) *changed = 0;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select staffid,loginpwd from aa_staff where loginpwd is not null and loginpwd<>''")))
    return fail(q.lastError().text());
  QList<QPair<qint64, QString>> plain;
  while (q.next()) {
    const QString value = q.value(1).toString();
    // Only values that IsPasswordHash rejects are rewritten, which keeps the upgrade repeatable;
    // the select already skips NULL and empty values.
    if (!IsPasswordHash(value)) plain.append({q.value(0).toLongLong(), value});
  }
  q.finish();
  QSqlQuery update(db);
  if (!update.prepare(QStringLiteral("update aa_staff set loginpwd=? where staffid=?")))
    return fail(update.lastError().text());
  for (const auto &row : plain) {
    const QString hash = HashPassword(row.second);
    // A failed hash stops the upgrade at once and *changed stays 0, since it is set only after
    // every row is updated.
    if (hash.isEmpty()) return fail(QStringLiteral("无法生成密码摘要"));
    update.bindValue(0, hash);
    update.bindValue(1, row.first);
    if (!update.exec()) return fail(update.lastError().text());
  }
  if (changed) *changed = plain.size();

  // The remembered login held the password itself; only a token's hash may
  // stay there. The remembered name is kept, so it is still offered.
  QSqlQuery remembered(db);
  if (!remembered.exec(QStringLiteral("select rowid,pwd from xt_userloginpwd where pwd is not null and pwd<>''")))
    return fail(remembered.lastError().text());
  QList<qint64> stale;
  while (remembered.next())
    if (!IsLoginTokenHash(remembered.value(1).toString())) stale.append(remembered.value(0).toLongLong());
  remembered.finish();
  for (qint64 rowid : stale) {
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("update xt_userloginpwd set pwd='' where rowid=?"));
    clear.addBindValue(rowid);
    if (!clear.exec()) return fail(clear.lastError().text());
  }
  return true;
}
