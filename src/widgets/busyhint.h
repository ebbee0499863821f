#pragma once
// The busy hint ("正在加载数据，请稍候......") shown while long work runs on
// the user-interface thread; the one way screens show it. The shared
// busy-hint window (widgets/busyhintwindow.h) installs itself as the handler
// at start-up; until then, and in tests that install their own, nothing is
// shown.
#include <QString>
#include <functional>

// visible, text (empty: the text shown last, or the default one).
using BusyHintHandler = std::function<void(bool visible, const QString &text)>;
// Returns the handler installed before.
BusyHintHandler SetBusyHintHandler(BusyHintHandler handler);

// Shows the hint, painted before the work starts.
void ShowBusyHint(const QString &text = QString());
void HideBusyHint();
