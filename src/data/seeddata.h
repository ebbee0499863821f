#pragma once
// The first rows of a new data file: the administrator, the remembered login,
// the company placeholder, numbering rules, switches, grid columns, SMS
// settings and the installed print styles.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

bool InsertSeedRows(QSqlDatabase db, QString *error);

// Puts back the first rows the screens rely on and never insert themselves
// when a data file lacks them: switches (by key), numbering rules (by id),
// grid columns, and the single rows of the remembered login, the company and
// the SMS settings. Rows that are there stay as they are. What was put back
// is named in *restored. False on a database error.
bool RestoreMissingFirstRows(QSqlDatabase db, QStringList *restored, QString *error);
