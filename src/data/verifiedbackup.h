#pragma once
// Backups that can be counted on: a page-by-page copy of the data file made
// with SQLite's online backup on a connection of its own (so it may run on a
// worker thread while the program goes on), checked (SQLite's quick
// integrity check, and the row count of every table equal to the source)
// before it replaces anything.
#include <QString>
#include <atomic>
#include <functional>

// Called now and then with the share done, 0 … 1000.
using BackupProgress = std::function<void(int permille)>;

// Copies `source` (an SQLite file, may be in use) to `target`. The copy is
// written under a temporary name "<target folder>/.<target name>.<random>.tmp",
// verified, synced and renamed over `target` in one step. On any failure
// `target` is as it was and the temporary file is gone. `cancel` (optional)
// stops the copy between steps.
bool WriteVerifiedBackup(const QString &source, const QString &target, QString *error,
                         const BackupProgress &progress = {}, const std::atomic<bool> *cancel = nullptr);

// Integrity check and row counts of `copy` against `source`; empty when they
// match, else the reason.
QString CompareWithSource(const QString &source, const QString &copy);

// True for a name WriteVerifiedBackup uses while it writes (and leaves behind
// only when killed): ".<name>.<random>.tmp" and its "-journal".
bool IsBackupLeftover(const QString &fileName);
