// Memo texts and formulas: the first line is a display format pattern, the
// rest the memo text, expanded with a small receipt's data.
#include <QCoreApplication>

#include "fuzztarget.h"
#include "printing/report/reportexpr.h"

namespace {

// One row of header fields that expressions in the input can name; the amount is a number, so
// number formats apply to it.
report::DataSet SampleHeader() {
  report::DataSet d(QString::fromLatin1(report::kHeaderDataSet),
                    {QStringLiteral("客户名称"), QStringLiteral("实收金额"), QStringLiteral("开单日期")});
  d.addRow({QStringLiteral("青禾宾馆"), 1234.5, QStringLiteral("2026-12-13")});
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Built once and reused, since the context keeps only its address.
  static const report::DataSet header = SampleHeader();
  const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
  const int newline = input.indexOf(QLatin1Char('\n'));
  report::DisplayFormat format;
  // "d0.00\n…" gives a Date format with pattern "0.00"; with no newline, or one at the start, the
  // format stays default and the text is the whole input or all after the newline.
  if (newline > 0) {
    format.kind = input.startsWith(QLatin1Char('d')) ? report::DisplayFormat::Date : report::DisplayFormat::Number;
    format.pattern = input.mid(1, newline - 1);
  }
  report::ExprContext context;
  context.dataSets.insert(header.name(), &header);
  context.currentRow.insert(header.name(), 0);
  context.functions << report::UserFunction{QStringLiteral("AmtToCN"), {}, {}, {}};
  // Any user function call returns its first argument as text and reports success.
  context.handler = [](const QString &, const QVariantList &args, QVariant *result) {
    *result = args.value(0).toString();
    return true;
  };
  context.page = 1;
  const QString text = input.mid(newline + 1);
  // Both results are thrown away; only crashes and sanitizer reports count.
  report::ExpandMemo(text, format, true, context);
  QString error;
  report::Evaluate(text, context, &error);
  return 0;
}
