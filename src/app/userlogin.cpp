#include "app/userlogin.h"

#include <QSqlQuery>
#include <QVariant>

#include "app/runtime.h"
#include "data/sharedm.h"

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
  RememberedLogin r;
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("xt_userloginpwd"), QStringLiteral("name,pwd"), QStringLiteral("name asc"),
                  QString()))
    return r;
  if (q.next()) {
    r.name = q.value(0).toString();
    r.pwd = q.value(1).toString();
  }
  return r;
}

void WriteRememberedLogin(bool remember, const QString &name, const QString &pwd) {
  // The table holds a single row that is only ever updated, never replaced.
  ExecUpdate(QStringLiteral("xt_userloginpwd"), QStringLiteral("name=?,pwd=?"), QStringLiteral("1=1"),
             {remember ? name : QString(QLatin1String("")), remember ? pwd : QString(QLatin1String(""))});
}

std::optional<StaffLogin> CheckLogin(const QString &name, const QString &pwd) {
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("aa_staff"), QStringLiteral("name,type,idlemin,printpreview,defaultprint"),
                  QStringLiteral("staffid asc"), QStringLiteral(" and name=? and (loginpwd=? or loginpwd is null)"),
                  {name, pwd}))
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

void ApplyLogin(const StaffLogin &staff) {
  OpName = staff.name;
  OpType = staff.type;
  OpIdleMin = staff.idlemin;
  OpPrintPreview = staff.printpreview;
  OpDefaultPrint = staff.defaultprint;
}
