/*
 * Reads a whole small file and decodes it, trying UTF-8 before GB18030.
 */
#include "core/textfile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
constexpr qint64 kMaxTextBytes = 4 * 1024 * 1024;
}

bool ReadTextFile(const QString &path, QString *text, QString *error) {
  QFile file(path);
  if (!file.exists()) {
    if (error) *error = QStringLiteral("找不到文件：") + path;
    return false;
  }
  // The size is checked before reading, so a file over 4 MiB is never loaded.
  if (file.size() > kMaxTextBytes) {
    if (error) *error = QStringLiteral("文件过大，无法显示：") + path;
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error =
          QStringLiteral("无法读取文件：") + path + QStringLiteral("（") + file.errorString() + QStringLiteral("）");
    return false;
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString decoded = utf8.decode(bytes);
  // Any invalid UTF-8 sequence switches to GB18030, which covers GBK; where that codec is missing,
  // the UTF-8 result stays, with replacement characters.
  if (utf8.hasError()) {
    QStringDecoder gbk("GB18030");
    if (gbk.isValid()) decoded = gbk.decode(bytes);
  }
  if (decoded.startsWith(QChar(0xFEFF))) decoded.remove(0, 1);
  if (text) *text = decoded;
  return true;
}
