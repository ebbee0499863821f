#pragma once
// The line formula of receipt entry ("数量*单价" with the numbers put in):
// brackets, then * and / from left to right, then + and - from left to right.
#include <QString>
#include <optional>

// Result as text in the general number format, or a message beginning with
// "公式错误" (the formula is empty, has a character that is not allowed, an
// unmatched bracket, an operator at the end, a division by zero, or a part
// that is not a number). Never throws.
QString EvalFormula(const QString &formula);

// True for a text EvalFormula returns instead of a number.
bool IsFormulaError(const QString &result);

// The formula's number, or no value when it gives a message.
std::optional<double> FormulaValue(const QString &formula);
