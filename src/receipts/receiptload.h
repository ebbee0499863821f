#pragma once
// Reading a stored receipt back into the entry frames, for modifying it or
// for copying it into a new one.
#include <QString>

#include "receipts/receipt.h"

// Header, amounts and lines in saledetailid order: amounts with the
// configured decimals (more when stored with more, so nothing is lost on a
// save), quantities without trailing zeros; check-in and check-out as
// "yyyy-MM-dd hh:mm", empty when NULL. False when the receipt
// does not exist or can't be read.
bool LoadStoredReceipt(qint64 saleId, Receipt *r);

// A new receipt for today: saleId 0, the next receipt number, the operator.
Receipt FreshReceipt(int billType);

// Copies the customer fields, amounts and lines of the stored receipt into
// `fresh`, keeping its key, number, date and operator. False when the
// stored receipt can't be read (fresh unchanged).
bool CopyStoredReceipt(qint64 saleId, Receipt *fresh);
