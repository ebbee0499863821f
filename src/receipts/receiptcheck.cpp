/*
 * Checks a receipt before it is saved and returns the first failure as a ReceiptCheck that names
 * the message, the control to focus and, for grid errors, the line and column. Both kinds of
 * receipt start with the shared header checks. The detail check then walks each line that has a
 * room and tests, in order, emptiness, number form, sign and agreement of the charge with the
 * amount formula; at the end it needs at least one such line. An empty message means every check
 * passed.
 */
#include "receipts/receiptcheck.h"

#include <algorithm>
#include <cmath>

#include "receipts/receiptcalc.h"

namespace {
ReceiptCheck fail(const QString &message, const QString &field, int line = -1, const QString &column = {}) {
  ReceiptCheck c;
  c.message = message;
  c.field = field;
  c.line = line;
  c.column = column;
  return c;
}

// The tolerance is 1e-9 times the larger of 1 and |b|, so texts that differ only by rounding noise
// compare equal, while a difference of a cent does not.
bool sameAmount(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

ReceiptCheck headerChecks(const Receipt &r, bool modify, const CheckSwitches &sw, bool roomFirst) {
  if (modify && r.billCode.isEmpty()) return fail(QStringLiteral("单据编号不能为空！"), QStringLiteral("Edit1"));
  // Only the no-detail check asks for a room here, and it looks at the first grid line alone.
  if (roomFirst && (r.lines.isEmpty() || r.lines[0].room.isEmpty()))
    return fail(QStringLiteral("房号不能为空！"), QStringLiteral("BoxGoods"));
  if (r.companyName.isEmpty()) return fail(QStringLiteral("客户名称不能为空！"), QStringLiteral("BoxCompany"));
  if (sw.selectphone && r.phone.isEmpty()) return fail(QStringLiteral("联系电话不能为空！"), QStringLiteral("Edit8"));
  return {};
}
}  // namespace

ReceiptCheck CheckDetailReceipt(const Receipt &r, bool modify, const CheckSwitches &sw,
                                const QMap<QString, QString> &captions, int *lineCount) {
  if (lineCount) *lineCount = 0;
  ReceiptCheck c = headerChecks(r, modify, sw, false);
  if (!c.ok()) return c;

  const QString columns[3] = {EntryColumn::Qty, EntryColumn::Price, EntryColumn::Amount};
  int passed = 0;
  for (int i = 0; i < r.lines.size(); ++i) {
    const ReceiptLine &l = r.lines[i];
    if (!l.hasRoom()) continue;
    const QString texts[3] = {l.qty, l.price, l.amt};
    auto lineFail = [&](int k, const QString &ending) {
      // The message uses the caption the grid shows and falls back to the default caption, while
      // column keeps the default caption so the frame can find the cell. The message counts lines
      // from 1, the index from 0.
      const QString caption = captions.value(columns[k], columns[k]);
      return fail(QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("行，") + caption + ending,
                  QStringLiteral("StringGrid1"), i, columns[k]);
    };
    // Each test runs over all three columns before the next test starts, so an empty charge is
    // reported before a quantity that is not a number.
    for (int k = 0; k < 3; ++k)
      if (texts[k].isEmpty()) return lineFail(k, QStringLiteral("不能为空！"));
    double values[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
      if (!ReadNumber(texts[k], &values[k])) return lineFail(k, QStringLiteral("应为数字！"));
    if (!sw.editminus)
      for (int k = 0; k < 3; ++k)
        if (values[k] < 0) return lineFail(k, QStringLiteral("不能为负！"));
    // The charge is quantity × price through the amount formula; a stale
    // one would be stored and printed beside the quantity that contradicts it.
    QString charge;
    // When the formula gives a message, no comparison is made and the line passes. stale keeps
    // lineFail's field, line and charge column, and only its message is replaced.
    if (LineChargeText(l.qty, l.price, &charge) && !sameAmount(values[2], NumberOr0(charge))) {
      ReceiptCheck stale = lineFail(2, QString());
      stale.message = QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("行，") +
                      captions.value(columns[2], columns[2]) + QStringLiteral("与") +
                      captions.value(columns[0], columns[0]) + QStringLiteral("×") +
                      captions.value(columns[1], columns[1]) + QStringLiteral("不符，已重新计算，请核对后再保存！");
      stale.recalculate = true;
      return stale;
    }
    ++passed;
  }
  // No line had a room, so focus goes to the room cell of the first line.
  if (passed == 0)
    return fail(QStringLiteral("入住房间不能为空！"), QStringLiteral("StringGrid1"), 0, EntryColumn::Room);
  // Because *lineCount was set to 0 on entry, it stays 0 on every failing return.
  if (lineCount) *lineCount = passed;
  return {};
}

ReceiptCheck CheckNoDetailReceipt(const Receipt &r, bool modify, const CheckSwitches &sw) {
  return headerChecks(r, modify, sw, true);
}
