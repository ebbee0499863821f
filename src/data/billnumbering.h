#pragma once
// Numbering rules (xt_billconfig): a code is a prefix of mark, separator and
// date parts followed by a zero-padded serial number that continues from the
// highest serial already stored in the rule's table.
#include <QDate>
#include <QString>
#include <QVariantList>

#include "data/sqldialect.h"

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
QString CodePrefix(const QString &billmark, const QString &codetype, const QString &separator, bool dateseparator,
                   const QDate &date);

// The codes that continue a rule's serial: the prefix for today followed by
// digits only. When the serial runs on across days (notype off and a date
// part), the prefix's date digits may be any digits.
struct CodeShape {
  QString prefix;         // today's prefix
  int prefixLength = 0;   // in characters; the same for every date
  QString fixedStart;     // the literal start every such code has
  QString prefixPattern;  // GLOB pattern of the prefix when its date varies, else empty
  QString prefixRegex;    // the prefix as a regular expression (any date digits when they vary)
};
CodeShape RuleCodeShape(const QString &billmark, const QString &codetype, const QString &separator, bool dateseparator,
                        bool notype, const QDate &today);

// The statement giving the highest serial (NULL when none) among the codes
// of `column` in `table` that have the shape. When the prefix is the same
// every day it probes, for each serial length, the top of the code-length
// index (CodeLengthIndexSql) within the codes "prefix + digit": a few index
// seeks whatever the number of stored codes. When the serial runs on across
// days (the prefix's date varies) it reads every code that begins with the
// fixed start.
struct SerialQuery {
  QString sql;
  QVariantList binds;
};
// `longestCode` (the greatest code length stored in the table, when known)
// leaves out the probes of longer codes.
SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape,
                               int longestCode = -1);
SerialQuery HighestSerialQuery(const QString &table, const QString &column, const CodeShape &shape, SqlEngine engine,
                               int longestCode = -1);

// The code-length indexes the serial search probes, one per numbered table:
// (length of the code, code), the code in byte order on a server too.
QStringList CodeLengthIndexSql(SqlEngine engine);

// Inside a save transaction, before a number of the rule is checked or
// drawn: on a server, waits for and holds the rule's row lock until the
// transaction ends, so desks saving at once draw their numbers one after the
// other and each sees the numbers the others stored. Nothing to do in a data
// file, whose writers are one at a time anyway. Throws DbError.
void LockNumberingRule(BillRule rule);

// Next code of the rule for today / for `today`: the highest serial of the
// stored codes that have the rule's shape, plus one. Codes of another shape
// (another mark, a code typed by hand) are not read, so their digits never
// become a serial. Reads the rule and the stored codes and writes nothing;
// the caller stores the code, so two calls without a store in between give
// the same code. Empty text when the rule can't be read. Never returns a
// code already stored in the rule's table. On a server it takes the rule's
// lock as LockNumberingRule does.
QString NextCode(BillRule rule);
QString NextCode(BillRule rule, const QDate &today);

// Number formed by the decimal digits at the end of the last `width`
// characters of `code`: 0 when the code is shorter than `width`, -1 when
// there is no digit at the end (a code typed by hand, such as "A12B").
qint64 TrailingSerial(const QString &code, int width);

// The number written over the end of "000000000000000" (15 characters); a
// number of more than 15 digits is returned whole.
QString PadSerial(qint64 number);
