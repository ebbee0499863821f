/*
 * Wraps POSIX renames so that each finished rename is followed by an fsync of the target's folder,
 * which makes the new name durable.
 */
#include "data/atomicrename.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

// Opens the folder itself read-only and fsyncs it; false when it cannot be opened or synced.
bool SyncFolderOf(const QString &path) {
  const int fd =
      ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

NoReplaceRename RenameWithoutReplacing(const QString &from, const QString &to) {
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) {
    SyncFolderOf(to);
    return NoReplaceRename::Renamed;
  }
  if (errno == EEXIST) return NoReplaceRename::TargetExists;
  // EINVAL, ENOSYS and ENOTSUP mean the file system lacks RENAME_NOREPLACE; any other error is a
  // real failure.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return NoReplaceRename::Failed;
  // File systems without the flag: a hard link fails when the name exists.
  if (::link(src.constData(), dst.constData()) == 0) {
    ::unlink(src.constData());
    SyncFolderOf(to);
    return NoReplaceRename::Renamed;
  }
  return errno == EEXIST ? NoReplaceRename::TargetExists : NoReplaceRename::Failed;
}

bool RenameReplacing(const QString &from, const QString &to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
  SyncFolderOf(to);
  return true;
}
