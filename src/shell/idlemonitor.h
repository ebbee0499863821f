#pragma once
// Measures the time since the operator's last keyboard or mouse input, for
// the idle screen lock. Installed once as an application-wide event filter.
#include <QElapsedTimer>
#include <QObject>

class IdleMonitor : public QObject {
  Q_OBJECT
 public:
  // Installs the filter on the application (once) and returns it.
  static IdleMonitor &instance();

  qint64 idleMs() const { return clock_.elapsed() - lastInputMs_; }
  // Counts from now, as if the operator had just typed.
  void touch() { lastInputMs_ = clock_.elapsed(); }
  // Moves the last input back in time (tests of the idle lock).
  void backdate(qint64 ms) { lastInputMs_ -= ms; }
  // True when minutes > 0 and that many minutes passed without input.
  bool idleFor(int minutes) const { return minutes > 0 && idleMs() >= qint64(minutes) * 60000; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  IdleMonitor();
  QElapsedTimer clock_;
  qint64 lastInputMs_ = 0;
};
