/*
 * Defines two values shared by the whole program, a sale key and a bill type, both starting at
 * zero.
 */
#include "receipts/receipthooks.h"

qint64 CopySaleId = 0;
int CopyBillType = 0;
