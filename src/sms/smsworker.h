#pragma once
// The SMS worker: one background thread that takes queued messages one at a
// time and hands them to the gateway. It reaches the data file through a
// connection of its own (a Qt connection belongs to one thread).
//
// Exactly one send per message, as far as the gateway allows: a row is
// marked taken in the data file before it is sent, and the send's result is
// written with a retry until the data file takes it; no other row is taken
// meanwhile. A result still unwritten when the worker stops is handed to the
// next worker of the same data file, which writes it first. Only a program
// that dies between the gateway's acceptance and that write leaves the row
// taken; the next start puts it back in the queue, so that one message may
// go out once more.
#include <QString>
#include <QThread>
#include <atomic>

#include "data/dbtarget.h"

class SmsWorkerThread : public QThread {
  Q_OBJECT
 public:
  explicit SmsWorkerThread(const QString &dataFile, QObject *parent = nullptr);
  ~SmsWorkerThread() override;
  void Stop();  // raises the stop signal; the loop ends within about a second

  // Pause between queue polls (more than 2 s), between balance queries in
  // the error state (more than 59 s) and between tries of a refused write.
  // Tests shorten them.
  static int PollIntervalMs;
  static int BalanceIntervalMs;
  static int RetryIntervalMs;

 protected:
  void run() override;

 private:
  void sleepUnlessStopped(int ms);

  QString dataFile_;
  DatabaseTarget target_;  // the program's store when the worker was made
  QString store_;          // the data file, or the server database, for the hand-over of a result
  std::atomic<bool> stop_{false};
};

// The program's one worker: started by the main window when it is first
// shown, stopped (and waited for) at exit. Both are safe to call twice.
void StartSmsWorker();
// Sets the SMS state idle and ends the worker and any balance query; returns
// within about two seconds, also with a gateway call under way.
void StopSmsWorker();
bool SmsWorkerRunning();
// Around a replacement of the data file (restore, repair, clear): the
// worker ends and its connection closes before, and a new worker opens the
// file in place after, when one was running. The gateway state is kept.
void SuspendSmsWorker();
void ResumeSmsWorker();
