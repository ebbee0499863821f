#include "core/helpaddresses.h"

#include <QDir>
#include <QSettings>

#include "core/session.h"

namespace {
// Only absolute web addresses count; anything else is treated as not set up
// rather than handed to the browser as a relative path.
QUrl webAddress(const QString &text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? url : QUrl();
}
}  // namespace

HelpAddresses HelpAddressesFromConfig() {
  QSettings ini(AppFile(QStringLiteral("config.ini")), QSettings::IniFormat);
  HelpAddresses a;
  a.homePage = webAddress(ini.value(QStringLiteral("Other/HomePage")).toString());
  a.feedbackPage = webAddress(ini.value(QStringLiteral("Other/FeedbackPage")).toString());
  const QString mail = ini.value(QStringLiteral("Other/ServiceEmail")).toString().trimmed();
  if (mail.contains(QLatin1Char('@')) && !mail.contains(QLatin1Char(' '))) a.serviceEmail = mail;
  return a;
}

QString NotSetUpText(const QString &what, const QString &key) {
  return QStringLiteral("“%1”尚未设置：请在 %2 的 [Other] 节填写 %3。")
      .arg(what, QDir::toNativeSeparators(AppFile(QStringLiteral("config.ini"))), key);
}
