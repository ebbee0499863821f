#include "sms/smsworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include "data/sharedm.h"
#include "sms/smsgateway.h"
#include "sms/smsqueue.h"
#include "sms/smssettings.h"

int TMyThread::PollIntervalMs = 2000;
int TMyThread::BalanceIntervalMs = 59000;

TMyThread::TMyThread(const QString &dataFile, QObject *parent) : QThread(parent), dataFile_(dataFile) {}

TMyThread::~TMyThread() {
  Stop();
  wait();
}

void TMyThread::Stop() { stop_ = true; }

void TMyThread::run() {
  const QString name = QStringLiteral("sms_worker_%1").arg(reinterpret_cast<quintptr>(this));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dataFile_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (db.open()) {
      SetThreadSmsDb(name);
      QElapsedTimer lastBalance, lastPoll;
      lastBalance.start();
      lastPoll.start();
      QueuedSms taken;
      int step = 0;
      while (!stop_) {
        if (step == 1) {
          if (SmsGatewayState == 2 && !taken.content.isEmpty() && !taken.mobile.isEmpty()) {
            if (InSendingWindow()) {
              SmsWindowOpen = true;
              CallSmsGateway(true, taken.mobile, taken.content, taken.smsid);
            } else {
              SmsWindowOpen = false;
              SetSmsPanel(2, kGatewayClosedHours);
            }
          }
          taken = QueuedSms();
          step = 0;
        } else if (SmsGatewayState == 2 || SmsGatewayState == 3) {
          if (lastBalance.elapsed() > BalanceIntervalMs) {
            CallSmsGateway(false, QString(), QString(), -1);
            lastBalance.restart();
          }
        } else if (SmsGatewayState == 1) {
          if (!InSendingWindow()) {
            SmsWindowOpen = false;
            SetSmsPanel(2, kGatewayClosedHours);
          } else {
            SmsWindowOpen = true;
            if (lastPoll.elapsed() > PollIntervalMs) {
              lastPoll.restart();
              QueuedSms next = NextQueuedSms();
              if (next.smsid >= 0 && (next.content.isEmpty() || next.mobile.isEmpty())) {
                // Such a row can never be sent; polling it again would block the queue.
                GiveUpSms(next.smsid);
              } else if (next.smsid >= 0) {
                int polling = 1;
                if (SmsGatewayState.compare_exchange_strong(polling, 2)) {
                  taken = next;
                  step = 1;
                }
              }
              SetSmsPanel(2, kGatewayNormal);
            }
          }
        }
        if (!stop_) QThread::msleep(20);
      }
      SetThreadSmsDb(QString());
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

namespace {
TMyThread *gWorker = nullptr;
}

void StartSmsWorker() {
  if (gWorker) return;
  gWorker = new TMyThread(ShareDM1().FilePath());
  gWorker->start();
  // A program that ends without the main window's exit still stops it
  // before the application object and the SQL drivers go.
  static bool routineAdded = false;
  if (!routineAdded) {
    qAddPostRoutine(StopSmsWorker);
    routineAdded = true;
  }
}

void StopSmsWorker() {
  SmsGatewayState = 0;
  if (!gWorker) return;
  gWorker->Stop();
  gWorker->wait();
  delete gWorker;
  gWorker = nullptr;
  // A gateway call that was under way when the stop came has set its own
  // state on return; the closing program stays idle.
  SmsGatewayState = 0;
}

bool SmsWorkerRunning() { return gWorker != nullptr; }
