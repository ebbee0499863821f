#pragma once
// What the login dialog asks of the database: who may be listed, the
// remembered login, and the check of a name and password. Every value is
// bound, so apostrophes and SQL-looking text are stored and matched literally.
#include <QString>
#include <QStringList>
#include <optional>

// Names of staff listed in the login box (loginflag yes), sorted by name.
// Empty when the list can't be read.
QStringList LoginNames();

struct RememberedLogin {
  QString name;  // empty: nothing remembered
  QString pwd;
};

// First row of xt_userloginpwd; empty when nothing is remembered or the
// table can't be read.
RememberedLogin ReadRememberedLogin();

// Stores name and password when `remember` is set, otherwise empties the
// remembered row. A failure is ignored: logging in does not depend on it.
void WriteRememberedLogin(bool remember, const QString &name, const QString &pwd);

struct StaffLogin {
  QString name;
  QString type;
  int idlemin = 0;
  bool printpreview = false;
  bool defaultprint = false;
};

// The staff row with this name whose password matches; a NULL password
// matches any password. loginflag plays no part here. The first row by key
// wins when several match. Nothing when there is no match or the query fails.
std::optional<StaffLogin> CheckLogin(const QString &name, const QString &pwd);

// Takes over the operator's run-time values (OpName, OpType, …).
void ApplyLogin(const StaffLogin &staff);
