/*
 * Loads a receipt's header and lines from ss_sale and ss_saledetail into the report engine's two
 * data sets and prepares printing. kHeaderColumns and kLineColumns map each field alias, by
 * position, to a stored column or to a '#' entry computed in FillReceiptDataSets.
 * PrepareReceiptPrint loads the style's template, installs the report functions and fills the
 * data. RecordPrint logs a print and counts it in one transaction.
 */
#include "printing/receiptprint.h"

#include <QSqlQuery>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "printing/printfields.h"
#include "printing/reportfunctions.h"
#include "receipts/receiptstore.h"

namespace {

// Empty until SetAmountCapitalsRoutine is called. The function installed by InstallPrintFunctions
// reads it at each call, so a routine set later is still used.
std::function<QString(double)> &CapitalsRoutine() {
  static std::function<QString(double)> routine;
  return routine;
}

// Stored columns in the order of HeaderFieldAliases(); the date parts are
// worked out from billdate.
const char *const kHeaderColumns[] = {"billdate", "billcode", "opname",  "companyname", "#year",    "#month",   "#day",
                                      "zgname",   "kjname",   "skrname", "skfsname",    "amt",      "otheramt", "yjamt",
                                      "discamt",  "totalamt", "factamt", "cnamt",       "printqty", "qy1",      "by1",
                                      "sy1",      "yy1",      "qw1",     "bw1",         "sw1",      "w1",       "q1",
                                      "b1",       "s1",       "y1",      "j1",          "f1",       "linkman",  "phone",
                                      "adr",      "remark",   "idcard"};

// Stored columns in the order of LineFieldAliases(); "#in…"/"#out…" are
// check-in and check-out texts to the minute or the day.
const char *const kLineColumns[] = {
    "tablecode", "unit_name", "price", "#inminute", "#inday",   "#outminute", "#outday", "amt",      "remark", "qy1",
    "by1",       "sy1",       "yy1",   "qw1",       "bw1",      "sw1",        "w1",      "q1",       "b1",     "s1",
    "y1",        "j1",        "f1",    "qty",       "otheramt", "yjamt",      "discamt", "totalamt", "factamt"};

// Drops '#' entries, which name computed fields, and keeps the rest as the select list in array
// order.
QStringList StoredColumns(const char *const *columns, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i)
    if (columns[i][0] != '#') out << QString::fromLatin1(columns[i]);
  return out;
}

// "2026-12-10 14:00:00" → "2026-12-10 14:00" (minute) or "2026-12-10" (day);
// a missing time gives empty text.
QString DateText(const QVariant &v, int length) {
  // A null or blank value gives empty text. Otherwise the first 16 characters keep the minute and
  // the first 10 keep the day of a "yyyy-MM-dd hh:mm:ss" text.
  const QString s = v.isNull() ? QString() : v.toString().trimmed();
  return s.isEmpty() ? QString() : s.left(length);
}

}  // namespace

bool ReadPrintStyle(int recId, PrintStyle *style) {
  try {
    QSqlQuery q = ExecSql(
        QStringLiteral("select RecID,stylename,MydefineName,PrintFile from pr_printcfg where RecID=?"), {recId});
    // When no row is found, style is left untouched and false is returned. Only the RecID, the two
    // names and the file are filled.
    if (!q.next()) return false;
    style->recId = q.value(0).toInt();
    style->stylename = q.value(1).toString();
    style->mydefineName = q.value(2).toString();
    style->printFile = q.value(3).toString();
    return true;
  } catch (const DbError &) {
    return false;
  }
}

QString PrintTemplatePath(const QString &printFile) { return AppFile(QStringLiteral("Print/") + printFile); }

QString WorkstationConfigPath() { return AppFile(QStringLiteral("config.ini")); }

bool FillReceiptDataSets(report::ReportEngine &engine, qint64 saleid) {
  report::DataSet header = EmptyHeaderDataSet();
  report::DataSet lines = EmptyLineDataSet();
  bool ok = true;
  try {
    // Each array has as many entries as its alias list (38 header, 29 line), and each entry stands
    // at its alias's index.
    constexpr int headerCount = sizeof(kHeaderColumns) / sizeof(kHeaderColumns[0]);
    const QStringList stored = StoredColumns(kHeaderColumns, headerCount);
    QSqlQuery q = ExecSql(QStringLiteral("select ") + stored.join(',') +
                              QStringLiteral(" from ss_sale where saleid=? order by saleid asc"),
                          {saleid});
    while (q.next()) {
      QVariantList row;
      // column advances only for stored columns, so after a '#' entry it still points at the next
      // selected value.
      int column = 0;
      // billdate is the first stored column, so value(0) is the bill date. The year, month and day
      // parts assume the text starts with yyyy-MM-dd.
      const QString billdate = q.value(0).toString();
      for (int i = 0; i < headerCount; ++i) {
        const QLatin1String name(kHeaderColumns[i]);
        // The billdate branch pushes the first 10 characters and advances column with the comma
        // operator.
        if (name == QLatin1String("#year"))
          row << billdate.mid(0, 4);
        else if (name == QLatin1String("#month"))
          row << billdate.mid(5, 2);
        else if (name == QLatin1String("#day"))
          row << billdate.mid(8, 2);
        else if (name == QLatin1String("billdate"))
          row << billdate.left(10), ++column;
        else
          row << q.value(column++);
      }
      header.addRow(row);
    }
    constexpr int lineCount = sizeof(kLineColumns) / sizeof(kLineColumns[0]);
    QStringList lineStored = StoredColumns(kLineColumns, lineCount);
    // indate and outdate are appended after the aliased columns, so their indexes are the last two
    // and column never reaches them.
    lineStored << QStringLiteral("indate") << QStringLiteral("outdate");
    QSqlQuery l = ExecSql(QStringLiteral("select ") + lineStored.join(',') +
                              QStringLiteral(" from ss_saledetail where saleid=? order by saledetailid asc"),
                          {saleid});
    const int inIndex = lineStored.size() - 2, outIndex = lineStored.size() - 1;
    while (l.next()) {
      QVariantList row;
      int column = 0;
      for (int i = 0; i < lineCount; ++i) {
        const QLatin1String name(kLineColumns[i]);
        if (name == QLatin1String("#inminute"))
          row << DateText(l.value(inIndex), 16);
        else if (name == QLatin1String("#inday"))
          row << DateText(l.value(inIndex), 10);
        else if (name == QLatin1String("#outminute"))
          row << DateText(l.value(outIndex), 16);
        else if (name == QLatin1String("#outday"))
          row << DateText(l.value(outIndex), 10);
        else
          row << l.value(column++);
      }
      lines.addRow(row);
    }
  } catch (const DbError &) {
    // After a database error the data sets are still installed, with their fields but no rows, and
    // false is returned.
    header.clearRows();
    lines.clearRows();
    ok = false;
  }
  engine.setDataSet(header);
  engine.setDataSet(lines);
  return ok;
}

void SetAmountCapitalsRoutine(std::function<QString(double)> routine) { CapitalsRoutine() = std::move(routine); }

void InstallPrintFunctions(report::ReportEngine &engine) {
  // With no routine set, the capitals function gives empty text; the unit sign is read from the
  // settings and trimmed at each call.
  InstallReceiptFunctions(
      engine, [](double amount) { return CapitalsRoutine() ? CapitalsRoutine()(amount) : QString(); },
      [] { return CurrentSettings().amtunit.trimmed(); });
}

void SetReportTitle(report::ReportEngine &engine, const QString &mydefineName) {
  // Templates without a Title object are left alone. Otherwise the title is made visible and set
  // to the company name followed by the style's custom name.
  if (!engine.findObject(QStringLiteral("Title"))) return;
  engine.setObjectVisible(QStringLiteral("Title"), true);
  engine.setObjectText(QStringLiteral("Title"), CurrentSession().company.name + mydefineName);
}

bool RecordPrint(qint64 saleid, const QString &billcode, const QString &stylename) {
  try {
    Transaction t;
    const QString content = saleid >= 1 ? QStringLiteral("【打印】单据【%1】").arg(stylename)
                                        : QStringLiteral("【打印】空白单据【%1】").arg(stylename);
    WriteLog(CurrentSession().operatorName, content, billcode, saleid, 1);
    // The commit runs only if counting the print succeeded. A saleid below 1 is logged as a blank
    // receipt.
    return CountReceiptPrinted(DbConnection(), saleid) && t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

bool PrepareReceiptPrint(report::ReportEngine &engine, const PrintStyle &style, qint64 saleid, int copies,
                         QString *error) {
  if (!engine.loadFromFile(PrintTemplatePath(style.printFile), error)) return false;
  InstallPrintFunctions(engine);
  // The fill result is not checked, so a failed query leaves the data sets empty and this still
  // returns true.
  FillReceiptDataSets(engine, saleid);
  // A copy count of 1 or less leaves the engine's own copy setting.
  if (copies > 1) engine.setCopies(copies);
  return true;
}
