#pragma once
// Material for the print-fidelity check (tools/check_print.py): a template
// rendered with a receipt of long names to PDF, beside a JSON file that
// lists every memo's box and the lines the layout broke its text into.
#include <QString>

#include "printing/report/reportdata.h"

// A receipt whose customer name, address, remark and capitals are as long
// as front desks type them.
void LongNameReceipt(report::DataSet *header, report::DataSet *detail);

// Writes <dir>/<base>.pdf and <dir>/<base>.json for the template file.
bool WritePrintCheck(const QString &templatePath, const QString &dir, QString *error);
