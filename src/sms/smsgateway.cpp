#include "sms/smsgateway.h"

#include <QEventLoop>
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

int SmsGatewayTimeoutMs = 5000;

namespace {
QMutex gBaseMutex;
QString gBase[2] = {QStringLiteral("http://sms1.example.com"), QStringLiteral("http://sms2.example.com")};

// One call at a time: state, panel texts and parsing belong to one call.
QMutex gCallMutex;

QString percentEncode(const QByteArray &bytes) {
  static const QByteArray kAlwaysEncoded = QByteArrayLiteral("*<>#%\"{}|\\^[]`+");
  QString out;
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 33 && c <= 127 && !kAlwaysEncoded.contains(ch))
      out += QLatin1Char(ch);
    else
      out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QString addressPath(bool send) {
  if (SmsWebType == 0)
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

GatewayOutcome parseFirst(bool send, const QString &answer) {
  if (answer.isEmpty() || !answer.contains(QStringLiteral("</APIResult>"))) return failure(QStringLiteral("未知"));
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
  if (xml.hasError()) return failure(QStringLiteral("异常"));
  qint64 n = 0;
  if (!readInt(code, &n)) return failure(QStringLiteral("异常"));
  if (n < 0) return failure(result);
  GatewayOutcome o;
  o.success = true;
  if (!send) o.count = QString::number(n);
  return o;
}

GatewayOutcome parseSecond(bool send, const QString &answer) {
  if (answer.isEmpty()) return failure(QStringLiteral("未知"));
  const QStringList items = answer.split(QLatin1Char('&'));
  QString errorCode, count;
  if (send) {
    if (items.value(0) == QLatin1String("num=0")) {
      errorCode = items.value(4).mid(6);
      // A failure answer without its error item is still a failure.
      if (errorCode.isEmpty()) errorCode = QStringLiteral("未知");
    }
  } else {
    if (items.value(0).contains(QStringLiteral("id="))) count = items.value(0).mid(3);
    qint64 n = 0;
    if (!readInt(count, &n))
      errorCode = QStringLiteral("未知");
    else if (n < 0) {
      errorCode = items.value(2).mid(6);
      if (errorCode.isEmpty()) errorCode = QStringLiteral("未知");
    }
  }
  if (!errorCode.isEmpty()) return failure(SecondGatewayErrorText(errorCode));
  GatewayOutcome o;
  o.success = true;
  o.count = count.trimmed();
  return o;
}
}  // namespace

QString SmsGatewayBase(int webType) {
  QMutexLocker lock(&gBaseMutex);
  return gBase[webType == 0 ? 0 : 1];
}

void SetSmsGatewayBase(int webType, const QString &base) {
  QMutexLocker lock(&gBaseMutex);
  gBase[webType == 0 ? 0 : 1] = base;
}

QString PathEncodeUtf8(const QString &text) { return percentEncode(text.toUtf8()); }

QString PathEncodeAnsi(const QString &text) {
  QStringEncoder gbk("GBK");
  if (!gbk.isValid()) return percentEncode(text.toUtf8());
  const QByteArray bytes = gbk.encode(text);
  return percentEncode(bytes);
}

bool InSendingWindowAt(int webType, const QTime &time) {
  if (webType != 0) return true;
  return time >= QTime(8, 0, 0) && time <= QTime(20, 0, 0);
}

bool InSendingWindow() { return InSendingWindowAt(SmsWebType, QTime::currentTime()); }

QString GatewayParameters(bool send, const QString &mobile, const QString &content) {
  if (SmsWebType == 0) {
    QString p = QStringLiteral("user=") + SmsUser + QStringLiteral("&pwd=") + SmsPwd;
    if (send)
      p += QStringLiteral("&mobiles=") + mobile + QStringLiteral("&contents=") + PathEncodeUtf8(content) +
           QStringLiteral("&chid=0&sendtime=");
    return p;
  }
  QString p = QStringLiteral("name=") + SmsUser + QStringLiteral("&pwd=") + SmsPwd;
  if (send) p += QStringLiteral("&dst=") + mobile + QStringLiteral("&msg=") + PathEncodeAnsi(content);
  return p;
}

QString PostToGateway(bool send, const QString &parameters) {
  // A manager of its own: the call may run on the worker's thread.
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(SmsGatewayBase(SmsWebType) + addressPath(send)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  request.setTransferTimeout(SmsGatewayTimeoutMs);
  QNetworkReply *reply = manager.post(request, parameters.toLatin1());
  QEventLoop loop;
  QTimer guard;  // connect plus read: never wait longer than both time-outs
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  guard.start(2 * SmsGatewayTimeoutMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  QString text;
  if (reply->error() == QNetworkReply::NoError) {
    const QByteArray body = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QRegularExpression charsetRx(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charsetRx.match(type);
    QStringDecoder decoder(m.hasMatch() ? m.captured(1).toLatin1().constData() : "UTF-8");
    text = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
  }
  delete reply;
  return text;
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
  return kTexts.value(code.trimmed(), QStringLiteral("未知"));
}

GatewayOutcome ParseGatewayAnswer(int webType, bool send, const QString &answer) {
  return webType == 0 ? parseFirst(send, answer) : parseSecond(send, answer);
}

void CallSmsGateway(bool send, const QString &mobile, const QString &content, qint64 smsid) {
  QMutexLocker lock(&gCallMutex);
  int webType = 0;
  QString parameters;
  {
    QMutexLocker settings(&SmsSettingsMutex());
    webType = SmsWebType;
    parameters = GatewayParameters(send, mobile, content);
  }
  const QString answer = PostToGateway(send, parameters);
  const GatewayOutcome o = ParseGatewayAnswer(webType, send, answer);
  if (o.success) {
    SetSmsPanel(2, SmsWindowOpen ? kGatewayNormal : kGatewayClosedHours);
    if (send)
      MarkSmsSent(smsid);
    else
      SetSmsPanel(3, QStringLiteral("剩余条数：") + o.count);
    SmsGatewayState = 1;
    return;
  }
  SetSmsPanel(2, QStringLiteral("网关状态：") + o.errorText);
  SetSmsPanel(3, kCountUnknown);
  SmsGatewayState = 3;
  if (send) CountFailedSmsAttempt(smsid);
}
