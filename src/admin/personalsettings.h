#pragma once
// The operator's own settings ("我的设置"): idle minutes before the screen
// lock and the two print switches, kept in the operator's aa_staff row.
#include <QString>

// Idle minutes as typed: anything that is not a whole number, or a negative
// number, becomes 0.
int NormaliseIdleMinutes(const QString &text);

// Writes the settings to CurrentSession().operatorName's aa_staff row; on success the run-time
// values CurrentSession().idleMinutes, CurrentSession().printPreview and CurrentSession().printAfterSave follow at
// once, on failure they keep their old values.
bool SavePersonalSettings(int idlemin, bool printpreview, bool defaultprint);
