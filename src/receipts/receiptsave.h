#pragma once
// Storing a receipt: header, lines, the log row and the master rows a
// receipt brings with it, all in one transaction with bound values.
#include <QString>

#include "receipts/receipt.h"

// Saves the receipt (checked beforehand). New receipt (modify false): the
// number is r.billCode or, when empty, the next receipt number; on success
// r.saleId and r.billCode hold the stored key and number. Modify: updates
// the stored receipt r.saleId and rewrites its lines. Lines without a room
// are skipped; the header's fees, deposit, discount, receivable and received
// amounts are divided evenly among the stored lines of a detail receipt
// (billType 0) and copied whole onto the single line of a no-detail receipt.
// Any failure rolls everything back (keys and counters included), leaves r
// as it was (a new receipt keeps saleId 0) and gives *message "保存新增失败！"
// or "保存失败！".
// The received amount is stored rounded to cents (ReceivedAmount), with its
// capitals and digit columns made from that value; r.cnAmt is not read.
// A new receipt whose number is stored already takes the next free number,
// and *message then says which number it stored (it is empty after any other
// successful save); modify refuses a number another receipt has, with a
// message naming it.
bool StoreReceipt(Receipt &r, bool modify, QString *message);
