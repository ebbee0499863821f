/*
 * Decides whether the program runs from a self-contained folder or an installed prefix, and for an
 * installed one fills a data folder of the user with the shipped files. The marker file decides:
 * if it is absent beside the executable but present in ../share/hotelreceipt, the program counts
 * as installed. For example /usr/bin gives /usr/share/hotelreceipt. Every other case uses the
 * executable's folder.
 */
#include "app/programfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// A file every program folder holds; the build and the package both ship it.
const QString kMarker = QStringLiteral("自述文件.txt");
const QString kShareName = QStringLiteral("hotelreceipt");

// Writes through QSaveFile so a failed copy leaves no partial target. The message names the side
// that failed, the source when it reported an error.
bool copyFile(const QString &from, const QString &to, QString *error) {
  QFile in(from);
  QSaveFile out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() ||
      !out.commit()) {
    if (error)
      *error = QStringLiteral("无法复制文件：%1 → %2（%3）")
                   .arg(from, to, in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
    return false;
  }
  return true;
}
}  // namespace

QString UserDataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(kShareName);
}

ProgramFolders FindProgramFolders(const QString &executableFolder, const QString &userDataFolder) {
  ProgramFolders folders;
  const QDir exe(executableFolder);
  const QString shipped = QDir::cleanPath(exe.filePath(QStringLiteral("../share/") + kShareName));
  if (!QFileInfo::exists(exe.filePath(kMarker)) && QFileInfo::exists(QDir(shipped).filePath(kMarker))) {
    folders.dataFolder = QDir::cleanPath(userDataFolder);
    folders.shippedFiles = shipped;
  } else {
    folders.dataFolder = QDir::cleanPath(executableFolder);
  }
  return folders;
}

bool PrepareDataFolder(const ProgramFolders &folders, QString *error) {
  if (!folders.installed()) return true;
  const QDir data(folders.dataFolder);
  if (!data.mkpath(QStringLiteral("."))) {
    if (error) *error = QStringLiteral("无法创建数据文件夹：") + folders.dataFolder;
    return false;
  }
  // The data file and backups are the user's alone.
  QFile::setPermissions(folders.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QDir shipped(folders.shippedFiles);
  QDirIterator it(folders.shippedFiles, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString relative = shipped.relativeFilePath(from);
    const QString to = data.filePath(relative);
    // Print_bak files are copied over the user's copies every time; all other files are copied
    // only when missing.
    const bool sample = relative.startsWith(QStringLiteral("Print_bak/"));
    if (!sample && QFileInfo::exists(to)) continue;  // the user's copy wins
    if (!data.mkpath(QFileInfo(relative).path()) || !copyFile(from, to, error)) {
      // copyFile fills in its own message, so an empty one here means the subfolder could not be
      // made.
      if (error && error->isEmpty()) *error = QStringLiteral("无法创建文件夹：") + QFileInfo(to).path();
      return false;
    }
  }
  // These folders are made even when nothing was shipped for them.
  for (const QString &folder : {QStringLiteral("Print"), QStringLiteral("Print_bak"), QStringLiteral("自动备份数据")}) {
    if (!data.mkpath(folder)) {
      if (error) *error = QStringLiteral("无法创建文件夹：") + data.filePath(folder);
      return false;
    }
  }
  return true;
}
