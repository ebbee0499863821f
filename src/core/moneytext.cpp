/*
 * Chooses amount or quantity text from the configured amtpoint and classifies result columns by
 * field name; cell text, alignment and export formats all follow from those two choices.
 */
#include "core/moneytext.h"

#include <QStringList>

#include "core/floattext.h"
#include "core/systemsettings.h"

namespace {
bool knownDecimals(int amtpoint) { return amtpoint >= 0 && amtpoint <= 6; }
}  // namespace

QString AmountText(double amount, int amtpoint) {
  return knownDecimals(amtpoint) ? FixedFloatText(amount, amtpoint) : GeneralFloatText(amount);
}

QString AmountText(double amount) { return AmountText(amount, CurrentSettings().amtpoint); }

QString EditableAmountText(double amount) {
  // With amtpoint 2, 0.125 shows as "0.13", which reads back as 0.13; its general text "0.13"
  // differs from "0.125", so the full value is returned instead.
  const QString shown = AmountText(amount);
  // Compared at the 15 significant digits a stored amount carries.
  const std::optional<double> back = ParseNumberText(shown);
  if (back && GeneralFloatText(*back) == GeneralFloatText(amount)) return shown;
  return GeneralFloatText(amount);
}

QString QuantityText(double quantity) { return GeneralFloatText(quantity); }

NumberKind NumberKindOfField(const QString &field) {
  static const QStringList amounts = {QStringLiteral("amt"),     QStringLiteral("otheramt"), QStringLiteral("yjamt"),
                                      QStringLiteral("discamt"), QStringLiteral("totalamt"), QStringLiteral("factamt"),
                                      QStringLiteral("price")};
  QString name = field.trimmed().toLower();
  // Keeps the part after the last dot, so "a.by_amt" becomes "by_amt" and then "amt"; without a
  // dot lastIndexOf gives -1 and the whole name stays.
  name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
  if (name.startsWith(QLatin1String("by_"))) name = name.mid(3);
  if (amounts.contains(name)) return NumberKind::Amount;
  if (name == QLatin1String("qty")) return NumberKind::Quantity;
  return NumberKind::None;
}

QString NumberCellText(NumberKind kind, const QString &text) {
  if (kind == NumberKind::None) return text;
  const std::optional<double> value = ParseNumberText(text);
  if (!value) return text;
  return kind == NumberKind::Amount ? AmountText(*value) : QuantityText(*value);
}

Qt::Alignment NumberColumnAlignment(NumberKind kind, bool rightAligned) {
  // rightAligned only widens the rule: a None column still stands right when the caller asks for
  // it.
  const bool right = rightAligned || kind != NumberKind::None;
  return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString AmountNumberFormat() {
  const int amtpoint = CurrentSettings().amtpoint;
  if (!knownDecimals(amtpoint)) return QStringLiteral("General");
  // amtpoint 3 gives "0.000"; 0 gives "0" with no point.
  return amtpoint == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(amtpoint, QLatin1Char('0'));
}

QString AmountLabelFormat() {
  const int amtpoint = CurrentSettings().amtpoint;
  return knownDecimals(amtpoint) ? QStringLiteral("%.%1f").arg(amtpoint) : QStringLiteral("%g");
}
