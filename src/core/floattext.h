#pragma once
// Numbers as the receipts print and store them: the general format (up to 15
// significant digits, no trailing zeros, exponent form such as 1E15 outside
// 0.00001 .. 15 integer digits) and fixed patterns "0", "0.0", … "0.000000".
#include <QString>
#include <optional>

// General floating-point text: "3", "0.3", "-150", "1E15", "1.5E-6".
QString GeneralFloatText(double value);

// Fixed pattern with `decimals` places (0..15), rounded half away from zero on
// the decimal digits of the value (so 0.125 -> "0.13", 1.005 -> "1.01"), no
// thousands separators, "-" in front of negatives that do not round to zero.
QString FixedFloatText(double value, int decimals);

// A number typed or computed as text: optional sign, digits with at most one
// decimal point, optional exponent; blanks around are allowed. Anything else
// (letters, empty text, a lone sign) gives no value.
std::optional<double> ParseNumberText(const QString &text);
