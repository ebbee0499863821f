#pragma once
// Memo text expansion: literal text mixed with [expressions]. An expression
// is a field reference ([frxDBDataset1."客户名称"], also written
// <frxDBDataset1."客户名称"> inside calls), a number, a 'text', a call of a
// user function such as AmtToCN(<frxDBDataset1."实收金额">), the page number
// Page#, Date or Time, combined with + - * / and parentheses.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "printing/report/reportdata.h"
#include "printing/report/reportmodel.h"

namespace report {

// A function the program adds to the engine; templates call it by name,
// matched without regard to letter case.
struct UserFunction {
  QString name;         // "AmtToCN"
  QString declaration;  // "function AmtToCN(dAmt: Double): String;"
  QString category;
  QString description;
};

// Answers a user-function call. `name` is the registered spelling. Returns
// false to leave the result unassigned (the expression gives empty text).
using FunctionHandler = std::function<bool(const QString &name, const QVariantList &args, QVariant *result)>;

struct ExprContext {
  QHash<QString, const DataSet *> dataSets;  // by name
  QHash<QString, int> currentRow;            // by data set name; -1 or missing: no row
  QList<UserFunction> functions;
  FunctionHandler handler;
  int page = 0;  // 1-based page number while preparing
  QDateTime now = QDateTime::currentDateTime();
};

struct ExpandResult {
  QString text;
  QStringList errors;  // one readable message per failed expression
};

// Evaluates one expression (without the surrounding brackets). On failure
// returns an invalid value and sets *error.
QVariant Evaluate(const QString &expression, const ExprContext &context, QString *error);

// Expands every [expression] of a memo text; each value is shown with the
// display format. A failed expression shows as "{错误：…}" and is listed in
// errors. With html on, character references (&#9447; &#x24E7; &amp; …) are
// decoded afterwards.
ExpandResult ExpandMemo(const QString &text, const DisplayFormat &format, bool html, const ExprContext &context);

// Position of the "]" closing the expression opened by the "[" at `open`,
// skipping brackets and quotes inside it; -1 when there is none (the "["
// is then literal text).
int ClosingBracket(const QString &text, int open);

QString FormatValue(const QVariant &value, const DisplayFormat &format);
QString DecodeCharacterReferences(const QString &text);

}  // namespace report
