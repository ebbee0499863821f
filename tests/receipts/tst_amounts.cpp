// Amounts as printed on receipts: capitals, digit columns, number formats,
// the six-decimal rounding and the line formula.
#include "core/floattext.h"
#include "core/systemsettings.h"
#include "receipts/amounts.h"
#include "receipts/formula.h"
#include "support/testenv.h"

// Data-driven QtTest cases for the receipt amount routines: each `_data` slot builds named rows,
// and the slot of the same name fetches each row with QFETCH and checks it against one call.
class TestAmounts : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a double with the exact capitals text AmtToCN must return. An empty expected
  // string marks amounts the routine refuses: 1e15 and above, and values whose general text would
  // use an exponent.
  void capitals_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // Worked results of the capitals routine.
    QTest::newRow("0") << 0.0 << "零元整";
    QTest::newRow("0.5") << 0.5 << "伍角";
    QTest::newRow("0.05") << 0.05 << "伍分";
    QTest::newRow("10") << 10.0 << "壹拾元整";
    // A nonzero tenths digit with zero hundredths ends the text there, without the whole-amount
    // ending. A zero tenths digit before nonzero hundredths, as in 1.05, is spoken as one zero
    // character.
    QTest::newRow("10.5") << 10.5 << "壹拾元伍角";
    QTest::newRow("1.05") << 1.05 << "壹元零伍分";
    // Capitals cut off the cents instead of rounding them: 1.239 keeps 2 and 3 and loses the 9.
    // The digit columns and FormatAmt below round instead.
    QTest::newRow("1.239 drops the third decimal") << 1.239 << "壹元贰角叁分";
    QTest::newRow("100000") << 100000.0 << "壹拾万元整";
    QTest::newRow("100001") << 100001.0 << "壹拾万零壹元整";
    QTest::newRow("1000001") << 1000001.0 << "壹佰万零壹元整";
    QTest::newRow("100000000") << 100000000.0 << "壹亿元整";
    QTest::newRow("100010000") << 100010000.0 << "壹亿零壹万元整";
    // A negative amount gets one leading sign character and is otherwise spelled from its absolute
    // value. So -12.5 reads as 12.5 with that prefix, and -0.5 the same way.
    QTest::newRow("-12.5") << -12.5 << "负壹拾贰元伍角";
    QTest::newRow("20.00") << 20.00 << "贰拾元整";
    QTest::newRow("20.01") << 20.01 << "贰拾元零壹分";
    QTest::newRow("0.01") << 0.01 << "壹分";
    // 10^12 is written as the ten-thousand unit over the hundred-million unit, with no higher
    // unit. The largest plain row uses the same form.
    QTest::newRow("1000000000000") << 1000000000000.0 << "壹万亿元整";
    QTest::newRow("-0.5") << -0.5 << "负伍角";
    // 1e15 itself is refused, so 999999999999999 (the largest plain row) is the top accepted
    // value.
    QTest::newRow("1E15") << 1e15 << "";
    QTest::newRow("above 1E15") << 3.5e17 << "";
    // 0.000001 is below the smallest plain general form (0.00001, see the FormatAmt rows), so its
    // text would use an exponent and it is refused.
    QTest::newRow("tiny is exponent form") << 0.000001 << "";
    // Zeros in the middle and group boundaries.
    QTest::newRow("1001") << 1001.0 << "壹仟零壹元整";
    QTest::newRow("1010") << 1010.0 << "壹仟零壹拾元整";
    QTest::newRow("10.01") << 10.01 << "壹拾元零壹分";
    QTest::newRow("100000.10") << 100000.10 << "壹拾万元壹角";
    QTest::newRow("10000") << 10000.0 << "壹万元整";
    QTest::newRow("9999") << 9999.0 << "玖仟玖佰玖拾玖元整";
    QTest::newRow("1000100") << 1000100.0 << "壹佰万零壹佰元整";
    QTest::newRow("100000001") << 100000001.0 << "壹亿零壹元整";
    QTest::newRow("110000000") << 110000000.0 << "壹亿壹仟万元整";
    QTest::newRow("1000000000") << 1000000000.0 << "壹拾亿元整";
    QTest::newRow("10000000000") << 10000000000.0 << "壹佰亿元整";
    // A zero run that ends at a group end is not spoken.
    QTest::newRow("100001000") << 100001000.0 << "壹亿壹仟元整";
    // Worked in groups of four digits from the right: 1001000 is 100|1000. The two zeros in the
    // upper group sit at its end and are silent, and the lower group starts with a nonzero digit.
    // By contrast, 1000100 (100|0100) has a zero at the front of the lower group, and that zero is
    // spoken.
    QTest::newRow("1001000") << 1001000.0 << "壹佰万壹仟元整";
    QTest::newRow("1000010000000") << 1000010000000.0 << "壹万亿壹仟万元整";
    // 1000100000000 splits as 1|0001|0000|0000. The hundred-million group starts with zeros, so
    // one zero is spoken. The all-zero lower groups add nothing. In 1000010000000 the whole
    // hundred-million group is zero and stays silent.
    QTest::newRow("1000100000000") << 1000100000000.0 << "壹万亿零壹亿元整";
    QTest::newRow("largest plain") << 999999999999999.0
                                   << "玖佰玖拾玖万亿玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整";
    // 0.1+0.2 is stored slightly above 0.3, and the capitals still name only three tenths.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "叁角";
    QTest::newRow("1.5 fen zero") << 1.5 << "壹元伍角";
    QTest::newRow("1.00 fraction zero") << 1.0 << "壹元整";
  }
  void capitals() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(AmtToCN(amount), expected);
  }

  // Text input is checked before conversion. Letters, exponent form, a leading zero, a second
  // point, an inner minus, a bare or trailing point, and text over 30 characters all give empty
  // text.
  void capitalsFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letters") << "12a"
                             << "";
    QTest::newRow("exponent") << "1E15"
                              << "";
    QTest::newRow("leading zero") << "012"
                                  << "";
    QTest::newRow("two points") << "1.2.3"
                                << "";
    QTest::newRow("minus in the middle") << "1-2"
                                         << "";
    QTest::newRow("lone point") << "."
                                << "";
    QTest::newRow("trailing point") << "3."
                                    << "";
    // "1." plus 29 zeros is 31 characters and is refused. With 28 zeros (30 characters) it reads
    // as one whole unit, so 30 characters is the longest accepted text.
    QTest::newRow("31 characters") << "1." + QString(29, '0') << "";
    QTest::newRow("30 characters") << "1." + QString(28, '0') << "壹元整";
    // Long fractions from text are cut to two decimals like numeric input: 0.123456789012 is
    // spoken as 0.12.
    QTest::newRow("many decimals") << "0.123456789012"
                                   << "壹角贰分";
  }
  void capitalsFromText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AmtTextToCN(text), expected);
  }

  // ParseAmountText accepts plain decimal text with an optional leading minus and trims
  // surrounding blanks. Empty text, a lone minus, a comma decimal, exponent form and inf give no
  // value.
  void typedAmountWithLettersHasNoValue() {
    QVERIFY(!ParseAmountText("12a").has_value());
    QVERIFY(!ParseAmountText("").has_value());
    QVERIFY(!ParseAmountText("-").has_value());
    QVERIFY(!ParseAmountText("1,5").has_value());
    QVERIFY(!ParseAmountText("1e5").has_value());
    QVERIFY(!ParseAmountText("inf").has_value());
    QCOMPARE(ParseAmountText(" 12.50 ").value(), 12.5);
    QCOMPARE(ParseAmountText("-3").value(), -3.0);
  }

  // Each row sets the sign unit and an amount. The columns list the AmtDigit results from position
  // 0 upward, lowest place first.
  void digitColumns_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QStringList>("columns");  // f1, j1, y1, s1 … qy1
    const QString e;
    // Traced: 1234.5 in cents is 123450. Read from the right, that gives 0 and 5 at positions 0
    // and 1, then 4, 3, 2, 1 at positions 2 to 5. The unit "S" lands at position 6, just past the
    // top digit, and the remaining columns are empty.
    QTest::newRow("1234.5 with sign") << "S" << 1234.5
                                      << QStringList{"0", "5", "4", "3", "2", "1", "S", e, e, e, e, e, e, e};
    QTest::newRow("1234.5 no sign") << "" << 1234.5
                                    << QStringList{"0", "5", "4", "3", "2", "1", e, e, e, e, e, e, e, e};
    // Zero still fills both decimal columns and the units column with 0.
    QTest::newRow("0 no sign") << "" << 0.0 << QStringList{"0", "0", "0", e, e, e, e, e, e, e, e, e, e, e};
    // Columns round to cents: 0.125 gives 0.13, and 1.005 gives 1.01 even though that double is
    // stored slightly below 1.005.
    QTest::newRow("0.125 rounds up") << "" << 0.125 << QStringList{"3", "1", "0", e, e, e, e, e, e, e, e, e, e, e};
    QTest::newRow("1.005 rounds up") << "" << 1.005 << QStringList{"1", "0", "1", e, e, e, e, e, e, e, e, e, e, e};
    // With an empty unit, a negative amount puts a minus in the column after its highest digit,
    // where the unit would go.
    QTest::newRow("negative") << "" << -12.5 << QStringList{"0", "5", "2", "1", "-", e, e, e, e, e, e, e, e, e};
    QTest::newRow("chinese sign") << "元" << 88.0 << QStringList{"0", "0", "8", "8", "元", e, e, e, e, e, e, e, e, e};
    // Twelve integer digits plus two decimals need all fourteen columns. The top digit 1 then
    // shares the last column with the unit, as "S1". With thirteen digits the last column holds
    // the unit followed by both digits that do not fit, as "S12". With eleven digits the unit
    // alone takes the last column.
    QTest::newRow("12 integer digits") << "S" << 123456789012.0 << QStringList{"0", "0", "2", "1", "0", "9", "8",
                                                                               "7", "6", "5", "4", "3", "2", "S1"};
    QTest::newRow("13 integer digits") << "S" << 1234567890123.0 << QStringList{"0", "0", "3", "2", "1", "0", "9",
                                                                                "8", "7", "6", "5", "4", "3", "S12"};
    QTest::newRow("11 integer digits") << "S" << 12345678901.0 << QStringList{"0", "0", "1", "0", "9", "8", "7",
                                                                              "6", "5", "4", "3", "2", "1", "S"};
  }
  // AmtDigit reads the unit from the shared CurrentSettings, so each row writes it first.
  // Positions -1 and 14, one step outside each end of the fourteen columns, must give empty
  // strings.
  void digitColumns() {
    QFETCH(QString, unit);
    QFETCH(double, amount);
    QFETCH(QStringList, columns);
    CurrentSettings().amtunit = unit;
    QStringList got;
    for (int p = 0; p < kDigitColumnCount; ++p) got << AmtDigit(p, amount);
    QCOMPARE(got, columns);
    QCOMPARE(AmtDigit(14, amount), QString());
    QCOMPARE(AmtDigit(-1, amount), QString());
  }

  // DigitColumnName gives the names in the same position order that AmtDigit fills.
  void digitColumnNames() {
    QStringList names;
    for (int p = 0; p < kDigitColumnCount; ++p) names << DigitColumnName(p);
    QCOMPARE(names,
             (QStringList{"f1", "j1", "y1", "s1", "b1", "q1", "w1", "sw1", "bw1", "qw1", "yy1", "sy1", "by1", "qy1"}));
  }

  // amtpoint from the settings picks the decimals. Values 0 to 6 give fixed decimals, rounding
  // halves away from zero (2.5 → 3, -2.5 → -3). The values -1 and 7 give the general form with no
  // trailing zeros.
  void formatAmt_data() {
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << 2.5 << "3";
    QTest::newRow("0 negative half") << 0 << -2.5 << "-3";
    QTest::newRow("1") << 1 << 3.0 << "3.0";
    QTest::newRow("2") << 2 << 3.0 << "3.00";
    QTest::newRow("2 rounds half up") << 2 << 0.125 << "0.13";
    QTest::newRow("3") << 3 << 1.23456 << "1.235";
    QTest::newRow("4") << 4 << 1.0 / 3 << "0.3333";
    QTest::newRow("5") << 5 << 2.0 / 3 << "0.66667";
    // 1234567.1234565 at six decimals rounds its seventh decimal up, giving 1234567.123457.
    QTest::newRow("6") << 6 << 1234567.1234565 << "1234567.123457";
    QTest::newRow("no separators") << 2 << 1234567.0 << "1234567.00";
    QTest::newRow("-1 integer") << -1 << 3.0 << "3";
    QTest::newRow("-1 sum") << -1 << 0.1 + 0.2 << "0.3";
    QTest::newRow("-1 exponent") << -1 << 1e15 << "1E15";
    // The general form switches to exponent text below 0.00001: 0.0000015 prints as 1.5E-6, while
    // 0.00001 stays plain.
    QTest::newRow("-1 small exponent") << -1 << 0.0000015 << "1.5E-6";
    QTest::newRow("-1 smallest plain") << -1 << 0.00001 << "0.00001";
    QTest::newRow("7 is general") << 7 << 2.50 << "2.5";
    // -0.001 rounds to zero at two decimals and is printed without a minus.
    QTest::newRow("rounded to zero keeps no sign") << 2 << -0.001 << "0.00";
  }
  // FormatAmt reads amtpoint from the shared settings, so each row sets it before the call.
  void formatAmt() {
    QFETCH(int, amtpoint);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    CurrentSettings().amtpoint = amtpoint;
    QCOMPARE(FormatAmt(amount), expected);
  }

  // Round6 rounds to six decimals: a 5 in the seventh place rounds 1.0000005 up to 1.000001, and a
  // 4 leaves -2.0000004 at -2. It also removes the binary error of 0.1+0.2, so the result compares
  // equal to 0.3.
  void round6() {
    QCOMPARE(Round6(0.1 + 0.2), 0.3);
    QCOMPARE(Round6(1.0000005), 1.000001);
    QCOMPARE(Round6(-2.0000004), -2.0);
    QCOMPARE(Round6(150.0), 150.0);
  }

  // EvalFormula returns the result as general text, or one of several fixed error messages. The
  // rows cover + - * /, three kinds of bracket, blanks and signs in front of factors.
  void formula_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quantity times price") << "2*150"
                                          << "300";
    QTest::newRow("negative price") << "1.5*-100"
                                    << "-150";
    QTest::newRow("zero quantity") << "0*99"
                                   << "0";
    // Square and curly brackets act like round ones: [2+3]*{4} is 5 times 4.
    QTest::newRow("brackets of all kinds") << "[2+3]*{4}"
                                           << "20";
    QTest::newRow("blanks") << " 2 * 3 "
                            << "6";
    QTest::newRow("precedence") << "1+2*3-4/2"
                                << "5";
    QTest::newRow("negative quantity") << "-2*3"
                                       << "-6";
    QTest::newRow("both negative") << "-2*-3"
                                   << "6";
    QTest::newRow("negative product inside a sum") << "3+2*-1"
                                                   << "1";
    // In 1--2+3 the second minus makes 2 negative, so it is 1 - (-2) + 3 = 6.
    QTest::newRow("double minus") << "1--2+3"
                                  << "6";
    // A sign in front of a factor belongs to that factor.
    QTest::newRow("minus, negative factor, negative factor") << "1--2*-3"
                                                             << "-5";
    QTest::newRow("plus, negative factor, negative factor") << "1+-2*-3"
                                                            << "7";
    QTest::newRow("minus, negative factor") << "1--2*3"
                                            << "7";
    QTest::newRow("plus, negative factor") << "1+-2*3"
                                           << "-5";
    // -6/-3 is 2, so 10 minus 2 gives 8.
    QTest::newRow("negative quotient after minus") << "10--6/-3"
                                                   << "8";
    QTest::newRow("signs in a chain of products") << "-2*-3*-4"
                                                  << "-24";
    // The same sign rule holds inside brackets: 1--2*-3 is -5, and twice that is -10.
    QTest::newRow("negative factors in brackets") << "2*(1--2*-3)"
                                                  << "-10";
    QTest::newRow("nested") << "((1+1)*(2+1))/4"
                            << "1.5";
    QTest::newRow("negative bracket") << "5-(1-3)"
                                      << "7";
    // Results print without binary noise or trailing zeros: 0.1+0.2 gives 0.3, and 2.50 gives 2.5.
    QTest::newRow("decimals") << "0.1+0.2"
                              << "0.3";
    QTest::newRow("divide") << "10/4"
                            << "2.5";
    QTest::newRow("plain number") << "2.50"
                                  << "2.5";
    // Error messages are compared character for character, quote marks included. Blanks alone and
    // an empty bracket both count as an empty formula.
    QTest::newRow("empty") << ""
                           << "公式错误，公式为空！";
    QTest::newRow("only blanks") << "   "
                                 << "公式错误，公式为空！";
    QTest::newRow("letter") << "2a"
                            << "公式错误，公式含有非法运算符！";
    // Words are not replaced by values here, so a formula written with field names fails as an
    // illegal operator.
    QTest::newRow("words not replaced") << "数量*单价"
                                        << "公式错误，公式含有非法运算符！";
    QTest::newRow("unclosed bracket") << "(2+3"
                                      << "公式错误，没有配对的”)“！";
    QTest::newRow("empty bracket") << "()"
                                   << "公式错误，公式为空！";
    // An integer zero divisor gives the divide-by-zero message, while 10/0.0 gives only the
    // generic error.
    QTest::newRow("divide by zero") << "10/0"
                                    << "公式错误，除数为零，无意义！";
    QTest::newRow("divide by 0.0") << "10/0.0"
                                   << "公式错误！";
    QTest::newRow("times at end") << "2*"
                                  << "公式错误，首或尾字符是*/运算符！";
    QTest::newRow("times at start") << "*2"
                                    << "公式错误，首或尾字符是*/运算符！";
    // A trailing operator is reported by different messages depending on what comes before it:
    // after a product ("2*3+", "2*-"), after a lone operand ("2+"), or after a second operator
    // ("1+2-").
    QTest::newRow("operator after times at end") << "2*3+"
                                                 << "公式错误，尾字符是”+-*/”运算符！";
    QTest::newRow("minus after times at end") << "2*-"
                                              << "公式错误，尾字符是”+-*/”运算符！";
    QTest::newRow("plus at end") << "2+"
                                 << "公式错误，尾字符是“+-”运算符！";
    QTest::newRow("second operator at end") << "1+2-"
                                            << "公式错误，尾字符是+-运算符！";
    // Two multiplication signs in a row, a lone point, and a closing bracket with no opener all
    // give the generic message.
    QTest::newRow("two operators") << "2**3"
                                   << "公式错误！";
    QTest::newRow("lone point") << "."
                                << "公式错误！";
    QTest::newRow("stray closing bracket") << "2+3)"
                                           << "公式错误！";
  }
  void formula() {
    QFETCH(QString, formula);
    QFETCH(QString, expected);
    QCOMPARE(EvalFormula(formula), expected);
  }

  // FormulaValue returns the number for a valid formula and no value for formulas EvalFormula
  // reports as errors, such as division by zero and a letter.
  void formulaValue() {
    QCOMPARE(FormulaValue("2*150").value(), 300.0);
    QVERIFY(!FormulaValue("10/0").has_value());
    QVERIFY(!FormulaValue("2a").has_value());
  }

  // GeneralFloatText prints at most 15 significant digits. A 15-digit integer stays plain, while a
  // 16-digit one switches to exponent form rounded to 15 digits. 2/3 ends in ...667, negative zero
  // prints as 0, and 1e-7 prints as 1E-7 with no padded exponent.
  void generalFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("15 digits plain") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 digits exponent") << 1234567890123456.0 << "1.23456789012346E15";
    QTest::newRow("rounded to 15 digits") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("tiny") << 1e-7 << "1E-7";
  }
  void generalFormat() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(GeneralFloatText(value), expected);
  }
};

// Entry point for the test class. The moc include below supplies the Q_OBJECT code for a class
// declared in a .cpp file.
HOTEL_TEST_MAIN(TestAmounts)
#include "tst_amounts.moc"
