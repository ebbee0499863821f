#pragma once
// The numbering, amount, formula and mnemonic-code routines receipt entry
// calls, gathered for the entry code.
#include "data/billnumbering.h"
#include "masterdata/namecode.h"
#include "receipts/amounts.h"
#include "receipts/formula.h"
