#pragma once
// Renames that never leave a half state: either the new name holds the whole
// file or nothing changed.
#include <QString>

enum class NoReplaceRename { Renamed, TargetExists, Failed };

// Moves `from` to `to` in one step unless `to` exists already.
NoReplaceRename RenameWithoutReplacing(const QString &from, const QString &to);

// Moves `from` over `to` in one step, replacing it; then syncs the folder so
// the new name survives a power cut.
bool RenameReplacing(const QString &from, const QString &to);

// Flushes the folder entry of `path` (after a rename or delete in it).
bool SyncFolderOf(const QString &path);
