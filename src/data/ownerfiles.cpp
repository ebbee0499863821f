/*
 * Sets and reads owner-only modes through QFile permissions. It also narrows the process umask for
 * the lifetime of an OwnerOnlyCreation, so that new files and folders start owner-only.
 */
#include "data/ownerfiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions kOwnerFolder = kOwnerFile | QFile::ExeOwner | QFile::ExeUser;
constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
}  // namespace

bool RestrictToOwner(const QString &path) { return QFile::setPermissions(path, kOwnerFile); }

bool MakeOwnerFolder(const QString &path) {
  if (!QDir().mkpath(path)) return false;
  return QFile::setPermissions(path, kOwnerFolder);
}

QString ModeText(const QString &path) {
  const int p = static_cast<int>(QFileInfo(path).permissions());
  // Qt keeps the owner bits at 0x1000-0x4000, group at 0x10-0x40 and other at 0x1-0x4, so shifts
  // by 12 and 4 give octal digits: owner read plus write gives 6, hence "600".
  const int owner = (p >> 12) & 7, group = (p >> 4) & 7, other = p & 7;
  return QString::number(owner) + QString::number(group) + QString::number(other);
}

bool IsWiderThanOwner(const QString &path) { return (QFileInfo(path).permissions() & kOthers) != 0; }

OwnerOnlyCreation::OwnerOnlyCreation() : previous_(::umask(077)) {}

OwnerOnlyCreation::~OwnerOnlyCreation() { ::umask(static_cast<mode_t>(previous_)); }
