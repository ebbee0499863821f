/*
 * Defines the receipt field lists and builds example receipt data for previews. The alias lists
 * fix the column order of the empty data sets. SampleReceipt fills each row by walking the same
 * lists, so every value lands in its field's column whatever the order. ExampleCapitals writes the
 * example total in capitals.
 */
#include "printing/printfields.h"

#include <QHash>

namespace {

// Capitals of the example amount only; receipts carry their own stored text.
QString ExampleCapitals(double amount) {
  static const QString digit = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
  static const QStringList unit = {"分", "角", "元", "拾", "佰", "仟", "万", "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
  // The amount becomes whole cents first, so the last digit is 分, the one before it 角, and the
  // third from the end 元.
  const QString cents = QString::number(qRound64(amount * 100));
  QString out;
  bool zero = false;
  for (int i = 0; i < cents.size(); ++i) {
    const int pos = cents.size() - 1 - i;  // 0 = 分
    const int d = cents[i].unicode() - '0';
    // A zero writes nothing except at 元, 万 and 亿, where the unit is kept and the pending zero is
    // dropped. For 100.5 the cents 10050 give 壹佰, nothing for the tens, 元 for the zero there, then
    // 伍角, and 整 is appended: 壹佰元伍角整.
    if (d == 0) {
      zero = true;
      if (pos == 2 || pos == 6 || pos == 10) {
        out += unit[pos];
        zero = false;
      }
      continue;
    }
    // A run of zeros before a non-zero digit writes a single 零, so 1.05 gives 壹元零伍分.
    if (zero && pos != 1) out += digit[0];
    zero = false;
    out += digit[d];
    out += unit[pos];
  }
  // When a whole 万 group is zero, its kept 万 follows 亿 directly and is removed.
  out.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
  // Only amounts with a non-zero 分 end in 分; every other amount gets 整.
  if (!out.endsWith(QStringLiteral("分"))) out += QStringLiteral("整");
  return out;
}

}  // namespace

QStringList HeaderFieldAliases() {
  return {"收款日期", "单据编号",   "开单人",   "客户名称", "年",       "月",      "日",       "主管",
          "会计",     "收款人",     "收款方式", "房费",     "其它费用", "押金",    "优惠金额", "应收金额",
          "实收金额", "大写人民币", "打印次数", "千亿",     "百亿",     "十亿",    "亿",       "千万",
          "百万",     "十万",       "万",       "千",       "百",       "十",      "元",       "角",
          "分",       "联系人",     "联系电话", "地址",     "备注",     "证件号码"};
}

QStringList LineFieldAliases() {
  return {"房号", "单位", "单价", "入住时间", "入住日期", "退房时间", "退房日期", "房费",     "备注",    "千亿",
          "百亿", "十亿", "亿",   "千万",     "百万",     "十万",     "万",       "千",       "百",      "十",
          "元",   "角",   "分",   "数量",     "其它费用", "押金",     "优惠金额", "应收金额", "实收金额"};
}

// Each data set's field order is the alias order, and the row-filling code in this file depends on
// it.
report::DataSet EmptyHeaderDataSet() { return report::DataSet(report::kHeaderDataSet, HeaderFieldAliases()); }
report::DataSet EmptyLineDataSet() { return report::DataSet(report::kLineDataSet, LineFieldAliases()); }

void SampleReceipt(int lines, report::DataSet *header, report::DataSet *detail) {
  *header = EmptyHeaderDataSet();
  *detail = EmptyLineDataSet();
  double rooms = 0;
  for (int i = 0; i < lines; ++i) {
    // Prices cycle through 188, 208 and 228 and quantities through 1 and 2. Five lines give room
    // charges of 188, 416, 228, 376 and 208, 1416 in all.
    const double price = 188 + 20 * (i % 3);
    const double qty = 1 + (i % 2);
    const double amt = price * qty;
    rooms += amt;
    const QString in = QStringLiteral("2026-12-%1").arg(10 + i, 2, 10, QChar('0'));
    const QString out = QStringLiteral("2026-12-%1").arg(10 + i + int(qty), 2, 10, QChar('0'));
    QVariantList row;
    for (const QString &f : LineFieldAliases()) {
      if (f == "房号")
        row << QString::number(8201 + i);
      else if (f == "单位")
        row << QStringLiteral("天");
      else if (f == "单价")
        row << price;
      else if (f == "入住时间")
        row << in + " 14:00";
      else if (f == "入住日期")
        row << in;
      else if (f == "退房时间")
        row << out + " 12:00";
      else if (f == "退房日期")
        row << out;
      else if (f == "房费" || f == "应收金额" || f == "实收金额")
        row << amt;
      else if (f == "数量")
        row << qty;
      else if (f == "备注")
        row << QString();
      else if (f == "其它费用" || f == "押金" || f == "优惠金额")
        row << 0.0;
      else
        row << QString();
    }
    detail->addRow(row);
  }
  // 实收 = 房费 + 其它 − 优惠; the digit columns hold 壹仟贰佰叁拾肆元伍角 style
  // values of the received amount, written right-aligned behind the unit sign.
  const double other = 30, deposit = 200, discount = 12.5;
  // With five lines the total is 1416 + 30 − 12.5 = 1433.5, which is 143350 in cents; the deposit
  // is not part of it.
  const double total = rooms + other - discount;
  const QString digits = QString::number(qint64(qRound64(total * 100)));
  const QStringList columns = {"千亿", "百亿", "十亿", "亿", "千万", "百万", "十万",
                               "万",   "千",   "百",   "十", "元",   "角",   "分"};
  QHash<QString, QString> digitOf;
  for (int i = 0; i < columns.size(); ++i) {
    // fromRight counts columns from 分. The column just left of the highest digit gets the unit
    // sign, and those further left get nothing. For 143350, 分 through 千 get 0, 5, 3, 3, 4 and 1,
    // and 万 gets 元.
    const int fromRight = columns.size() - 1 - i;
    if (fromRight < digits.size())
      digitOf[columns[i]] = digits.mid(digits.size() - 1 - fromRight, 1);
    else if (fromRight == digits.size())
      digitOf[columns[i]] = QStringLiteral("元");  // the amount unit setting
  }
  QVariantList row;
  // Fields not named in the chain are the digit columns; digitOf.value gives empty text for those
  // left of the unit sign.
  for (const QString &f : HeaderFieldAliases()) {
    if (f == "收款日期")
      row << QStringLiteral("2026-12-12");
    else if (f == "单据编号")
      row << QStringLiteral("SJ20261212-0007");
    else if (f == "开单人")
      row << QStringLiteral("王小红");
    else if (f == "客户名称")
      row << QStringLiteral("杭州青禾旅行社有限公司");
    else if (f == "年")
      row << QStringLiteral("2026");
    else if (f == "月")
      row << QStringLiteral("12");
    else if (f == "日")
      row << QStringLiteral("12");
    else if (f == "主管")
      row << QStringLiteral("李建国");
    else if (f == "会计")
      row << QStringLiteral("陈静");
    else if (f == "收款人")
      row << QStringLiteral("王小红");
    else if (f == "收款方式")
      row << QStringLiteral("微信");
    else if (f == "房费")
      row << rooms;
    else if (f == "其它费用")
      row << other;
    else if (f == "押金")
      row << deposit;
    else if (f == "优惠金额")
      row << discount;
    else if (f == "应收金额" || f == "实收金额")
      row << total;
    else if (f == "大写人民币")
      row << ExampleCapitals(total);
    else if (f == "打印次数")
      row << 0;
    else if (f == "联系人")
      row << QStringLiteral("赵敏");
    else if (f == "联系电话")
      row << QStringLiteral("13800571234");
    else if (f == "地址")
      row << QStringLiteral("杭州市西湖区文三路 88 号");
    else if (f == "备注")
      row << QStringLiteral("含早餐");
    else if (f == "证件号码")
      row << QString();
    else
      row << digitOf.value(f);
  }
  header->addRow(row);
}
