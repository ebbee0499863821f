#pragma once
// Windows of the printing screens open within the available screen area
// (down to 1024 × 768 with a task bar): sized to the screen, scrolling inside.
#include <QSize>

class QWidget;

// Resizes the top-level window to `preferred` or, on a smaller screen, to
// the screen's available area less the window frame, and centres it there.
void FitToScreen(QWidget *window, const QSize &preferred);
