// One front desk's SMS worker for the single-sender test: opens the server
// database through the program's data module and runs the program's SMS
// worker against the gateway at <gateway> (the second gateway's protocol).
//
//   smssender <host> <port> <database> <user> <gateway>
//
// Prints "ready" once connected, starts its worker when a line arrives on
// standard input and ends, printing "done", when no message is left to send
// on the server (queued or taken by any desk). Exit code 1 on a time-out.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <cstdio>

#include "core/session.h"
#include "data/database.h"
#include "desktarget.h"
#include "sms/smsgateway.h"
#include "sms/smssettings.h"
#include "sms/smsworker.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream out(stdout);
  if (args.size() != 6) {
    out << "usage: smssender <host> <port> <database> <user> <gateway>\n";
    return 2;
  }
  const DatabaseTarget target = DeskTarget(args);
  CurrentSession().operatorName = QStringLiteral("前台");
  QString error;
  if (!TheDatabase().OpenServer(target, &error)) {
    out << "cannot open: " << error << "\n";
    return 1;
  }
  SmsSettings &sms = CurrentSmsSettings();
  sms.on = true;
  sms.webType = 1;  // the second gateway sends at any hour
  sms.user = QStringLiteral("acct");
  sms.pwd = QStringLiteral("pw");
  SetSmsGatewayBase(1, args[5]);
  PublishSmsSettings();
  sms.gatewayState = 1;
  SmsWorkerThread::PollIntervalMs = 5;
  out << "ready\n";
  out.flush();
  char go[16];
  if (!std::fgets(go, sizeof go, stdin)) return 1;

  StartSmsWorker();
  QElapsedTimer waited;
  waited.start();
  bool finished = false;
  while (!finished && waited.elapsed() < 120000) {
    QThread::msleep(50);
    QCoreApplication::processEvents();
    finished = QueryValue(QStringLiteral("select count(*) from sm_sms where billstate in (0,4) or "
                                         "(billstate=2 and sendtimes<4)"))
                   .toInt() == 0;
  }
  StopSmsWorker();
  out << (finished ? "done\n" : "timed out\n");
  out.flush();
  TheDatabase().Close();
  return finished ? 0 : 1;
}
