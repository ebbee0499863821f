/*
 * Reads the upgrade information address from config.ini, fetches the information file over HTTP,
 * parses its [Upgrade] section into an UpgradeInfo, and turns that outcome into the text a manual
 * check shows. UpgradeChecker::start keeps one request in flight at a time. Its finished handler
 * sorts the reply into parsed content, a missing file or a network failure, and emits finished
 * once for that request. ParseUpgradeInfo works on text alone, apart from the network.
 */
#include "shell/upgradecheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

#include "core/failurereason.h"
#include "core/session.h"

QUrl UpgradeInfoUrlFromConfig() {
  QSettings ini(AppFile(QStringLiteral("config.ini")), QSettings::IniFormat);
  const QString text = ini.value(QStringLiteral("Other/UpgradeInfoUrl")).toString().trimmed();
  return text.isEmpty() ? QUrl() : QUrl(text);
}

UpgradeInfo ParseUpgradeInfo(const QByteArray &text, int ownVersion) {
  UpgradeInfo info;
  QString section;
  bool haveVersion = false;
  // Blank lines, lines starting with ';' or '#', and section headers are skipped. Only key=value
  // lines inside a section named Upgrade (in any case) are read. A line with no '=', or one that
  // starts with '=', is ignored. A repeated key overwrites the earlier value, and the last Version
  // line alone decides haveVersion.
  for (const QByteArray &raw : text.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || section.compare(QLatin1String("Upgrade"), Qt::CaseInsensitive) != 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
      info.version = value.toInt(&haveVersion);
    } else if (key.compare(QLatin1String("Download"), Qt::CaseInsensitive) == 0) {
      info.download = QUrl(value);
    }
  }
  // Example with ownVersion 1: Version=2 gives UpdateAvailable, Version=1 gives NoUpdate, and
  // Version=abc or Version=0 gives InfoInvalid. Download is kept as written, even when empty.
  if (!haveVersion || info.version <= 0) {
    info.result = UpgradeResult::InfoInvalid;
    info.error = QStringLiteral("升级信息文件中没有有效的版本号");
    return info;
  }
  info.result = info.version > ownVersion ? UpgradeResult::UpdateAvailable : UpgradeResult::NoUpdate;
  return info;
}

UpgradeChecker::UpgradeChecker(QObject *parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

void UpgradeChecker::start(const QUrl &infoUrl, int timeoutMs) {
  // A second start while a reply is pending is ignored, so finished() fires once per accepted
  // request.
  if (reply_) return;
  QNetworkRequest request(infoUrl);
  request.setTransferTimeout(timeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  reply_ = manager_->get(request);
  connect(reply_, &QNetworkReply::finished, this, [this] {
    // reply_ is cleared before finished() is emitted, so a connected slot can call start() again.
    // The reply itself is freed only after this handler returns.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    UpgradeInfo info;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200) {
      info = ParseUpgradeInfo(reply->readAll());
      // A relative download address is resolved against the reply's final URL, so a bare file name
      // points into the same folder as the information file.
      if (info.download.isRelative() && !info.download.isEmpty()) info.download = reply->url().resolved(info.download);
    } else if (status == 404 || status == 410 || reply->error() == QNetworkReply::ContentNotFoundError) {
      info.result = UpgradeResult::InfoMissing;
      info.error = reply->errorString();
    } else {
      info.result = UpgradeResult::NetworkError;
      info.error = reply->errorString();
    }
    emit finished(info);
  });
}

QString UpgradeMessage(const UpgradeInfo &info) {
  switch (info.result) {
    case UpgradeResult::UpdateAvailable:
      return QStringLiteral("发现新版本（版本号 %1），是否现在下载升级？").arg(info.version);
    case UpgradeResult::NoUpdate:
      return QStringLiteral("当前已是最新版本，无需升级！");
    case UpgradeResult::InfoMissing:
      return QStringLiteral("服务器上没有找到升级信息文件，暂时无法检查升级！");
    case UpgradeResult::InfoInvalid:
      return QStringLiteral("升级信息文件内容无效，暂时无法检查升级！");
    case UpgradeResult::NetworkError:
      break;
  }
  // NetworkError, and any result the switch does not return for, gets the connection-failure text,
  // with info.error passed to FailureWithReason as the reason.
  return FailureWithReason(QStringLiteral("无法连接升级服务器，请检查网络后重试！"), info.error);
}
