#pragma once
// A template filled with the example receipt, for looking at a layout
// without a stored receipt (designer preview, screenshot tour).
#include <QString>

#include "printing/report/reportengine.h"

// Loads the template, fills it with an example receipt of `lines` room lines
// and the title, and prepares it. False with a message when the template
// cannot be read.
bool PrepareSampleReceipt(const QString &templatePath, int lines, const QString &title, report::PreparedReport *out,
                          QString *error);
