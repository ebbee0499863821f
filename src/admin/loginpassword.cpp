#include "admin/loginpassword.h"

#include "admin/accountlog.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/rememberedloginstore.h"
#include "masterdata/staffstore.h"

namespace {
// Stores `hash` ("" for no password) for every row of `name` and forgets a
// remembered login of that person, in one transaction. False when it failed
// or touched no row, so that a vanished operator is never told that the
// password was changed.
bool storePassword(const QString &name, const QString &hash) {
  try {
    Transaction t;
    if (StoreStaffPasswordHash(DbConnection(), name, hash) <= 0) return false;
    ForgetRememberedToken(DbConnection(), name);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}
}  // namespace

std::optional<qint64> VerifyStaffPassword(const QString &name, const QString &pwd) {
  return StaffIdWithPassword(DbConnection(), name, pwd);
}

bool OldPasswordMatches(const QString &name, const QString &oldPwd) {
  try {
    return VerifyStaffPassword(name, oldPwd).has_value();
  } catch (const DbError &) {
    return false;
  }
}

PasswordChange ChangeLoginPassword(const QString &name, const QString &oldPwd, const QString &newPwd,
                                   const QString &repeatPwd) {
  if (newPwd != repeatPwd) return PasswordChange::RepeatDiffers;
  if (newPwd.size() > kMaxLoginPwdLength) return PasswordChange::TooLong;
  if (!OldPasswordMatches(name, oldPwd)) {
    LogAccountEvent(name, QStringLiteral("【修改密码】旧密码错误"));
    return PasswordChange::OldWrong;
  }
  const QString hash = HashPassword(newPwd);
  if (hash.isEmpty() != newPwd.isEmpty() || !storePassword(name, hash)) return PasswordChange::Failed;
  LogAccountEvent(name, QStringLiteral("【修改密码】成功"));
  return PasswordChange::Changed;
}

PasswordChange ClearLoginPassword(const QString &name, const QString &oldPwd) {
  if (!OldPasswordMatches(name, oldPwd)) {
    bool known = false;
    try {
      known = StaffNameExists(DbConnection(), name);
    } catch (const DbError &) {
    }
    if (!known) return PasswordChange::Failed;
    LogAccountEvent(name, QStringLiteral("【重置密码】旧密码错误"));
    return PasswordChange::OldWrong;
  }
  if (!storePassword(name, QStringLiteral(""))) return PasswordChange::Failed;
  LogAccountEvent(name, QStringLiteral("【重置密码】成功"));
  return PasswordChange::Changed;
}
