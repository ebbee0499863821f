/*
 * Counts failed logins per name and derives the wait from the count and the time of the last
 * failure.
 */
#include "app/loginthrottle.h"

#include <QElapsedTimer>
#include <algorithm>

LoginThrottle::LoginThrottle(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The timer is shared into the lambda so it outlives the constructor; uptime is counted from
    // construction.
    clock_ = [timer] { return timer->elapsed(); };
  }
}

qint64 LoginThrottle::delayAfter(int failures) {
  if (failures < kFreeTries) return 0;
  const int doublings = std::min(failures - kFreeTries, 16);
  // Example: 5 failures give 2000 ms, 6 give 4000, and 10 would give 64000 but are capped at
  // 60000. The shift is limited to 16 so huge counts cannot overflow.
  return std::min(kFirstDelayMs << doublings, kMaxDelayMs);
}

qint64 LoginThrottle::WaitMs(const QString &name) const {
  const auto it = failures_.constFind(name);
  if (it == failures_.constEnd()) return 0;
  const qint64 readyAt = it->lastMs + delayAfter(it->count);
  return std::max<qint64>(0, readyAt - clock_());
}

void LoginThrottle::RecordFailure(const QString &name) {
  Failures &f = failures_[name];
  ++f.count;
  f.lastMs = clock_();
}

void LoginThrottle::RecordSuccess(const QString &name) { failures_.remove(name); }

LoginThrottle &LoginThrottle::Shared() {
  static LoginThrottle shared;
  return shared;
}
