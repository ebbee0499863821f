#pragma once
// Balance queries off the user-interface thread: settings load, "查询余额"
// and the settings dialog's "测试连接" start one and carry on at once; the
// answer arrives later on the context object's thread.
#include <QObject>
#include <functional>

#include "sms/smsgateway.h"

// Queries the balance with the shared settings; the outcome sets panels 2-3
// and the state, then `done` (when given) runs on the application's thread
// unless `context` was given and is gone by then.
void StartBalanceQuery(QObject *context, std::function<void(const GatewayOutcome &)> done = {});
// The same with settings not yet saved (the dialog's test); panels and
// state are left alone.
void StartTestQuery(const SmsGatewaySettings &settings, QObject *context,
                    std::function<void(const GatewayOutcome &)> done);

// Breaks off every query under way and waits for their threads (about a
// second at most). Run at exit before the SQL drivers and the application go.
void StopBalanceQueries();
int RunningBalanceQueries();
