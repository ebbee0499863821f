#pragma once
// The two HTTP gateways: requests, percent-encoding, answer parsing and
// CallSmsGateway, the one operation that talks to a gateway.
#include <QDateTime>
#include <QString>

// Base addresses ("http://host[:port]") of the gateways, by SmsWebType 0 and
// non-0. Tests point them at a local server.
QString SmsGatewayBase(int webType);
void SetSmsGatewayBase(int webType, const QString &base);
// Connect and read time-out of one request, in milliseconds (5000).
extern int SmsGatewayTimeoutMs;

QString PathEncodeUtf8(const QString &text);
QString PathEncodeAnsi(const QString &text);  // GBK

// First gateway: 08:00:00 to 20:00:00 of the day, both ends included;
// second gateway: always.
bool InSendingWindowAt(int webType, const QTime &time);
bool InSendingWindow();

// The request body of a balance query or a send, by SmsWebType.
QString GatewayParameters(bool send, const QString &mobile, const QString &content);
// POSTs the parameters to the balance or send address; the answer text, or
// empty on any failure (no connection, time-out, HTTP error).
QString PostToGateway(bool send, const QString &parameters);

// What an answer means.
struct GatewayOutcome {
  bool success = false;
  QString count;       // balance answers: messages left
  QString errorText;   // failure: the text after "网关状态："
};
// Parses an answer of gateway webType. An empty answer gives "未知"; an
// answer that can't be read ("</APIResult>" present but not valid XML, a code
// that is not a number) gives "异常".
GatewayOutcome ParseGatewayAnswer(int webType, bool send, const QString &answer);
QString SecondGatewayErrorText(const QString &code);

// A balance query (send false) or the sending of content to mobile for the
// sm_sms row smsid. Sets panels 2-3 and SmsGatewayState; after a send marks
// the row sent or counts the failed attempt. Calls never overlap.
void CallSmsGateway(bool send, const QString &mobile, const QString &content, qint64 smsid);
