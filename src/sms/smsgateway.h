#pragma once
// The two HTTP gateways: requests, percent-encoding, answer parsing and
// CallSmsGateway, the one operation that talks to a gateway.
#include <QDateTime>
#include <QString>
#include <atomic>

// What a gateway call needs, read and written only as a whole through one
// lock: the screens change it on the user-interface thread while the worker
// and the balance queries read it on theirs.
struct SmsGatewaySettings {
  bool on = false;
  int webType = 0;  // 0 first gateway, anything else the second
  QString user;
  QString pwd;
  QString address[2];  // "http[s]://host[:port]" of each gateway; empty: not set
};
SmsGatewaySettings CurrentGatewaySettings();
void PublishGatewaySettings(const SmsGatewaySettings &settings);
// Rises with every change: an answer to settings that changed meanwhile is
// not shown.
quint64 GatewaySettingsGeneration();

// Address of gateway webType (0 or non-0) in the shared settings.
QString SmsGatewayBase(int webType);
void SetSmsGatewayBase(int webType, const QString &base);
// The time-out of one request is CurrentSmsSettings().gatewayTimeoutMs.

// A gateway address as the settings keep it: scheme (http or https, http
// when left out), host and optional port, without a trailing path. Empty
// text stays empty (no gateway). False with a reason for anything else.
bool NormaliseGatewayAddress(const QString &text, QString *address, QString *error);

QString PathEncodeUtf8(const QString &text);
QString PathEncodeAnsi(const QString &text);  // GBK
// One form value: the gateway's percent-encoding (UTF-8 for the first
// gateway, GBK for the second) with "&", "=" and ";" encoded as well, so a
// value can never split the form.
QString FormValue(int webType, const QString &text);

// First gateway: 08:00:00 to 20:00:00 of the day, both ends included;
// second gateway: always.
bool InSendingWindowAt(int webType, const QTime &time);
// The time of day now, by the clock that InSendingWindow reads (tests put
// in one of their own; null: the system clock).
void SetSmsClock(QTime (*clock)());
bool InSendingWindow();

// The request body of a balance query or a send.
QString GatewayParameters(const SmsGatewaySettings &settings, bool send, const QString &mobile, const QString &content);

// The answer of one POST: the body on HTTP success, else why there was none.
struct GatewayReply {
  bool answered = false;
  QString body;
  QString failure;         // "连接超时", "连接被拒绝", "HTTP 500", ...
  bool cancelled = false;  // given up because the caller is stopping
};
// POSTs the parameters to the balance or send address of the gateway in
// `settings`. A raised `cancel` ends the wait within a second.
GatewayReply PostToGateway(const SmsGatewaySettings &settings, bool send, const QString &parameters,
                           const std::atomic<bool> *cancel = nullptr);

// What an answer means.
struct GatewayOutcome {
  bool success = false;
  bool cancelled = false;  // the call was broken off: nothing is known
  QString count;           // balance answers: messages left
  QString errorText;       // failure: the text after "网关状态：", with its cause
};
// Parses an answer of gateway webType. An empty answer gives "未知"; an
// answer that can't be read ("</APIResult>" present but not valid XML, a code
// that is not a number) gives "异常". The gateway's own code follows its text.
GatewayOutcome ParseGatewayAnswer(int webType, bool send, const QString &answer);
QString SecondGatewayErrorText(const QString &code);

// The whole call without side effects on the data file: request, answer,
// meaning. Each call owns its request and answer, so calls may overlap.
GatewayOutcome RunGatewayCall(bool send, const QString &mobile, const QString &content,
                              const std::atomic<bool> *cancel = nullptr);
GatewayOutcome RunGatewayCallWith(const SmsGatewaySettings &settings, bool send, const QString &mobile,
                                  const QString &content, const std::atomic<bool> *cancel = nullptr);
// Panels 2-3 and the gateway state after an outcome.
void ShowGatewayOutcome(bool send, const GatewayOutcome &outcome);

// A balance query or the sending of content to mobile for the sm_sms row
// smsid, on the calling thread's connection: sets the panels and the state;
// after a send marks the row sent or counts the failed attempt (one try; the
// worker uses its own retrying path). It waits for the gateway: never call it
// on the user-interface thread (see smsbalance.h).
GatewayOutcome CallSmsGateway(bool send, const QString &mobile, const QString &content, qint64 smsid);

// Panel 2 when the chosen gateway has no address.
inline const QString kGatewayNoAddress = QStringLiteral("网关状态：未设置网关地址");
// What a screen says when a message can't be queued for lack of an address.
inline const QString kNoGatewayAddressHint =
    QStringLiteral("未设置短信网关地址，短信无法发送！请在菜单工具->短信参数设置中填写网关地址。");
