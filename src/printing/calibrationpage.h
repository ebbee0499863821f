#pragma once
// The "打印校准页": a ruler grid with millimetre marks at the form's size.
// Printed on the form with a style's offset, it shows how far the printer
// feeds off, so the operator can measure and type the offset.
#include "printing/report/reportengine.h"

// One page of width × height mm: a frame at the paper's edge, rulers along
// the top and left edges (marks every mm, longer every 5 and 10 mm, numbers
// every 10 mm), a 10 mm grid and a cross at (20, 20) mm. The offset to
// type is 20 mm minus the cross's measured distance from each edge.
report::PreparedReport CalibrationReport(double widthMm, double heightMm);
