#pragma once
// Slows down guessing at the login: after kFreeTries wrong passwords for one
// name, the next try of that name is accepted only after a delay that doubles
// with every further failure (2, 4, 8 … s, at most 60 s). A success clears the
// name. Counted in memory for the running program.
#include <QHash>
#include <QString>
#include <functional>

class LoginThrottle {
 public:
  static constexpr int kFreeTries = 5;
  static constexpr qint64 kFirstDelayMs = 2000;
  static constexpr qint64 kMaxDelayMs = 60000;

  // Milliseconds of a monotonic clock; the default is the program's uptime.
  using Clock = std::function<qint64()>;
  explicit LoginThrottle(Clock clock = {});

  // How long the next try of `name` has to wait; 0 when it may go ahead.
  qint64 WaitMs(const QString &name) const;
  void RecordFailure(const QString &name);
  void RecordSuccess(const QString &name);
  void Reset() { failures_.clear(); }

  // The one the login dialogs share.
  static LoginThrottle &Shared();

 private:
  struct Failures {
    int count = 0;
    qint64 lastMs = 0;
  };
  static qint64 delayAfter(int failures);
  Clock clock_;
  QHash<QString, Failures> failures_;
};
