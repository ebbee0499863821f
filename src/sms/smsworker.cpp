#include "sms/smsworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <optional>

#include "data/database.h"
#include "data/datafilewatch.h"
#include "data/durability.h"
#include "sms/smsbalance.h"
#include "sms/smsgateway.h"
#include "sms/smsqueue.h"
#include "sms/smssettings.h"

int SmsWorkerThread::PollIntervalMs = 2000;
int SmsWorkerThread::BalanceIntervalMs = 59000;
int SmsWorkerThread::RetryIntervalMs = 100;

namespace {
// A send's result that the data file has not taken yet.
struct PendingResult {
  qint64 smsid = -1;
  bool sent = false;
  QString cause;
};

SmsWrite writeResult(const PendingResult &r) {
  return r.sent ? MarkSmsSent(r.smsid) : CountFailedSmsAttempt(r.smsid, r.cause);
}

// Handed from a stopping worker to the next one of the same data file.
QMutex gCarryMutex;
QString gCarryFile;
std::optional<PendingResult> gCarried;

void carry(const QString &file, const PendingResult &r) {
  QMutexLocker lock(&gCarryMutex);
  gCarryFile = file;
  gCarried = r;
}

std::optional<PendingResult> takeCarried(const QString &file) {
  QMutexLocker lock(&gCarryMutex);
  std::optional<PendingResult> r;
  if (gCarried && gCarryFile == file) r = gCarried;
  gCarried.reset();
  return r;
}

void dropCarried() {
  QMutexLocker lock(&gCarryMutex);
  gCarried.reset();
}
}  // namespace

SmsWorkerThread::SmsWorkerThread(const QString &dataFile, QObject *parent)
    : QThread(parent),
      dataFile_(dataFile),
      target_(TheDatabase().Target()),
      store_(target_.isServer() ? target_.describe() : dataFile) {}

SmsWorkerThread::~SmsWorkerThread() {
  Stop();
  wait();
}

void SmsWorkerThread::Stop() { stop_ = true; }

void SmsWorkerThread::sleepUnlessStopped(int ms) {
  QElapsedTimer t;
  t.start();
  while (!stop_ && t.elapsed() < ms) QThread::msleep(qMin<qint64>(20, ms - t.elapsed() + 1));
}

void SmsWorkerThread::run() {
  const QString name = QStringLiteral("sms_worker_%1").arg(reinterpret_cast<quintptr>(this));
  {
    // On a server the queue is shared with other desks' workers.
    const bool shared = target_.isServer();
    QSqlDatabase db = QSqlDatabase::addDatabase(shared ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (shared) {
      ApplyDatabaseTarget(db, target_);
    } else {
      db.setDatabaseName(dataFile_);
      // Short waits for a lock: the loop retries, and a stop must not wait.
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    }
    if (db.open()) {
      if (!shared) ApplyCommitSync(db);
      SetThreadSmsDb(name);
      QElapsedTimer lastBalance, lastPoll;
      lastBalance.start();
      lastPoll.start();
      std::optional<PendingResult> pending = takeCarried(store_);
      bool requeued = false, columnChecked = false;
      while (!stop_) {
        if (!columnChecked) {
          if (!EnsureSmsErrorColumn(db)) {
            sleepUnlessStopped(RetryIntervalMs);
            continue;
          }
          columnChecked = true;
        }
        // Nothing else happens while the data file does not know a result.
        if (pending) {
          if (writeResult(*pending) == SmsWrite::Busy) {
            sleepUnlessStopped(RetryIntervalMs);
            continue;
          }
          if (shared) EndSmsClaim(pending->smsid);
          pending.reset();
        }
        if (!requeued) {
          if (RequeueTakenSms() == SmsWrite::Busy) {
            sleepUnlessStopped(RetryIntervalMs);
            continue;
          }
          requeued = true;
        }
        const int state = CurrentSmsSettings().gatewayState;
        if ((state == 2 || state == 3) && lastBalance.elapsed() > BalanceIntervalMs) {
          ShowGatewayOutcome(false, RunGatewayCall(false, QString(), QString(), &stop_));
          lastBalance.restart();
        } else if (state == 1) {
          if (!InSendingWindow()) {
            CurrentSmsSettings().windowOpen = false;
            SetSmsPanel(2, kGatewayClosedHours);
          } else if (lastPoll.elapsed() > PollIntervalMs) {
            CurrentSmsSettings().windowOpen = true;
            lastPoll.restart();
            // On a server the row comes claimed (taken, with its lease).
            const QueuedSms next = shared ? ClaimNextSms() : NextQueuedSms();
            if (next.smsid >= 0 && (next.content.isEmpty() || next.mobile.isEmpty())) {
              // Such a row can never be sent; polling it again would block the queue.
              GiveUpSms(next.smsid);
              if (shared) EndSmsClaim(next.smsid);
            } else if (next.smsid >= 0) {
              int polling = 1;
              if (!CurrentSmsSettings().gatewayState.compare_exchange_strong(polling, 2)) {
                if (shared) {
                  ReleaseSms(next.smsid);
                  EndSmsClaim(next.smsid);
                }
              } else {
                // Taken in the data file first: a send is never left unrecorded.
                if (!shared && TakeSms(next.smsid) != SmsWrite::Done) {
                  int taken = 2;
                  CurrentSmsSettings().gatewayState.compare_exchange_strong(taken, 1);
                } else {
                  const GatewayOutcome o = RunGatewayCall(true, next.mobile, next.content, &stop_);
                  if (o.cancelled) break;  // result unknown: the row stays taken
                  ShowGatewayOutcome(true, o);
                  pending = PendingResult{next.smsid, o.success, o.errorText};
                  continue;
                }
              }
            }
            if (CurrentSmsSettings().gatewayState == 1) SetSmsPanel(2, kGatewayNormal);
          }
        }
        sleepUnlessStopped(20);
      }
      if (pending) carry(store_, *pending);
      SetThreadSmsDb(QString());
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

namespace {
SmsWorkerThread *gWorker = nullptr;
bool gSuspended = false;

void endWorker() {
  // Both wind down at the same time: the worker's stop signal first.
  if (gWorker) gWorker->Stop();
  StopBalanceQueries();
  if (!gWorker) return;
  gWorker->wait();
  delete gWorker;
  gWorker = nullptr;
}
}  // namespace

void StartSmsWorker() {
  if (gWorker) return;
  gWorker = new SmsWorkerThread(TheDatabase().FilePath());
  gWorker->start();
  static bool hooksAdded = false;
  if (!hooksAdded) {
    // A program that ends without the main window's exit still stops it
    // before the application object and the SQL drivers go.
    qAddPostRoutine(StopSmsWorker);
    AddDataFileWatch(SuspendSmsWorker, ResumeSmsWorker);
    hooksAdded = true;
  }
}

void StopSmsWorker() {
  CurrentSmsSettings().gatewayState = 0;
  gSuspended = false;
  endWorker();
  // A gateway call that was under way when the stop came has set its own
  // state on return; the closing program stays idle.
  CurrentSmsSettings().gatewayState = 0;
}

void SuspendSmsWorker() {
  if (!gWorker) return;
  const int state = CurrentSmsSettings().gatewayState;
  endWorker();
  // A result for a row of the file being replaced has no place in the new one.
  dropCarried();
  CurrentSmsSettings().gatewayState = state == 2 ? 1 : state;
  gSuspended = true;
}

void ResumeSmsWorker() {
  if (!gSuspended) return;
  gSuspended = false;
  if (TheDatabase().IsOpen()) StartSmsWorker();
}

bool SmsWorkerRunning() { return gWorker != nullptr; }
