#pragma once
// The hidden windows every screen shares: busy hint, progress window and the
// picture lists. Start-up creates them after the main window; the accessors
// in busyhintwindow.h, batchprogresswindow.h and sharedimagelists.h create them on first use
// as well, so tests and tools need no start-up.
void CreateHelperForms();
