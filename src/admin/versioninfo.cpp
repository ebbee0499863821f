#include "admin/versioninfo.h"

#include <QStringList>

QString VersionText(const QString &applicationVersion, int buildNo) {
  const QStringList parts = applicationVersion.trimmed().split(QLatin1Char('.'));
  int n[4] = {0, 0, 0, 0};
  bool readable = !applicationVersion.trimmed().isEmpty() && parts.size() <= 4;
  for (int i = 0; readable && i < parts.size(); ++i) {
    bool ok = false;
    n[i] = parts[i].toInt(&ok);
    readable = ok && n[i] >= 0;
  }
  const QString version =
      readable ? QString::asprintf("%d.%d.%d.%04d", n[0], n[1], n[2], n[3]) : QStringLiteral("24.0.0.0");
  return version + QStringLiteral("(Build") + QString::number(buildNo) + QLatin1Char(')');
}
