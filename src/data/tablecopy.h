#pragma once
// Copying the program's tables from one open database to another, from
// either engine to either engine (a data file up to a server, a server down
// into a data file), and the tally that proves a copy whole: for every table
// the row count, the sum of every number column and the total length of
// every text column, read alike on both sides.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Called now and then with the share done, 0 … 1000.
using CopyProgress = std::function<void(int permille)>;

// Empties every program table of `to` and copies the rows of `from` into
// it, the columns both sides have. Runs inside transactions the caller
// holds on both (a snapshot on `from`, the write on `to`). False with the
// table and the reason on the first error.
bool CopyProgramTables(QSqlDatabase from, QSqlDatabase to, QString *error, const CopyProgress &progress = {});

// The tally of one table.
struct TableTally {
  QString table;
  qint64 rows = 0;
  QStringList columns;  // what the sums are of
  QList<double> sums;   // one per column
  QList<bool> inexact;  // true for an amount column (REAL in a data file)
};

// Tallies every program table on both, over the columns both have; empty
// when they agree, else the first difference. Amounts
// may differ by rounding to six decimals on a server (half a unit of the
// sixth decimal per row at most).
QString CompareProgramTables(QSqlDatabase from, QSqlDatabase to, QList<TableTally> *fromTallies = nullptr);

// On a server: moves each identity column's sequence past the largest key
// stored, so rows added later do not collide with copied ones.
bool ResetServerIdentities(QSqlDatabase db, QString *error);
