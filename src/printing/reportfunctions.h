#pragma once
// The two functions the program adds to the report engine for receipt
// templates: AmtToCN (amount in capitals) and NumToCN (one digit column as a
// capital numeral, struck-through box when empty).
#include <QString>
#include <functional>

namespace report {
class ReportEngine;
}

// "0".."9" → 零..玖, "-" → 负, empty text or the amount unit → "&#9447;",
// anything else → empty text.
QString NumToCN(const QString &text, const QString &amountUnit);

// Registers AmtToCN and NumToCN with the engine and installs the handler.
// amtToCn turns an amount into capitals; amountUnit gives the trimmed amount
// unit setting at the moment of the call.
void InstallReceiptFunctions(report::ReportEngine &engine, std::function<QString(double)> amtToCn,
                             std::function<QString()> amountUnit);
