/*
 * Saves through QSaveFile, which writes to a temporary file and renames it over the target only on
 * commit.
 */
#include "core/imagefile.h"

#include <QImage>
#include <QSaveFile>

bool SavePngFile(const QImage &image, const QString &path, QString *error) {
  QSaveFile file(path);
  if (image.isNull()) {
    if (error) *error = QStringLiteral("没有可保存的图片。");
    return false;
  }
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error =
          QStringLiteral("无法写入文件：") + path + QStringLiteral("（") + file.errorString() + QStringLiteral("）");
    return false;
  }
  // When encoding or commit fails, the target keeps its old contents and the unfinished temporary
  // file is discarded.
  if (!image.save(&file, "PNG") || !file.commit()) {
    if (error)
      *error =
          QStringLiteral("保存图片失败：") + path + QStringLiteral("（") + file.errorString() + QStringLiteral("）");
    return false;
  }
  return true;
}
