#include "admin/loginpassword.h"

#include "data/sharedm.h"

namespace {
// A null text would be bound as NULL; the passwords are always texts.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// ExecUpdate on aa_staff by name; false when it failed or touched no row, so
// that a vanished operator is never told that the password was changed.
bool updatePassword(const QString &name, const QString &pwd) {
  try {
    Transaction t;
    QSqlQuery q = ExecSql(QStringLiteral("update aa_staff set loginpwd=? where name=?"), {text(pwd), name});
    if (q.numRowsAffected() <= 0) return false;
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}
}  // namespace

bool OldPasswordMatches(const QString &name, const QString &oldPwd) {
  try {
    const QVariant count =
        QueryValue(QStringLiteral("select count(staffid) as iCnt from aa_staff where name=? and "
                                  "(loginpwd=? or loginpwd is null)"),
                   {name, text(oldPwd)});
    return count.toLongLong() > 0;
  } catch (const DbError &) {
    return false;
  }
}

PasswordChange ChangeLoginPassword(const QString &name, const QString &oldPwd, const QString &newPwd,
                                   const QString &repeatPwd) {
  if (newPwd != repeatPwd) return PasswordChange::RepeatDiffers;
  if (newPwd.size() > kMaxLoginPwdLength) return PasswordChange::TooLong;
  if (!OldPasswordMatches(name, oldPwd)) return PasswordChange::OldWrong;
  return updatePassword(name, newPwd) ? PasswordChange::Changed : PasswordChange::Failed;
}

bool ClearLoginPassword(const QString &name) { return updatePassword(name, QStringLiteral("")); }
