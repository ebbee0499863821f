/*
 * Holds the shared SMS gateway settings behind a mutex, with a generation counter, and talks to
 * two kinds of gateway: webType 0 and any other value. RunGatewayCallWith links the steps.
 * GatewayParameters form-encodes the fields, PostToGateway posts them and waits on the calling
 * thread, and ParseGatewayAnswer picks the parser by webType. ShowGatewayOutcome then reflects the
 * result in status panels 2 and 3 and in the gateway state. CallSmsGateway adds the per-message
 * bookkeeping for sends.
 */
#include "sms/smsgateway.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include "sms/smsqueue.h"
#include "sms/smssettings.h"

namespace {
QMutex gSettingsMutex;
SmsGatewaySettings gSettings;
// gGeneration grows on every publish or address change, so a caller that read it before a call can
// tell whether the result still matches the current settings.
quint64 gGeneration = 0;

// After a stop request a call under way still gets this long to answer, so
// a message the gateway takes at that moment is known as sent.
constexpr int kCancelGraceMs = 1000;

// Keeps bytes 33 to 127 unless they are listed in kAlwaysEncoded or in extra; every other byte
// becomes %XX in upper-case hex. Example: a space gives %20, '+' gives %2B, and a multibyte
// character gives one %XX per byte.
QString percentEncode(const QByteArray &bytes, const QByteArray &extra = QByteArray()) {
  static const QByteArray kAlwaysEncoded = QByteArrayLiteral("*<>#%\"{}|\\^[]`+");
  QString out;
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 33 && c <= 127 && !kAlwaysEncoded.contains(ch) && !extra.contains(ch))
      out += QLatin1Char(ch);
    else
      out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QByteArray gbkBytes(const QString &text) {
  QStringEncoder gbk("GBK");
  // Falls back to UTF-8 bytes when no GBK codec is available.
  return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toUtf8();
}

// webType 0 posts to a service path. Every other type uses a page path that ends in '?'.
QString addressPath(int webType, bool send) {
  if (webType == 0)
    return send ? QStringLiteral("/WebAPI/SmsAPI.asmx/SendSmsExt") : QStringLiteral("/WebAPI/SmsAPI.asmx/GetBalance");
  return send ? QStringLiteral("/send/gsend.aspx?") : QStringLiteral("/send/getfee.aspx?");
}

bool readInt(const QString &text, qint64 *out) {
  bool ok = false;
  *out = text.trimmed().toLongLong(&ok);
  return ok;
}

GatewayOutcome failure(const QString &text) {
  GatewayOutcome o;
  o.errorText = text;
  return o;
}

const QString kUnreadable = QStringLiteral("未知（应答无法识别）");
const QString kMalformed = QStringLiteral("异常（应答格式错误）");

QString withCode(const QString &text, const QString &code) {
  return text + QStringLiteral("（代码 ") + code.trimmed() + QStringLiteral("）");
}

// Requires a closing APIResult tag, then takes the text of Code and Result from the root's child
// elements; readElementText consumes each child whole. Code must be an integer. A negative code is
// a failure that quotes Result and the code, so Code -3 with an empty Result gives 未知（代码 -3）. Zero
// or more is success, and for a balance query that number is the remaining count.
GatewayOutcome parseFirst(bool send, const QString &answer) {
  if (answer.isEmpty()) return failure(QStringLiteral("未知"));
  if (!answer.contains(QStringLiteral("</APIResult>"))) return failure(kUnreadable);
  QXmlStreamReader xml(answer);
  QString code, result;
  bool inRoot = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (!inRoot) {
      inRoot = true;  // the root element; its children hold Code and Result
      continue;
    }
    const QString name = xml.name().toString();
    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (name == QLatin1String("Code")) code = text;
    if (name == QLatin1String("Result")) result = text;
  }
  if (xml.hasError()) return failure(kMalformed);
  qint64 n = 0;
  if (!readInt(code, &n)) return failure(kMalformed);
  if (n < 0) return failure(withCode(result.trimmed().isEmpty() ? QStringLiteral("未知") : result.trimmed(), code));
  GatewayOutcome o;
  o.success = true;
  if (!send) o.count = QString::number(n);
  return o;
}

// Answers are '&'-separated items read by position. A send needs item 0 to be num=<n>; n equal to
// 0 is a failure whose code is item 4 from its seventh character on. A balance query takes its
// count from item 0; a negative count is a failure whose code is item 2 from its seventh character
// on.
GatewayOutcome parseSecond(bool send, const QString &answer) {
  if (answer.isEmpty()) return failure(QStringLiteral("未知"));
  const QStringList items = answer.split(QLatin1Char('&'));
  QString errorCode, count;
  if (send) {
    // Only "num=<count>" is an answer; a page of anything else is no proof
    // that the message went out.
    qint64 sent = 0;
    if (!items.value(0).startsWith(QLatin1String("num=")) || !readInt(items.value(0).mid(4), &sent))
      return failure(kUnreadable);
    if (sent == 0) {
      errorCode = items.value(4).mid(6);
      // A failure answer without its error item is still a failure.
      if (errorCode.trimmed().isEmpty()) return failure(kUnreadable);
    }
  } else {
    // Example: "id=120&…" gives count 120. An item 0 without id= leaves count empty, which readInt
    // rejects.
    if (items.value(0).contains(QStringLiteral("id="))) count = items.value(0).mid(3);
    qint64 n = 0;
    if (!readInt(count, &n)) return failure(kUnreadable);
    if (n < 0) {
      errorCode = items.value(2).mid(6);
      if (errorCode.trimmed().isEmpty()) return failure(kUnreadable);
    }
  }
  // The error is shown as the code's text from SecondGatewayErrorText followed by the code. A
  // successful send leaves count empty.
  if (!errorCode.isEmpty()) return failure(withCode(SecondGatewayErrorText(errorCode), errorCode));
  GatewayOutcome o;
  o.success = true;
  o.count = count.trimmed();
  return o;
}

QString networkFailure(QNetworkReply *reply, bool timedOut) {
  // The tick's own time-out is checked first, since the abort it triggers would otherwise show
  // only as an aborted reply. Next comes any HTTP status outside 200-299, for example HTTP 503,
  // then a short text for common socket errors.
  if (timedOut) return QStringLiteral("连接超时");
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 0 && (status < 200 || status > 299)) return QStringLiteral("HTTP %1").arg(status);
  switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("连接被拒绝");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("找不到主机");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("连接超时");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("连接被关闭");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("安全连接失败");
    default:
      return reply->errorString();
  }
}
}  // namespace

SmsGatewaySettings CurrentGatewaySettings() {
  QMutexLocker lock(&gSettingsMutex);
  return gSettings;
}

void PublishGatewaySettings(const SmsGatewaySettings &settings) {
  QMutexLocker lock(&gSettingsMutex);
  gSettings = settings;
  // Bumping the generation marks any query started before this publish as stale.
  ++gGeneration;
}

quint64 GatewaySettingsGeneration() {
  QMutexLocker lock(&gSettingsMutex);
  return gGeneration;
}

QString SmsGatewayBase(int webType) {
  QMutexLocker lock(&gSettingsMutex);
  return gSettings.address[webType == 0 ? 0 : 1];
}

void SetSmsGatewayBase(int webType, const QString &base) {
  QMutexLocker lock(&gSettingsMutex);
  gSettings.address[webType == 0 ? 0 : 1] = base;
  ++gGeneration;
}

bool NormaliseGatewayAddress(const QString &text, QString *address, QString *error) {
  auto refuse = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  QString t = text.trimmed();
  while (t.endsWith(QLatin1Char('/'))) t.chop(1);
  if (t.isEmpty()) {
    address->clear();
    return true;
  }
  if (!t.contains(QStringLiteral("://"))) t.prepend(QStringLiteral("http://"));
  const QUrl url(t, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return refuse(QStringLiteral("网关地址只能以 http:// 或 https:// 开头"));
  if (url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
    return refuse(QStringLiteral("网关地址只能包含协议、主机名和端口，例如 http://sms.example.com:8080"));
  QString out = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
  // port() is -1 when the text gives none, so only an explicit port is written back.
  if (url.port() > 0) out += QLatin1Char(':') + QString::number(url.port());
  *address = out;
  return true;
}

QString PathEncodeUtf8(const QString &text) { return percentEncode(text.toUtf8()); }

QString PathEncodeAnsi(const QString &text) { return percentEncode(gbkBytes(text)); }

// Also encodes '&', '=' and ';', so a value cannot break the form apart. webType 0 encodes UTF-8
// bytes; other types encode GBK bytes.
QString FormValue(int webType, const QString &text) {
  static const QByteArray kSeparators = QByteArrayLiteral("&=;");
  return percentEncode(webType == 0 ? text.toUtf8() : gbkBytes(text), kSeparators);
}

bool InSendingWindowAt(int webType, const QTime &time) {
  if (webType != 0) return true;
  // Only webType 0 has a sending window, 08:00:00 to 20:00:00 inclusive. Example: 20:00:01 is
  // outside it.
  return time >= QTime(8, 0, 0) && time <= QTime(20, 0, 0);
}

namespace {
// Null means the system clock. SetSmsClock replaces it through an atomic, since the check can run
// on any thread.
std::atomic<QTime (*)()> gClock{nullptr};
}

void SetSmsClock(QTime (*clock)()) { gClock = clock; }

bool InSendingWindow() {
  QTime (*clock)() = gClock;
  return InSendingWindowAt(CurrentGatewaySettings().webType, clock ? clock() : QTime::currentTime());
}

// Example for a webType 0 balance query: user=a&pwd=b. A send adds mobiles and contents, plus a
// fixed chid=0 and an empty sendtime. Other types use name, pwd, dst and msg.
QString GatewayParameters(const SmsGatewaySettings &s, bool send, const QString &mobile, const QString &content) {
  const int w = s.webType == 0 ? 0 : 1;
  if (w == 0) {
    QString p = QStringLiteral("user=") + FormValue(w, s.user) + QStringLiteral("&pwd=") + FormValue(w, s.pwd);
    if (send)
      p += QStringLiteral("&mobiles=") + FormValue(w, mobile) + QStringLiteral("&contents=") + FormValue(w, content) +
           QStringLiteral("&chid=0&sendtime=");
    return p;
  }
  QString p = QStringLiteral("name=") + FormValue(w, s.user) + QStringLiteral("&pwd=") + FormValue(w, s.pwd);
  if (send) p += QStringLiteral("&dst=") + FormValue(w, mobile) + QStringLiteral("&msg=") + FormValue(w, content);
  return p;
}

GatewayReply PostToGateway(const SmsGatewaySettings &s, bool send, const QString &parameters,
                           const std::atomic<bool> *cancel) {
  GatewayReply result;
  const QString base = s.address[s.webType == 0 ? 0 : 1];
  // An empty base address fails at once, and RunGatewayCallWith shows this text unwrapped.
  if (base.isEmpty()) {
    result.failure = QStringLiteral("未设置网关地址");
    return result;
  }
  // A manager of its own: the call runs on the worker's or a query's thread.
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(base + addressPath(s.webType, send)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  request.setTransferTimeout(CurrentSmsSettings().gatewayTimeoutMs);
  QNetworkReply *reply = manager.post(request, parameters.toLatin1());
  // A local event loop blocks this thread, ignoring user input, until the reply finishes. The 20
  // ms tick watches both the cancel flag and a limit of twice gatewayTimeoutMs. Example: with
  // 10000 ms, a reply still running at 20 s is aborted as a time-out. A stop seen at 3000 ms
  // aborts the reply at about 4000 ms unless the answer arrives first.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Connect plus read never take longer than both time-outs; a stop request
  // leaves a short grace for an answer already on its way.
  bool timedOut = false;
  QElapsedTimer clock;
  clock.start();
  qint64 cancelAt = -1;
  QTimer tick;
  tick.setInterval(20);
  QObject::connect(&tick, &QTimer::timeout, reply, [&] {
    if (cancel && cancel->load() && cancelAt < 0) cancelAt = clock.elapsed();
    if (cancelAt >= 0 && clock.elapsed() - cancelAt > kCancelGraceMs) {
      result.cancelled = true;
      reply->abort();
    } else if (clock.elapsed() > 2 * CurrentSmsSettings().gatewayTimeoutMs) {
      timedOut = true;
      reply->abort();
    }
  });
  tick.start();
  // The reply may already be finished, and its finished signal would then never reach the loop.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  tick.stop();
  if (reply->error() == QNetworkReply::NoError) {
    const QByteArray body = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The body is decoded in the charset the Content-Type names, for example charset=gb2312, or as
    // UTF-8 when none is named. An unknown charset name also falls back to UTF-8.
    const QRegularExpression charsetRx(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charsetRx.match(type);
    QStringDecoder decoder(m.hasMatch() ? m.captured(1).toLatin1().constData() : "UTF-8");
    result.body = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
    result.answered = true;
  } else if (result.cancelled) {
    result.failure = QStringLiteral("已中止");
  } else {
    result.failure = networkFailure(reply, timedOut);
  }
  // The reply is deleted here, before the stack-owned manager goes out of scope.
  delete reply;
  return result;
}

QString SecondGatewayErrorText(const QString &code) {
  static const QHash<QString, QString> kTexts{
      {"6002", "用户帐号不正确"},
      {"6008", "无效的手机号码"},
      {"6009", "手机号码是黑名单"},
      {"6010", "用户密码不正确"},
      {"6011", "短信内容超过了最大长度限制"},
      {"6012", "该企业用户设置了ip限制"},
      {"6013", "该企业用户余额不足"},
      {"6014", "发送短信内容不能为空"},
      {"6015", "发送内容中含非法字符"},
      {"6019", "账户已停机，请联系客服"},
      {"6021", "扩展号码未备案"},
      {"6023", "发送手机号码超过太长，已超过300个号码"},
      {"6024", "定制时间不正确"},
      {"6025", "扩展号码太长（总长度超过20位）"},
      {"6080", "提交异常，请联系服务商解决"},
      {"6085", "短信内容为空"},
  };
  // The code is trimmed before lookup, and an unlisted code reads 未知.
  return kTexts.value(code.trimmed(), QStringLiteral("未知"));
}

GatewayOutcome ParseGatewayAnswer(int webType, bool send, const QString &answer) {
  return webType == 0 ? parseFirst(send, answer) : parseSecond(send, answer);
}

GatewayOutcome RunGatewayCall(bool send, const QString &mobile, const QString &content,
                              const std::atomic<bool> *cancel) {
  return RunGatewayCallWith(CurrentGatewaySettings(), send, mobile, content, cancel);
}

GatewayOutcome RunGatewayCallWith(const SmsGatewaySettings &s, bool send, const QString &mobile, const QString &content,
                                  const std::atomic<bool> *cancel) {
  const GatewayReply reply = PostToGateway(s, send, GatewayParameters(s, send, mobile, content), cancel);
  // A transport failure becomes 未知（…）, except a missing address, which is shown as it is.
  // cancelled is carried over so ShowGatewayOutcome and CallSmsGateway skip reporting.
  if (!reply.answered) {
    GatewayOutcome o = failure(reply.failure == QStringLiteral("未设置网关地址")
                                   ? reply.failure
                                   : QStringLiteral("未知（") + reply.failure + QStringLiteral("）"));
    o.cancelled = reply.cancelled;
    return o;
  }
  GatewayOutcome o = ParseGatewayAnswer(s.webType, send, reply.body);
  // An empty body replaces the parser's plain 未知 with 未知（空应答）.
  if (!o.success && reply.body.isEmpty()) o.errorText = QStringLiteral("未知（空应答）");
  return o;
}

void ShowGatewayOutcome(bool send, const GatewayOutcome &o) {
  if (o.cancelled) return;  // the program is stopping: nothing was learnt
  // On success, panel 2 shows the normal or closed-hours text according to windowOpen, panel 3
  // gets the count for balance queries only, and the state becomes 1. On failure, panel 2 shows
  // the error, panel 3 shows the unknown count, and the state becomes 3.
  if (o.success) {
    SetSmsPanel(2, CurrentSmsSettings().windowOpen ? kGatewayNormal : kGatewayClosedHours);
    if (!send) SetSmsPanel(3, QStringLiteral("剩余条数：") + o.count);
    CurrentSmsSettings().gatewayState = 1;
    return;
  }
  SetSmsPanel(2, QStringLiteral("网关状态：") + o.errorText);
  SetSmsPanel(3, kCountUnknown);
  CurrentSmsSettings().gatewayState = 3;
}

GatewayOutcome CallSmsGateway(bool send, const QString &mobile, const QString &content, qint64 smsid) {
  // Runs synchronously on the calling thread without a cancel flag. For a send, the message is
  // marked sent, or its failed attempt is counted with the error text. A cancelled outcome leaves
  // the message record untouched.
  const GatewayOutcome o = RunGatewayCall(send, mobile, content);
  ShowGatewayOutcome(send, o);
  if (send && !o.cancelled) {
    if (o.success)
      MarkSmsSent(smsid);
    else
      CountFailedSmsAttempt(smsid, o.errorText);
  }
  return o;
}
