#pragma once
// A few receipts of today for the screenshot tour, written only into an
// empty receipt table.
void AddTourSampleReceipts();
