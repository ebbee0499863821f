/*
 * Builds today's file path, creates the folder when needed and appends the text as raw UTF-16LE
 * bytes.
 */
#include "data/daylog.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include "core/session.h"

void AppendDayLog(const QString &folder, const QString &text) {
  const QString dir = AppFile(folder);
  QDir().mkpath(dir);
  QFile file(dir + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".txt"));
  if (!file.open(QIODevice::Append)) return;
  QByteArray bytes;
  if (file.size() == 0) bytes.append("\xff\xfe", 2);
  bytes.reserve(bytes.size() + text.size() * 2);
  // Low byte then high byte per UTF-16 unit gives little-endian order without a codec.
  for (QChar c : text) {
    const ushort u = c.unicode();
    bytes.append(char(u & 0xff));
    bytes.append(char(u >> 8));
  }
  file.write(bytes);
}
