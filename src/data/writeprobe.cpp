/*
 * Tests whether the data file and its folder can be written by actually opening the file
 * read-write and then creating and removing a uniquely named probe file beside it. The file check
 * runs only when the file exists, so a missing file goes straight to the folder check. Each
 * failure returns an operator message carrying the system's error text, and full success returns
 * an empty string.
 */
#include "data/writeprobe.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>

namespace {
QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }
}  // namespace

QString DataFileWriteProblem(const QString &dataFile) {
  const QFileInfo info(dataFile);
  const QString folder = QDir::toNativeSeparators(info.absolutePath());
  if (info.exists()) {
    const int fd = ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      // errno is saved at once, before any further call can overwrite it.
      const int err = errno;
      return QStringLiteral(
                 "数据文件“%1”是只读的，无法写入（%2）。\n"
                 "程序不能保存任何数据。请取消该文件的只读属性，或让当前用户有写入权限后再启动程序。")
          .arg(QDir::toNativeSeparators(info.absoluteFilePath()), systemReason(err));
    }
    ::close(fd);
  }
  // SQLite writes its journal beside the data file at every save.
  const QString probe =
      info.absolutePath() + QStringLiteral("/.write-probe-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  // O_EXCL makes the open fail instead of reusing an existing file, so only a real create in the
  // folder passes; the random suffix makes a clash with an existing name unlikely.
  const int fd = ::open(QFile::encodeName(probe).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int err = errno;
    return QStringLiteral(
               "数据文件所在的文件夹“%1”不可写入（%2）。\n"
               "程序保存数据时要在该文件夹中写入临时文件。请让当前用户有该文件夹的写入权限，"
               "或把程序放到可写入的文件夹后再启动程序。")
        .arg(folder, systemReason(err));
  }
  ::close(fd);
  ::unlink(QFile::encodeName(probe).constData());
  return {};
}
