#pragma once
// Time synchronisation over SNTP (RFC 4330): one request to a time server,
// the clock offset from its answer, and setting the system clock through a
// replaceable setter.
#include <QByteArray>
#include <QString>
#include <functional>

struct SntpServer {
  QString host = QStringLiteral("ntp.aliyun.com");
  quint16 port = 123;
  int timeoutMs = 10000;
};

// config.ini section "Other": TimeServer, TimeServerPort, TimeServerTimeout.
SntpServer SntpServerFromConfig();

// Sets the system clock to the given instant (milliseconds since 1970 UTC);
// false when the clock could not be set.
using ClockSetter = std::function<bool(qint64 msecsSinceEpoch)>;
// The real setter (clock_settime); fails without the privilege to set the clock.
bool SetSystemClock(qint64 msecsSinceEpoch);

struct SntpResult {
  bool ok = false;
  qint64 offsetMs = 0;  // server time minus local time
  QString error;
};

// A 48-byte client request whose transmit timestamp is `nowMs`.
QByteArray SntpRequest(qint64 nowMs);
// Checks the answer to a request sent at `sentMs` and received at
// `receivedMs`; computes the clock offset. Garbage gives ok = false.
SntpResult ParseSntpAnswer(const QByteArray &answer, qint64 sentMs, qint64 receivedMs);

// Asks the server (waiting in a local event loop up to the time-out).
SntpResult QuerySntp(const SntpServer &server);

// Queries the server and sets the clock from the answer; true only when the
// clock was really set.
bool SyncStandardTime(const SntpServer &server, const ClockSetter &setClock, QString *error = nullptr);
