#pragma once
// What opening a data file does after its check: brings an older file up to
// this program's version (PRAGMA user_version), enforces unique receipt
// numbers where the stored ones allow it, turns plain-text passwords into
// hashes and puts back missing first rows.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs the steps in one transaction. Findings the operator should know
// (receipt numbers stored more than once, first rows put back) are appended
// to *notes as texts to show. False, with nothing changed, on a database error.
bool UpgradeDataFile(QSqlDatabase db, QStringList *notes, QString *error);

// Makes ss_sale.billcode unique by index unless stored numbers repeat; then
// each repeated number is listed in *repeated with its count (at most `limit`
// numbers, then how many more there are) and the plain index stays.
enum class BillCodeIndex { Unique, Repeated, Failed };
BillCodeIndex EnsureUniqueBillCodes(QSqlDatabase db, QStringList *repeated, QString *error, int limit = 20);
