#pragma once
// The shared progress window, reached through a hook: the logic of the list
// windows and the export runs without widgets, and the screen library
// installs the real window (BatchProgressWindow) at start-up. Without a
// hook the calls do nothing.
#include <QString>
#include <functional>

struct ProgressHook {
  std::function<void(int count)> start;       // show with the bar from 0 to count
  std::function<void()> step;                 // one item done
  std::function<void(const QString &)> text;  // the window's label
  std::function<void()> finish;               // hide and put the bar back to 0
};
void SetProgressHook(ProgressHook hook);

void ProgressStart(int count);
void ProgressStep();
void ProgressText(const QString &text);
void ProgressFinish();
