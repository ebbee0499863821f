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

  qint64 idleMs() const { return last_.elapsed(); }
  // Counts from now, as if the operator had just typed.
  void touch() { last_.restart(); }
  // True when minutes > 0 and that many minutes passed without input.
  bool idleFor(int minutes) const { return minutes > 0 && idleMs() >= qint64(minutes) * 60000; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  IdleMonitor();
  QElapsedTimer last_;
};
