/*
 * Replaces values of the settings screen before rows are stored, and builds the sample code of a
 * numbering rule. NormaliseBillRule corrects the pick-list fields and cuts the lengths first, then
 * rebuilds the example, so the sample always reflects the corrected fields.
 */
#include "receipts/billconfigrules.h"

#include "data/billnumbering.h"

QString YesNoRemark() { return QStringLiteral("1---是   0---否"); }

QString NormaliseSwitchValue(int accountsetid, const QString &remark, const QString &value) {
  QString v = value;
  // A switch value such as "2", "" or "yes" becomes "1".
  if (remark == YesNoRemark() && v != QLatin1String("0") && v != QLatin1String("1")) v = QStringLiteral("1");
  if (accountsetid == 2) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok, 10);
    // The yes/no step has already run. " 12 " gives "12", while "0", "2001" or "abc" gives "4".
    v = QString::number(ok && n >= 1 && n <= 2000 ? n : 4);
  }
  return v;
}

QString ToggledSwitchValue(const QString &value) {
  return value == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
}

QStringList SeparatorChoices() { return {QString(), QStringLiteral("-"), QStringLiteral(".")}; }

QStringList StartnoChoices() {
  QStringList list;
  // Widths 2..8 give the seven choices "01" through "00000001".
  for (int width = 2; width <= 8; ++width) list << QString(width - 1, QLatin1Char('0')) + QLatin1Char('1');
  return list;
}

QString RuleExample(const BillRuleRow &row, const QDate &today) {
  // The separator goes inside the date part only when dateseparator is set.
  const QString datePart = CodeDatePart(row.codetype, row.dateseparator ? row.separator : QString(), today);
  if (datePart.isEmpty()) return row.billmark + row.separator + row.startno;
  return row.billmark + row.separator + datePart + row.separator + row.startno;
}

BillRuleRow NormaliseBillRule(BillRuleRow row, const QDate &today) {
  if (!CodeTypes().contains(row.codetype)) row.codetype = QStringLiteral("自定义");
  if (!StartnoChoices().contains(row.startno)) row.startno = QStringLiteral("0001");
  row.billmark = row.billmark.left(8);
  row.separator = row.separator.left(1);
  // The example is rebuilt from the corrected fields and cut to 50 characters.
  row.example = RuleExample(row, today).left(50);
  return row;
}

QString TickText(bool on) { return on ? QStringLiteral("√") : QString(); }
