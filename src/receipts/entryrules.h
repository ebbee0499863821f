#pragma once
// The numbering, amount, formula and mnemonic-code routines receipt entry
// calls, gathered for the entry code.
#include "masterdata/namecode.h"
#include "receipts/amounts.h"
#include "data/billnumbering.h"
#include "receipts/formula.h"
