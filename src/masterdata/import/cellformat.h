#pragma once
// Texts of numeric spreadsheet cells as the sheet shows them: plain numbers
// without exponent or trailing zeros, dates and times in the program's
// formats, fixed decimals, percentages and zero-padded integers.
#include <QString>

// 120 → "120", 88.5 → "88.5", 13800000001 → "13800000001".
QString GeneralNumberText(double value);

// Date of a serial day number in the 1900 (or 1904) date system.
QString SerialDateText(double serial, bool date1904, bool withDate, bool withTime);

// The number under a built-in format id (numFmtId) or a format code (for
// custom ids); general text when the format is unknown.
QString FormattedNumberText(double value, int formatId, const QString &formatCode, bool date1904);
