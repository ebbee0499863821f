#pragma once
// Checks of a whole data file beyond "it opens": every table and column a new
// file of this program has, and an administrator who can log in.
#include <QSqlDatabase>
#include <QString>

// True when `db` has every table and column that CreateSchema makes. The
// message lists what is missing.
bool CheckFullSchema(QSqlDatabase db, QString *error);

// True when `db` holds at least one administrator (type contains "管理员")
// with a name and a password this program can check.
bool HasLoginAdministrator(QSqlDatabase db, QString *error);
