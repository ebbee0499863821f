#pragma once
// Widths of the main window's status panels. Each panel gets its share of
// the bar; a panel whose text needs more (the date with its lunar day, the
// operator's name) takes it from the panels that have room to spare, so the
// panels always fit side by side and never overlap.
#include <QVector>

// shares: the wished share of the bar per panel; needed: the width each
// panel's text needs (0: no need); fixedLast: width of a last panel outside
// the shares; available: the width the panels may take together.
QVector<int> StatusPanelWidths(const QVector<double> &shares, const QVector<int> &needed, int fixedLast, int available);
