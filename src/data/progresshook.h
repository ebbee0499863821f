#pragma once
// The shared progress window, reached through a hook: the logic of the list
// windows and the export runs without widgets, and the screen library
// installs the real window (BatchProgressWindow) at start-up. Without a
// hook the calls do nothing.
#include <QElapsedTimer>
#include <QString>
#include <functional>

struct ProgressHook {
  std::function<void(int count)> start;       // show with the bar from 0 to count
  std::function<void()> step;                 // one item done
  std::function<void(const QString &)> text;  // the window's label
  std::function<void()> finish;               // hide and put the bar back to 0
  std::function<void(int done)> moveTo;       // the bar at `done` items, painted now
};
void SetProgressHook(ProgressHook hook);

void ProgressStart(int count);
void ProgressStep();
void ProgressText(const QString &text);
void ProgressFinish();
void ProgressMoveTo(int done);

// For long runs of cheap items: moves the bar a few times a second instead
// of once per item (a repaint per row would cost more than the row).
class ProgressPacer {
 public:
  ProgressPacer() { shown_.start(); }
  // `done` items so far.
  void Done(int done) {
    if ((done & 63) == 0 && shown_.elapsed() >= kIntervalMs) {
      ProgressMoveTo(done);
      shown_.start();
    }
  }

 private:
  static constexpr qint64 kIntervalMs = 200;
  QElapsedTimer shown_;
};
