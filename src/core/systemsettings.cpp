/*
 * Holds the shared settings object and reads or writes integer keys under [Other] in config.ini
 * beside the program.
 */
#include "core/systemsettings.h"

#include <QSettings>

#include "core/session.h"

namespace {
QString configPath() { return AppFile(QStringLiteral("config.ini")); }
}  // namespace

SystemSettings &CurrentSettings() {
  static SystemSettings settings;
  return settings;
}

// Negative counts become 0, 7 or more becomes 5, and any count becomes 0 when no split word is
// set.
int NormaliseSplitCount(int count, const QString &splitword) {
  if (count < 0) count = 0;
  if (count > 6) count = 5;  // 6 itself is allowed
  if (splitword.isEmpty() && count > 0) count = 0;
  return count;
}

QString MainCaption() {
  if (CurrentSettings().softname.trimmed().isEmpty()) return QString::fromUtf8(kAppTitle);
  return CurrentSettings().softname;
}

int ReadConfigInt(const QString &key, int defaultValue) {
  QSettings ini(configPath(), QSettings::IniFormat);
  bool ok = false;
  // The value is read as trimmed text, so " 3 " gives 3, while text that is not an integer gives
  // the default.
  const int v = ini.value(QStringLiteral("Other/") + key).toString().trimmed().toInt(&ok);
  return ok ? v : defaultValue;
}

bool WriteConfigInt(const QString &key, int value) {
  QSettings ini(configPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Other/") + key, value);
  ini.sync();
  return ini.status() == QSettings::NoError;
}
