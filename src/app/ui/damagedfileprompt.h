#pragma once
// The check of the data file before anyone logs in. A damaged file is not
// used as if it were sound: the operator restores the newest sound backup,
// repairs the file, or quits.

// False when the program should end (the operator chose to quit, or no data
// file could be opened afterwards).
bool CheckDataFileAtStart();
