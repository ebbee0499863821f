#pragma once
// What opening a data file does after its check: puts back missing first
// rows, so that no screen meets an empty grid setup, switch or rule.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs the steps in one transaction. Findings the operator should know
// (first rows put back) are appended to *notes as texts to show. False, with
// nothing changed, on a database error.
bool UpgradeDataFile(QSqlDatabase db, QStringList *notes, QString *error);
