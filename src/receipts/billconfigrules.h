#pragma once
// Rules of the system-settings screen ("系统设置"): the replacements made
// before a row of xt_accountset or xt_billconfig is written, and the sample
// code shown for a numbering rule.
#include <QDate>
#include <QString>
#include <QStringList>

#include "data/settingsstore.h"  // BillRuleRow

// The remark that marks a yes/no switch whose value is "1" or "0".
QString YesNoRemark();

// Value of an xt_accountset row as it is stored: a yes/no switch that is
// neither "0" nor "1" becomes "1"; the row with accountsetid 2 (line count)
// must be a whole number 1..2000, else "4", written as plain decimal text.
QString NormaliseSwitchValue(int accountsetid, const QString &remark, const QString &value);

// Double-click on a yes/no switch: "0" becomes "1", anything else "0".
QString ToggledSwitchValue(const QString &value);

// Pick lists of the numbering tab.
QStringList SeparatorChoices();
QStringList StartnoChoices();

// Replacements before the row is written: codetype outside the six choices
// becomes "自定义", startno outside the seven choices "0001", the mark and the
// separator are cut to their column sizes (8 and 1), and the example is
// rebuilt for `today`.
BillRuleRow NormaliseBillRule(BillRuleRow row, const QDate &today);

// Sample code of a rule: mark + separator + startno, with the date part and
// the separator between when the rule has a date part.
QString RuleExample(const BillRuleRow &row, const QDate &today);

// "√" for a ticked yes/no column, empty otherwise.
QString TickText(bool on);
