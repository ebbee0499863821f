#pragma once
// What the login dialog asks of the database: who may be listed, the
// remembered login, and the check of a name and password. Every value is
// bound, so apostrophes and SQL-looking text are stored and matched literally.
#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/staffstore.h"

class LoginThrottle;

// Names of staff listed in the login box (loginflag yes), sorted by name.
// Empty when the list can't be read.
QStringList LoginNames();

struct RememberedLogin {
  QString name;           // empty: nothing remembered
  bool hasToken = false;  // this user's token for this data file is valid
};

// First row of xt_userloginpwd, and whether the token file of this
// operating-system user matches its digest. Empty when nothing is remembered
// or the table can't be read.
RememberedLogin ReadRememberedLogin();

// With `remember`: a new token for `name` goes into the user's token file and
// its digest into xt_userloginpwd. Without: the row is emptied and the token
// file removed. A failure is ignored: logging in does not depend on it.
void WriteRememberedLogin(bool remember, const QString &name);

// The staff row with this name whose password matches (NULL or "" only an
// empty password). loginflag plays no part here. The first row by key wins
// when several match. Nothing when there is no match or the query fails.
std::optional<StaffLogin> CheckLogin(const QString &name, const QString &pwd);

// The remembered person when `name` is the remembered name and this user's
// token file matches the stored digest.
std::optional<StaffLogin> CheckRememberedLogin(const QString &name);

struct LoginAttempt {
  enum Result { Accepted, Refused, MustWait } result = Refused;
  StaffLogin staff;   // Accepted
  qint64 waitMs = 0;  // MustWait: how long the name has to wait
};

// One try at the login dialog: waits out the throttle, checks the password
// (or the remembered token when `byToken`), counts the failure or success and
// writes it to the system log under `name` ("what" names the kind of login).
LoginAttempt AttemptLogin(const QString &name, const QString &pwd, bool byToken, const QString &what,
                          LoginThrottle &throttle);

// Takes over the operator's run-time values (CurrentSession().operatorName, CurrentSession().operatorType, …).
void ApplyLogin(const StaffLogin &staff);
