#pragma once
// How amounts and quantities read on screen and in exports: every list,
// report, dialog and workbook goes through these, so one amount never shows
// as 198.00 in one place and 198 in another. Amounts take the configured
// number of decimals (CurrentSettings().amtpoint), quantities show no
// trailing zeros. Printing templates keep their own display formats.
#include <QString>
#include <QVariant>
#include <Qt>

// What a column of numbers holds, which decides its text.
enum class NumberKind { None, Amount, Quantity };

// Model roles shared by the lists that show amounts: the header of a column
// answers kNumberKindRole with int(NumberKind); a cell answers
// kNumberValueRole with its value as read (not rounded), so an export can
// keep the number exact and give it the amount's number format.
inline constexpr int kNumberKindRole = Qt::UserRole + 100;
inline constexpr int kNumberValueRole = Qt::UserRole + 101;

// Amount text with `amtpoint` decimals (0..6), rounded half away from zero,
// no thousands separators; any other amtpoint (-1: not set) gives the
// general format of up to 15 significant digits.
QString AmountText(double amount, int amtpoint);
// The same with the configured decimals.
QString AmountText(double amount);

// An amount shown in a field the operator may edit and save again: the
// configured decimals, or more when the stored value has more (0.125 with
// two decimals stays "0.125"), so a save never rounds what nobody typed.
QString EditableAmountText(double amount);

// Quantity text: up to 15 significant digits without trailing zeros
// (2 -> "2", 1.5 -> "1.5").
QString QuantityText(double quantity);

// The kind of a result field, by its name: the money columns of receipts,
// lines, rooms and the summary sums (amt, otheramt, yjamt, discamt,
// totalamt, factamt, price, "a."/"b." prefixes and "by_" sums included) are
// amounts; qty and by_qty are quantities; anything else (counts such as
// printqty, codes, names) is None.
NumberKind NumberKindOfField(const QString &field);

// A cell's text for a column of the kind: a value read as a number is
// written by AmountText or QuantityText; anything else (empty, "-", words)
// stays as it is.
QString NumberCellText(NumberKind kind, const QString &text);

// Number columns stand right; amounts and quantities always do.
Qt::Alignment NumberColumnAlignment(NumberKind kind, bool rightAligned);

// The spreadsheet number format of amounts: "0", "0.00" … by the
// configured decimals, "General" when they are not set.
QString AmountNumberFormat();
// The printf format of amount axis labels ("%.2f"; "%g" when not set).
QString AmountLabelFormat();
