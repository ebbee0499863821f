#pragma once
// Moving a desk's data file up to a database server: every table and row,
// the key counters with them, into an empty server database, tallied (row
// counts and sums) against the file before it is committed. The file itself
// is only read.
#include <QString>

#include "data/dbtarget.h"
#include "data/tablecopy.h"

struct MoveReport {
  bool moved = false;
  QString message;  // what was moved and checked, or why nothing was
};

MoveReport MoveDataFileToServer(const QString &dataFile, const DatabaseTarget &server,
                                const CopyProgress &progress = {});
