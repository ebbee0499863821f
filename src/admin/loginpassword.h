#pragma once
// The operators' login passwords. aa_staff.loginpwd holds a salted hash
// (data/passwordhash.h); NULL and "" both mean "no password", which only an
// empty password opens. Every check of a password (login, unlock, change,
// reset) goes through VerifyStaffPassword.
#include <QString>
#include <optional>

// Longest password accepted for aa_staff.loginpwd.
inline constexpr int kMaxLoginPwdLength = 50;

// Key of the first staff row (by key) with this name whose password is
// `pwd`. Nothing when none matches; throws DbError when the table can't be
// read.
std::optional<qint64> VerifyStaffPassword(const QString &name, const QString &pwd);

enum class PasswordChange {
  Changed,
  RepeatDiffers,  // new and repeated password differ
  TooLong,        // new password longer than kMaxLoginPwdLength
  OldWrong,       // the old password does not match (or no such operator)
  Failed          // the update failed
};

// Checks in this order: repeat, length, old password; then stores the hash
// of the new one. A missing old password (NULL or "") accepts only an empty
// old password. The remembered login of that person stops working.
PasswordChange ChangeLoginPassword(const QString &name, const QString &oldPwd, const QString &newPwd,
                                   const QString &repeatPwd);

// True when a staff row of this name has that password.
bool OldPasswordMatches(const QString &name, const QString &oldPwd);

// Removes the password of `name` (it becomes ""), after the old password was
// verified. OldWrong, Failed (database error or no such row) or Changed.
PasswordChange ClearLoginPassword(const QString &name, const QString &oldPwd);
