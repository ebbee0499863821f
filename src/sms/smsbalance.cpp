/*
 * Runs gateway queries on short-lived threads, each recorded in a mutex-guarded list so
 * StopBalanceQueries can raise a shared cancel flag and wait for them. The worker's outcome is
 * posted to the application object's thread, where done runs only if the given context still
 * exists. StartBalanceQuery also updates the status panels from the worker, unless the settings
 * were published again while it ran.
 */
#include "sms/smsbalance.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <atomic>

namespace {
QMutex gMutex;
QList<QThread *> gThreads;
std::atomic<bool> gCancel{false};

void start(std::function<GatewayOutcome()> call, QObject *context, std::function<void(const GatewayOutcome &)> done) {
  // Registered once, on the first start after the application object exists, so StopBalanceQueries
  // also runs when the application is torn down.
  static bool exitHookAdded = false;
  if (!exitHookAdded && QCoreApplication::instance()) {
    qAddPostRoutine(StopBalanceQueries);  // no thread outlives the application
    exitHookAdded = true;
  }
  QPointer<QObject> guard(context);
  // bound tells "no context given" apart from "context deleted": a null context always lets done
  // run, while a context deleted in the meantime stops it.
  const bool bound = context != nullptr;
  QThread *thread = QThread::create([call, guard, bound, done] {
    const GatewayOutcome outcome = call();
    // A cancelled outcome, a missing callback or a missing application object ends the thread
    // without posting anything.
    if (!done || outcome.cancelled || !QCoreApplication::instance()) return;
    // Handed to the application's thread, where the context is checked.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, bound, done, outcome] {
          if (!bound || guard) done(outcome);
        },
        Qt::QueuedConnection);
  });
  {
    QMutexLocker lock(&gMutex);
    gThreads << thread;
  }
  // The direct connection runs the slot on the finishing thread itself, which removes the thread
  // from the list before deleteLater schedules its deletion.
  QObject::connect(
      thread, &QThread::finished, thread,
      [thread] {
        {
          QMutexLocker lock(&gMutex);
          gThreads.removeAll(thread);
        }
        thread->deleteLater();
      },
      Qt::DirectConnection);
  thread->start();
}
}  // namespace

void StartBalanceQuery(QObject *context, std::function<void(const GatewayOutcome &)> done) {
  const quint64 generation = GatewaySettingsGeneration();
  start(
      [generation] {
        const GatewayOutcome o = RunGatewayCall(false, QString(), QString(), &gCancel);
        // If the settings were published again while the call ran, the outcome belongs to old
        // settings and the panels are left as they are.
        if (GatewaySettingsGeneration() == generation) ShowGatewayOutcome(false, o);
        return o;
      },
      context, std::move(done));
}

void StartTestQuery(const SmsGatewaySettings &settings, QObject *context,
                    std::function<void(const GatewayOutcome &)> done) {
  start([settings] { return RunGatewayCallWith(settings, false, QString(), QString(), &gCancel); }, context,
        std::move(done));
}

void StopBalanceQueries() {
  QList<QThread *> threads;
  {
    QMutexLocker lock(&gMutex);
    threads = gThreads;
  }
  if (threads.isEmpty()) return;
  // The flag is shared by every query. It is raised only for the wait and cleared afterwards so
  // later queries run normally. The wait allows up to 3000 ms per thread.
  gCancel = true;
  for (QThread *t : threads) t->wait(3000);
  gCancel = false;
}

int RunningBalanceQueries() {
  QMutexLocker lock(&gMutex);
  return gThreads.size();
}
