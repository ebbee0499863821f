#pragma once
// Look shared by the busy hint and the progress window: a borderless blue
// panel with rounded corners, slightly see-through, centred on the desktop,
// that never takes input.
#include <QWidget>

void MakeRoundedPanel(QWidget *w, const QSize &size);
// Centres the window on the desktop, shows it on top and paints it at once,
// so it is visible before the caller's long work starts.
void ShowPanelNow(QWidget *w);
