#pragma once
// The SMS worker: one background thread that takes queued messages one at a
// time and hands them to the gateway. It reaches the data file through a
// connection of its own (a Qt connection belongs to one thread).
#include <QString>
#include <QThread>
#include <atomic>

class TMyThread : public QThread {
  Q_OBJECT
 public:
  explicit TMyThread(const QString &dataFile, QObject *parent = nullptr);
  ~TMyThread() override;
  void Stop();  // raises the stop signal; the loop ends after its current pass

  // Pause between queue polls (more than 2 s) and between balance queries in
  // the error state (more than 59 s). Tests shorten them.
  static int PollIntervalMs;
  static int BalanceIntervalMs;

 protected:
  void run() override;

 private:
  QString dataFile_;
  std::atomic<bool> stop_{false};
};

// The program's one worker: started by the main window when it is first
// shown, stopped (and waited for) at exit. Both are safe to call twice.
void StartSmsWorker();
// Sets the SMS state idle and ends the worker.
void StopSmsWorker();
bool SmsWorkerRunning();
