/*
 * Wraps the database and token-file calls the login dialog needs. A DbError is caught and turned
 * into an empty list, an empty remembered login or no match, so a failed query refuses the login
 * instead of throwing. A remembered login has two halves: a token in a file found by the data
 * file's path, and its digest in the stored row. tokenMatches compares them. AttemptLogin asks the
 * throttle before any check, then counts and logs the outcome.
 */
#include "app/userlogin.h"

#include "admin/accountlog.h"
#include "admin/loginpassword.h"
#include "app/loginthrottle.h"
#include "app/logintoken.h"
#include "core/session.h"
#include "data/database.h"
#include "data/rememberedloginstore.h"
#include "data/remembertokenhash.h"

namespace {
RememberedLoginRow rememberedRow() {
  try {
    return ReadRememberedLoginRow(DbConnection());
  } catch (const DbError &) {
    return {};
  }
}

// An empty remembered name means nothing is remembered, so the token file isn't read at all.
bool tokenMatches(const RememberedLoginRow &row) {
  return !row.name.isEmpty() && LoginTokenMatches(ReadLoginToken(TheDatabase().FilePath()), row.tokenHash);
}
}  // namespace

QStringList LoginNames() {
  try {
    return ReadLoginNames(DbConnection());
  } catch (const DbError &) {
    return {};
  }
}

RememberedLogin ReadRememberedLogin() {
  const RememberedLoginRow row = rememberedRow();
  RememberedLogin r;
  r.name = row.name;
  r.hasToken = tokenMatches(row);
  return r;
}

void WriteRememberedLogin(bool remember, const QString &name) {
  const QString dataFile = TheDatabase().FilePath();
  QString digest = QStringLiteral("");
  if (remember) {
    const QByteArray token = NewLoginToken();
    // The digest is replaced only when the new token file was written. Otherwise the stored row
    // gets the digest as initialised, with no new token.
    if (WriteLoginToken(dataFile, token)) digest = LoginTokenHash(token);
  } else {
    RemoveLoginToken(dataFile);
  }
  try {
    // The row is written inside a transaction committed only on success. A DbError skips the
    // commit and is ignored.
    Transaction t;
    StoreRememberedLoginRow(DbConnection(), remember ? name : QString(QLatin1String("")), digest);
    t.Commit();
  } catch (const DbError &) {
  }
}

std::optional<StaffLogin> CheckLogin(const QString &name, const QString &pwd) {
  try {
    const std::optional<qint64> id = VerifyStaffPassword(name, pwd);
    if (!id) return std::nullopt;
    return ReadStaffLogin(DbConnection(), *id);
  } catch (const DbError &) {
    return std::nullopt;
  }
}

std::optional<StaffLogin> CheckRememberedLogin(const QString &name) {
  const RememberedLoginRow row = rememberedRow();
  // The remembered name must equal the name entered, and the token must match. Only then is the
  // staff row read.
  if (row.name != name || !tokenMatches(row)) return std::nullopt;
  try {
    // The first staff id with that name is the one logged in.
    const std::optional<qint64> id = FirstStaffIdNamed(DbConnection(), name);
    if (!id) return std::nullopt;
    return ReadStaffLogin(DbConnection(), *id);
  } catch (const DbError &) {
    return std::nullopt;
  }
}

LoginAttempt AttemptLogin(const QString &name, const QString &pwd, bool byToken, const QString &what,
                          LoginThrottle &throttle) {
  LoginAttempt a;
  // While the name must wait, nothing is checked and no failure is counted.
  a.waitMs = throttle.WaitMs(name);
  if (a.waitMs > 0) {
    a.result = LoginAttempt::MustWait;
    return a;
  }
  const std::optional<StaffLogin> staff = byToken ? CheckRememberedLogin(name) : CheckLogin(name, pwd);
  if (!staff) {
    throttle.RecordFailure(name);
    LogAccountEvent(name, QStringLiteral("【") + what + QStringLiteral("】失败"));
    // The attempt keeps its default result, Refused.
    return a;
  }
  throttle.RecordSuccess(name);
  LogAccountEvent(staff->name, QStringLiteral("【") + what + QStringLiteral("】成功"));
  a.result = LoginAttempt::Accepted;
  a.staff = *staff;
  return a;
}

void ApplyLogin(const StaffLogin &staff) {
  CurrentSession().operatorName = staff.name;
  CurrentSession().operatorType = staff.type;
  CurrentSession().idleMinutes = staff.idlemin;
  CurrentSession().printPreview = staff.printpreview;
  CurrentSession().printAfterSave = staff.defaultprint;
}
