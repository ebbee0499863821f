#pragma once
// The numbering, amount and mnemonic-code routines receipt entry calls.
// They are defined with their own areas (numbering and amounts in receipts,
// mnemonic codes in masterdata); the declarations are repeated here so the
// entry code names exactly what it uses.
#include <QString>

QString NextCode(int rule);                        // 4 receipts, 2 customers
QString AmtToCN(double amount);                    // capitals, "" when unwritable
QString AmtDigit(int position, double amount);     // digit column 0 (分) … 13 (千亿)
QString FormatAmt(double amount);                  // by amtpoint
double Round6(double value);
QString EvalFormula(const QString &formula);       // number, or "公式错误…"
QString MakeNameCode(const QString &name);

// The fourteen digit columns of ss_sale and ss_saledetail, position 0 first.
inline const char *const kDigitColumns[14] = {"f1", "j1", "y1", "s1", "b1", "q1", "w1",
                                             "sw1", "bw1", "qw1", "yy1", "sy1", "by1", "qy1"};
