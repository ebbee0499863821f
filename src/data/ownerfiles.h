#pragma once
// Files that hold guests' data (the data file, its journal, backups, safety
// copies, exports) are readable and writable by their owner only: 0600 for
// files, 0700 for the folders the program makes for them.
#include <QString>

// Sets `path` to owner read/write only. False when that failed.
bool RestrictToOwner(const QString &path);

// Makes the folder (and missing parents) and sets the folder itself to
// owner-only. False when it can't be made or restricted.
bool MakeOwnerFolder(const QString &path);

// The mode of `path` as octal digits, e.g. "600".
QString ModeText(const QString &path);

// True when group or others have any access to `path`.
bool IsWiderThanOwner(const QString &path);

// While one lives, files and folders the process creates start owner-only
// (umask 077), so a file written by a library (SQLite, the xlsx writer) is
// never readable by others, not even before it gets its final mode.
class OwnerOnlyCreation {
 public:
  OwnerOnlyCreation();
  ~OwnerOnlyCreation();
  OwnerOnlyCreation(const OwnerOnlyCreation &) = delete;
  OwnerOnlyCreation &operator=(const OwnerOnlyCreation &) = delete;

 private:
  unsigned previous_;
};
