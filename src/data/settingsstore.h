#pragma once
// Loading the system switches: xt_accountset and config.ini into
// CurrentSettings().
#include "core/systemsettings.h"

// Reads xt_accountset (newest key first) and config.ini into
// CurrentSettings() and applies the normalisations. Unknown keys are
// ignored; unreadable values take their defaults. The SMS values are loaded
// separately (LoadSmsSettings).
void LoadSystemSettings();
