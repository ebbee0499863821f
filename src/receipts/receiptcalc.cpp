/*
 * Turns the texts of the entry frames into numbers, line charges, totals and stay quantities, and
 * converts check-in and check-out texts between their shown and stored forms. ReadNumber decides
 * what counts as a number. NumberOr0, the line charge, the line total and both receivables all go
 * through it, so a text it refuses counts as 0 or stops a reading. The line charge puts the
 * quantity and price texts into the configured amount formula and hands the result to EvalFormula.
 * Every date text passes through ParseEntryDateTime, which the stored and shown converters and
 * StayQuantity share.
 */
#include "receipts/receiptcalc.h"

#include <QLocale>
#include <cmath>

#include "core/systemsettings.h"
#include "receipts/entryrules.h"

bool ReadNumber(const QString &text, double *value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // Plain decimal notation only: "inf", "nan" and hexadecimal are not amounts.
  for (const QChar c : t) {
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      return false;
  }
  bool ok = false;
  // The C locale fixes '.' as the decimal point whatever the system locale is, and isfinite then
  // refuses texts such as "1e999" that overflow to infinity.
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

double NumberOr0(const QString &text) {
  double v = 0;
  return ReadNumber(text, &v) ? v : 0;
}

bool LineChargeText(const QString &qty, const QString &price, QString *charge) {
  double q = 0, p = 0;
  // A quantity or price that is not a number goes in as "0", and a number goes in trimmed; with
  // the formula "数量*单价", quantity " 2 " and price "abc" give "2*0".
  const QString qtyText = ReadNumber(qty, &q) ? qty.trimmed() : QStringLiteral("0");
  const QString priceText = ReadNumber(price, &p) ? price.trimmed() : QStringLiteral("0");
  QString formula = CurrentSettings().amountFormula;
  formula.replace(QStringLiteral("数量"), qtyText);
  formula.replace(QStringLiteral("单价"), priceText);
  const QString result = EvalFormula(formula);
  double value = 0;
  // A message from EvalFormula holds characters outside the set ReadNumber allows, so it fails
  // here and *charge is left untouched.
  if (!ReadNumber(result, &value)) return false;
  // Read back to 15 significant digits, as the evaluator writes its numbers.
  value = QString::number(value, 'g', 15).toDouble();
  if (charge) *charge = FormatAmt(value);
  return true;
}

double SumLineCharges(const QVector<ReceiptLine> &lines) {
  double sum = 0;
  // Lines without a room or with an empty charge add nothing, and a charge that is not a number
  // adds 0.
  for (const ReceiptLine &l : lines)
    if (l.hasRoom() && !l.amt.isEmpty()) sum += NumberOr0(l.amt);
  return Round6(sum);
}

QVector<double> ReadNumbersInOrder(const QStringList &texts) {
  QVector<double> values(texts.size(), 0.0);
  for (int i = 0; i < texts.size(); ++i) {
    double v = 0;
    // Stops at the first unreadable text and leaves it and every later slot at the 0 they were
    // made with, so {"5","x","3"} gives {5,0,0}.
    if (!ReadNumber(texts[i], &v)) break;
    values[i] = v;
  }
  return values;
}

QString ReceivableText(double roomsTotal, const QString &other, const QString &deposit, const QString &discount) {
  const QVector<double> v = ReadNumbersInOrder({other, deposit, discount});
  // v always has three entries. Rooms 300, other "20", deposit "abc" and discount "10" give
  // 300+20+0−0 = 320, because the discount is never read.
  return FormatAmt(roomsTotal + v[0] + v[1] - v[2]);
}

QString NoDetailReceivableText(const QString &qty, const QString &price, const QString &other, const QString &deposit,
                               const QString &discount) {
  const QVector<double> v = ReadNumbersInOrder({qty, price, other, deposit, discount});
  // Quantity 2, price 150, other 0, deposit 100 and discount 20 give 2×150+0+100−20 = 380. An
  // empty quantity turns all five values to 0.
  return FormatAmt(v[0] * v[1] + v[2] + v[3] - v[4]);
}

QDateTime ParseEntryDateTime(const QString &text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // The full date-and-time forms are tried in order and the first valid parse wins; the last form
  // accepts the ISO 'T' separator.
  static const char *const formats[] = {"yyyy-MM-dd hh:mm", "yyyy-MM-dd hh:mm:ss", "yyyy-M-d h:mm", "yyyy-M-d h:mm:ss",
                                        "yyyy-MM-ddThh:mm:ss"};
  for (const char *f : formats) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  // Reached only when no date-and-time form fits; a date alone is read as that day at 00:00.
  for (const char *f : {"yyyy-MM-dd", "yyyy-M-d"}) {
    const QDate d = QDate::fromString(t, QLatin1String(f));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
  }
  return {};
}

QString EntryDateTimeText(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm")); }

QString StoredDateTimeText(const QString &text) {
  const QDateTime dt = ParseEntryDateTime(text);
  // A box text without seconds is stored with seconds ":00", and ShownDateTimeText drops them
  // again when the value is read back.
  return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QString ShownDateTimeText(const QString &stored) {
  const QDateTime dt = ParseEntryDateTime(stored);
  return dt.isValid() ? EntryDateTimeText(dt) : QString();
}

bool StayQuantity(const QString &inText, const QString &outText, bool calcHours, QString *qty) {
  if (inText.trimmed().isEmpty() || outText.trimmed().isEmpty()) return false;
  const QDateTime in = ParseEntryDateTime(inText);
  const QDateTime out = ParseEntryDateTime(outText);
  if (!in.isValid() || !out.isValid()) return false;
  qint64 n = 0;
  // Different calendar days count whole days between the dates and ignore the times, so 23:00 on
  // one day to 01:00 on the next gives 1.
  if (in.date() != out.date()) {
    n = std::llabs(in.date().daysTo(out.date()));
  } else if (calcHours) {
    // On the same day, hours are whole and cut down, so 1 h 59 min gives 1 and less than an hour
    // gives 0.
    n = std::llabs(in.secsTo(out)) / 3600;
  } else {
    // On the same day without calcHours, the stay counts as one unit whatever the times are.
    n = 1;
  }
  // The counts above are absolute values; the sign is put back here, so a check-out before
  // check-in gives a negative quantity.
  if (in > out) n = -n;
  if (qty) *qty = QString::number(n);
  return true;
}
