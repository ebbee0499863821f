#pragma once
// The forms of an amount on a paper receipt: Chinese capitals (大写金额), the
// fourteen one-character digit columns of pre-printed forms, the number format
// of amounts and the six-decimal rounding of line sums. Pure text and number
// work; the only inputs besides the amount are CurrentSettings().amtpoint and CurrentSettings().amtunit.
#include <QString>
#include <optional>

// Amount in Chinese capitals: 0 -> 零元整, 1.05 -> 壹元零伍分, -12.5 ->
// 负壹拾贰元伍角. Empty text when the amount can't be written (1E15 and larger,
// not a number). Only 角 and 分 are used; further decimals are dropped.
QString AmtToCN(double amount);
// The same for an amount as text (general format); empty text for anything
// the capitals can't be built from, letters included.
QString AmtTextToCN(const QString &text);

// The received amount as a receipt stores and writes it: rounded once to
// cents, half away from zero as the digit columns round (1.005 -> 1.01,
// 100.999 -> 101), so that its capitals, its digit columns and the stored
// amount are one number. A value that is not finite comes back unchanged.
double ReceivedAmount(double amount);

// Number of digit columns and their names in ss_sale / ss_saledetail:
// 0 f1 (分), 1 j1 (角), 2 y1 (元), 3 s1 (十) … 13 qy1 (千亿).
inline constexpr int kDigitColumnCount = 14;
QString DigitColumnName(int position);

// Character of the amount for the digit column `position`, filled from the
// right of CurrentSettings().amtunit + the amount rounded to "0.00"; the column left of the
// highest digit receives the currency sign (or "-"), columns further left are
// empty. Position 13 takes everything left over.
QString AmtDigit(int position, double amount);
// The same with the currency sign given.
QString AmtDigitWith(int position, double amount, const QString &amtunit);

// Amount text by CurrentSettings().amtpoint: 0..6 decimals, otherwise the general format.
QString FormatAmt(double amount);
QString FormatAmtWith(double amount, int amtpoint);

// Value rounded to 6 decimals (pattern "0.000000").
double Round6(double value);

// A received amount typed by the operator: an optional sign, digits and at
// most one decimal point, blanks around allowed. No value (instead of an
// error) when the text is empty or holds letters or other characters.
std::optional<double> ParseAmountText(const QString &text);
