#pragma once
// Arithmetic of the entry frames: line charges, totals, the receivable and
// the quantity that follows from check-in and check-out.
#include <QDateTime>
#include <QString>
#include <QVector>

#include "receipts/receipt.h"

// A text is a number when, trimmed, it reads as a finite decimal number.
bool ReadNumber(const QString &text, double *value);
// The number, or 0 for a text that is not one.
double NumberOr0(const QString &text);

// The line charge of quantity × price through the amount formula, written
// with FormatAmt. Texts that are not numbers count as 0. False (and nothing
// to write) when the formula gives a message instead of a number.
bool LineChargeText(const QString &qty, const QString &price, QString *charge);

// Round6 of the sum of the charges of the lines that have a room and a charge.
double SumLineCharges(const QVector<ReceiptLine> &lines);

// Numbers read in order; reading stops at the first text that is not a
// number, and that one and every later one count as 0.
QVector<double> ReadNumbersInOrder(const QStringList &texts);

// FormatAmt(rooms + other fees + deposit − discount), the fee texts read in
// order as ReadNumbersInOrder does.
QString ReceivableText(double roomsTotal, const QString &other, const QString &deposit, const QString &discount);

// The no-detail receivable: quantity × price + other fees + deposit −
// discount, the five texts read in that order as ReadNumbersInOrder does.
QString NoDetailReceivableText(const QString &qty, const QString &price, const QString &other, const QString &deposit,
                               const QString &discount);

// A check-in or check-out text: "yyyy-MM-dd hh:mm" with or without seconds,
// or a date alone (midnight). Invalid when it is none of these.
QDateTime ParseEntryDateTime(const QString &text);
// "yyyy-MM-dd hh:mm", the way the boxes and cells show a stored time.
QString EntryDateTimeText(const QDateTime &dt);
// The stored form "yyyy-MM-dd hh:mm:ss" of a box text; empty for an empty or
// invalid text.
QString StoredDateTimeText(const QString &text);
// A stored time shown in a box: "yyyy-MM-dd hh:mm", empty when NULL or empty.
QString ShownDateTimeText(const QString &stored);

// The quantity a stay gives: whole days between the calendar dates, or on a
// single day whole hours (calcHours) or 1; negative when check-in is later
// than check-out. False when either text is empty or not a date and time.
bool StayQuantity(const QString &inText, const QString &outText, bool calcHours, QString *qty);
