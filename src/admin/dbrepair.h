#pragma once
// Repair of the data file: SQLite's integrity check, and for a damaged file a
// rebuild into a new file of everything that can still be read, which then
// takes the damaged file's place. The damaged file itself is kept.
#include <QString>
#include <QStringList>

#include "data/salvagecopy.h"

struct RepairReport {
  enum Outcome {
    Healthy,   // the check found nothing; the file was compacted
    Repaired,  // rebuilt and in place; see the lists below
    Failed,    // nothing changed; *message of RepairMessage says why
    NotOpen    // the swap went wrong and no data file is open; see error
  } outcome = Failed;
  QStringList damagedTables;     // rows of these could be read only in part
  QStringList unreadableTables;  // nothing could be read: they hold the first rows of a new file
  QString damagedCopy;           // where the damaged file was kept
  QStringList notes;             // what opening the repaired file found (repeated receipt numbers)
  SalvageSummary salvage;        // what the page reader recovered and what was lost
  QString error;
};

RepairReport RepairDataFile();

// The text shown to the user for a report.
QString RepairMessage(const RepairReport &report);
