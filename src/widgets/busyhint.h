#pragma once
// The busy hint ("正在加载数据，请稍候......") shown during long work. The shared
// busy-hint window (BusyHintWindow) installs itself as the handler at
// start-up; tests install their own or none.
#include <QString>
#include <functional>

using BusyHintHandler = std::function<void(bool visible, const QString &text)>;
BusyHintHandler SetBusyHintHandler(BusyHintHandler handler);

// Shows the text and repaints at once, so it is seen before the work starts.
void ShowBusyHint(const QString &text);
void HideBusyHint();
