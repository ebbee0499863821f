#pragma once
// Moves the rows the page reader (SqliteSalvage) found in a damaged data
// file into a new data file, and works out what was lost by comparing them
// with what the damaged file's indexes still list.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/sqlitesalvage.h"

struct SalvageFigures {
  int recovered = 0;
  int lost = 0;
  bool lostKnown = true;  // false: rows were lost that nothing left can count
};

struct SalvageSummary {
  bool done = false;                 // the page reader ran and the figures below are filled
  SalvageFigures receipts;           // ss_sale
  SalvageFigures lines;              // ss_saledetail
  SalvageFigures masterRows;         // the aa_ tables
  SalvageFigures otherRows;          // every other table
  QStringList lostReceipts;          // their numbers; a key where the number is lost too
  QStringList receiptsMissingLines;  // kept, with a note in each one's log
  int leftOutLines = 0;              // lines whose receipt is lost: not put into the new file
  QStringList receiptsOfLeftOutLines;
  int unassignedPages = 0;  // intact pages with rows no table could be told for
};

// How a table of `db` is laid out, for the page reader.
SqliteSalvage::TableShape TableShapeOf(QSqlDatabase db, const QString &table);

// Inserts the rows `salvage` found for `table` into the empty table of `to`:
// the values of `columns` (names present in both files) taken by their place
// in `fileShape`, the damaged file's layout. `*inserted` counts the rows.
bool InsertSalvagedRows(const SqliteSalvage &salvage, QSqlDatabase to, const QString &table,
                        const SqliteSalvage::TableShape &fileShape, const QStringList &columns, int *inserted,
                        QString *error);

// After every table was filled: counts what reached `to` and what was lost,
// leaves out lines whose receipt is lost, and writes a receipt-log entry for
// every receipt kept with fewer lines than it had, by operator `opName`.
// `unreadableTables` hold first rows only and count as nothing recovered.
bool AccountSalvage(const SqliteSalvage &salvage, QSqlDatabase to, const QStringList &unreadableTables,
                    const QString &opName, SalvageSummary *summary, QString *error);

// The figures as lines for the repair message.
QString SalvageSummaryText(const SalvageSummary &summary);
