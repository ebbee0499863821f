#include "masterdata/import/importlog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "core/session.h"

void WriteErrorLog(const QString &text) {
  const QString dir = AppFile(QStringLiteral("ErrorLog"));
  QDir().mkpath(dir);
  QFile file(dir + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".txt"));
  if (!file.open(QIODevice::Append)) return;
  QByteArray bytes;
  if (file.size() == 0) bytes.append("\xff\xfe", 2);
  bytes.reserve(bytes.size() + text.size() * 2);
  for (QChar c : text) {
    const ushort u = c.unicode();
    bytes.append(char(u & 0xff));
    bytes.append(char(u >> 8));
  }
  file.write(bytes);
}

QString ImportErrorLogText(const QStringList &errorLines, const QDateTime &now) {
  const QString stamp = QStringLiteral("【") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("】");
  QString text;
  for (const QString &line : errorLines) text += line + stamp + QStringLiteral("\r\n");
  return text;
}

bool WriteResultLines(const QString &path, const QStringList &lines, QString *error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString &line : lines) bytes += (line + QStringLiteral("\r\n")).toUtf8();
  file.write(bytes);
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
