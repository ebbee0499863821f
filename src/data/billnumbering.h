#pragma once
// Numbering rules (xt_billconfig): a code is a prefix of mark, separator and
// date parts followed by a zero-padded serial number that continues from the
// highest serial already stored in the rule's table.
#include <QDate>
#include <QString>

// The rules by billconfigid.
enum BillRule { RuleRooms = 1, RuleCustomers = 2, RuleStaff = 3, RuleReceipts = 4 };

// The six date-part choices of a rule, in pick-list order; "自定义" has no
// date part.
QStringList CodeTypes();

// Date part of a code for `date`: "年" yyyy, "年月" yyyy D MM, "月年" MM D yyyy,
// "年月日" yyyy D MM D dd, "月日年" MM D dd D yyyy, anything else empty; D is
// `dateSeparator` (the rule's separator when dateseparator is on, else empty).
QString CodeDatePart(const QString &codetype, const QString &dateSeparator, const QDate &date);

// Prefix of every code of a rule on `date`: mark + separator, then the date
// part and the separator again when there is a date part.
QString CodePrefix(const QString &billmark, const QString &codetype, const QString &separator,
                   bool dateseparator, const QDate &date);

// Next code of the rule for today / for `today`. Reads the rule and the
// stored codes and writes nothing; the caller stores the code, so two calls
// without a store in between give the same code. Empty text when the rule
// can't be read. Never returns a code already stored in the rule's table.
QString NextCode(int rule);
QString NextCode(int rule, const QDate &today);

// Number formed by the decimal digits at the end of the last `width`
// characters of `code`: 0 when the code is shorter than `width`, -1 when
// there is no digit at the end (a code typed by hand, such as "A12B").
qint64 TrailingSerial(const QString &code, int width);

// The number written over the end of "000000000000000" (15 characters); a
// number of more than 15 digits is returned whole.
QString PadSerial(qint64 number);
