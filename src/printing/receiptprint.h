#pragma once
// Filling the report from stored receipts and recording prints: the parts of
// PrintBill and PrintBillsContinuous that need no window.
#include <QList>
#include <QString>
#include <functional>

#include "printing/report/reportengine.h"

// A print style row of pr_printcfg.
struct PrintStyle {
  int recId = 0;
  QString stylename;
  QString mydefineName;
  QString printFile;
};

// Reads the style by RecID; false when there is no such row.
bool ReadPrintStyle(int recId, PrintStyle *style);
// CurrentSession().appPath + "/Print/" + file name.
QString PrintTemplatePath(const QString &printFile);
// AppPath + "/config.ini", the settings of this workstation.
QString WorkstationConfigPath();

// Sets the two data sets from ss_sale / ss_saledetail with the template
// field names; an id without a receipt (-1 blank, 0 design) gives empty
// data sets. False (and empty data sets) when the data cannot be read.
bool FillReceiptDataSets(report::ReportEngine &engine, qint64 saleid);

// The routine that writes an amount in Chinese capitals, for templates that
// call AmtToCN. The receipts area installs it at start-up; until then
// AmtToCN gives empty text.
void SetAmountCapitalsRoutine(std::function<QString(double)> routine);
// Registers AmtToCN and NumToCN (with the amount unit of the settings).
void InstallPrintFunctions(report::ReportEngine &engine);

// Sets the template's Title object, when it has one, to the company name
// followed directly by the style's own title, and makes it visible.
void SetReportTitle(report::ReportEngine &engine, const QString &mydefineName);

// Records one print in one transaction: the log row "【打印】单据【style】"
// (or "【打印】空白单据【style】" for an id below 1) and printqty + 1.
// Failures roll back and are not shown. Returns whether it was recorded.
bool RecordPrint(qint64 saleid, const QString &billcode, const QString &stylename);

// Loads the style's template into the engine for printing: the data sets of
// the receipt, the functions, the title and the copies. False with a message
// when the style is unknown or its template is missing or damaged.
bool PrepareReceiptPrint(report::ReportEngine &engine, const PrintStyle &style, qint64 saleid, int copies,
                         QString *error);
