#pragma once
// Data files with many receipts, and damage done to them, for the tests of
// what the program does with a damaged file.
#include <QString>

// Inserts `receipts` receipts of three lines each (ids from `firstId`), so
// each table spans many pages under an interior root page.
void FillReceipts(int receipts, int firstId = 1);

// Overwrites the root page of `table` in the open data file with bytes no
// page can hold; the file is closed meanwhile so no cached copy hides the
// damage, and opened again. False when any step failed.
bool DamageRootPage(const QString &table);
