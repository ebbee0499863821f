#pragma once
// At start, right after the data file is opened: a damaged file is shown to
// the operator, who chooses between repairing it now and quitting.

enum class DataFileAtStart {
  Sound,     // the quick check found nothing
  Repaired,  // damaged, and repaired on the operator's word (the result was shown)
  Quit       // damaged, and the operator chose to quit or the repair failed
};

DataFileAtStart CheckDataFileAtStart();
