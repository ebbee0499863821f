#include "app/userlogin.h"

#include <QSqlQuery>
#include <QVariant>

#include "admin/accountlog.h"
#include "admin/loginpassword.h"
#include "app/loginthrottle.h"
#include "app/logintoken.h"
#include "core/session.h"
#include "data/database.h"
#include "data/remembertokenhash.h"

namespace {
std::optional<StaffLogin> staffById(qint64 staffid) {
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("aa_staff"), QStringLiteral("name,type,idlemin,printpreview,defaultprint"),
                  QString(), QStringLiteral(" and staffid=?"), {staffid}))
    return std::nullopt;
  if (!q.next()) return std::nullopt;
  StaffLogin s;
  s.name = q.value(0).toString();
  s.type = q.value(1).toString();
  s.idlemin = q.value(2).toInt();
  s.printpreview = IsYes(q.value(3));
  s.defaultprint = IsYes(q.value(4));
  return s;
}

struct RememberedRow {
  QString name;
  QString tokenHash;
};

RememberedRow rememberedRow() {
  RememberedRow r;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("xt_userloginpwd"), QStringLiteral("name,pwd"), QStringLiteral("name asc"),
                  QString()))
    return r;
  if (q.next()) {
    r.name = q.value(0).toString();
    r.tokenHash = q.value(1).toString();
  }
  return r;
}

bool tokenMatches(const RememberedRow &row) {
  return !row.name.isEmpty() && LoginTokenMatches(ReadLoginToken(TheDatabase().FilePath()), row.tokenHash);
}
}  // namespace

QStringList LoginNames() {
  QStringList names;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("aa_staff"), QStringLiteral("name"), QStringLiteral("name asc"),
                  QStringLiteral(" and loginflag<>0")))
    return names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

RememberedLogin ReadRememberedLogin() {
  const RememberedRow row = rememberedRow();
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
    if (WriteLoginToken(dataFile, token)) digest = LoginTokenHash(token);
  } else {
    RemoveLoginToken(dataFile);
  }
  // The table holds a single row that is only ever updated, never replaced.
  ExecUpdate(QStringLiteral("xt_userloginpwd"), QStringLiteral("name=?,pwd=?"), QStringLiteral("1=1"),
             {remember ? name : QString(QLatin1String("")), digest});
}

std::optional<StaffLogin> CheckLogin(const QString &name, const QString &pwd) {
  try {
    const std::optional<qint64> id = VerifyStaffPassword(name, pwd);
    if (!id) return std::nullopt;
    return staffById(*id);
  } catch (const DbError &) {
    return std::nullopt;
  }
}

std::optional<StaffLogin> CheckRememberedLogin(const QString &name) {
  const RememberedRow row = rememberedRow();
  if (row.name != name || !tokenMatches(row)) return std::nullopt;
  try {
    const QVariant id =
        QueryValue(QStringLiteral("select staffid from aa_staff where name=? order by staffid asc"), {name});
    if (!id.isValid()) return std::nullopt;
    return staffById(id.toLongLong());
  } catch (const DbError &) {
    return std::nullopt;
  }
}

LoginAttempt AttemptLogin(const QString &name, const QString &pwd, bool byToken, const QString &what,
                          LoginThrottle &throttle) {
  LoginAttempt a;
  a.waitMs = throttle.WaitMs(name);
  if (a.waitMs > 0) {
    a.result = LoginAttempt::MustWait;
    return a;
  }
  const std::optional<StaffLogin> staff = byToken ? CheckRememberedLogin(name) : CheckLogin(name, pwd);
  if (!staff) {
    throttle.RecordFailure(name);
    LogAccountEvent(name, QStringLiteral("【") + what + QStringLiteral("】失败"));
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
