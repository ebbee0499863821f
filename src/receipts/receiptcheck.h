#pragma once
// The checks a receipt passes before it is saved, in their fixed order. The
// first failing check gives the message to show and the control to focus.
#include <QMap>
#include <QString>

#include "receipts/receipt.h"

struct ReceiptCheck {
  QString message;  // empty: the receipt may be saved
  QString field;    // objectName of the control to focus
  int line = -1;    // index into Receipt::lines of the offending line
  QString column;   // default caption of the offending grid column
  // The line's charge disagrees with quantity × price: the frame shows the
  // charge recomputed so the operator can check it before saving again.
  bool recalculate = false;
  bool ok() const { return message.isEmpty(); }
};

struct CheckSwitches {
  bool selectphone = false;
  bool editminus = false;
};

// Detail receipt: number (modify mode), customer, telephone, then every line
// with a room (quantity, price, charge: empty, not a number, negative; then a
// charge that is not what the amount formula gives for the line's quantity
// and price, with recalculate set, so a contradiction is never stored), then
// at least one line. `captions` maps a column's default caption to the
// caption the grid shows. *lineCount receives the number of lines with a
// room that passed.
ReceiptCheck CheckDetailReceipt(const Receipt &r, bool modify, const CheckSwitches &sw,
                                const QMap<QString, QString> &captions, int *lineCount);

// No-detail receipt: number (modify mode), room, customer, telephone.
ReceiptCheck CheckNoDetailReceipt(const Receipt &r, bool modify, const CheckSwitches &sw);
