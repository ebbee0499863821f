/*
 * Supplies the receipt-template functions AmtToCN and NumToCN to a report engine.
 * InstallReceiptFunctions registers both names with their signatures and descriptions, then
 * installs one handler that dispatches on the name. NumToCN is the plain mapping that the handler
 * calls for each digit column, with the amount unit fetched through a callback at the moment of
 * each call.
 */
#include "printing/reportfunctions.h"

#include "printing/report/reportengine.h"

QString NumToCN(const QString &text, const QString &amountUnit) {
  static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
  // A single ASCII digit is an offset into the ten-character table: "7" gives the character at
  // offset 7. Longer text never takes this path.
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return digits.mid(text[0].unicode() - '0', 1);
  if (text == QLatin1String("-")) return QStringLiteral("负");
  if (text.isEmpty()) return QStringLiteral("&#9447;");
  // Only the unit is trimmed, not the text, so a column holding the unit with surrounding spaces
  // gives empty text.
  if (text == amountUnit.trimmed()) return QStringLiteral("&#9447;");
  return QString();
}

void InstallReceiptFunctions(report::ReportEngine &engine, std::function<QString(double)> amtToCn,
                             std::function<QString()> amountUnit) {
  engine.registerFunction({QStringLiteral("AmtToCN"), QStringLiteral("function AmtToCN(dAmt: Double): String;"),
                           QStringLiteral("小写金额转大写"), QStringLiteral("小写金额转大写的函数")});
  engine.registerFunction({QStringLiteral("NumToCN"), QStringLiteral("function NumToCN(sTmp: String): String;"),
                           QStringLiteral("数字转大写"), QStringLiteral("数字转大写的函数")});
  // The handler returns true only when it has set *result; unknown names give false.
  engine.setFunctionHandler([amtToCn, amountUnit](const QString &name, const QVariantList &args, QVariant *result) {
    const QVariant first = args.value(0);
    if (name == QLatin1String("AmtToCN")) {
      // With no amount converter, as in the sample preview, AmtToCN is reported as not handled
      // instead of producing a value.
      if (!amtToCn) return false;
      *result = amtToCn(first.toString().trimmed().toDouble());
      return true;
    }
    if (name == QLatin1String("NumToCN")) {
      *result = NumToCN(first.toString(), amountUnit ? amountUnit() : QString());
      return true;
    }
    return false;
  });
}
