#pragma once
// The first rows of a new data file: the administrator, the remembered login,
// the company placeholder, numbering rules, switches, grid columns, SMS
// settings and the installed print styles.
#include <QSqlDatabase>
#include <QString>

bool InsertSeedRows(QSqlDatabase db, QString *error);
