#pragma once
// Printing receipts: PrintBill (print, preview, blank form or design of one
// style) and PrintBillsContinuous (several receipts in one output).
#include <QList>
#include <QString>
#include <functional>

#include "printing/report/reportengine.h"

class QWidget;

// Where prepared pages go. The defaults open the modal preview, print to
// the style's printer without a dialog and open the modal designer; tests
// replace them.
struct PrintOutputs {
  std::function<void(const report::PreparedReport &, QWidget *parent)> preview;
  std::function<bool(const report::PreparedReport &, QString *error)> print;
  std::function<bool(const QString &templatePath, QWidget *parent)> design;
};
PrintOutputs SetPrintOutputs(const PrintOutputs &outputs);  // returns the previous ones
// Sends prepared pages to the print output (no preview, nothing recorded),
// e.g. the calibration page.
bool PrintPrepared(const report::PreparedReport &report, QString *error);

// design: open the style's template in the designer (nothing recorded).
// Otherwise fills the template from receipt `saleid` (-1: blank form), sets
// the title, previews (operator setting) or prints `copies` copies, and
// records the print. A missing or damaged template, or a print that fails,
// is reported and not recorded.
void PrintBill(bool design, qint64 saleid, const QString &billcode, int styleId, int copies, QWidget *parent = nullptr);

struct BillToPrint {
  qint64 saleid = 0;
  QString billcode;
};

// Prints the receipts in list order into one output, each recorded as
// printed; `printed` is called with the index of every receipt recorded (the
// receipt query marks the row and queues the SMS there).
void PrintBillsContinuous(const QList<BillToPrint> &bills, int styleId, const std::function<void(int)> &printed,
                          QWidget *parent = nullptr);
