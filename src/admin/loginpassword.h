#pragma once
// The operator's own login password (aa_staff.loginpwd, plain text; NULL and
// "" both mean no password). Every value is bound, so apostrophes and other
// SQL-looking text are stored and matched literally.
#include <QString>

// Longest password written to aa_staff.loginpwd.
inline constexpr int kMaxLoginPwdLength = 50;

enum class PasswordChange {
  Changed,
  RepeatDiffers,  // new and repeated password differ
  TooLong,        // new password longer than kMaxLoginPwdLength
  OldWrong,       // the old password does not match (or no such operator)
  Failed          // the update failed
};

// Checks in this order: repeat, length, old password; then stores the new
// one. A stored NULL password accepts any old password, a stored empty one
// only an empty old password.
PasswordChange ChangeLoginPassword(const QString &name, const QString &oldPwd, const QString &newPwd,
                                   const QString &repeatPwd);

// True when a staff row of this name has that password (NULL matches all).
bool OldPasswordMatches(const QString &name, const QString &oldPwd);

// Sets the password of `name` to the empty text without asking the old one.
// False when the update failed or no staff row has that name.
bool ClearLoginPassword(const QString &name);
