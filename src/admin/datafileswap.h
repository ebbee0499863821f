#pragma once
// Putting another file in the place of the open data file (restore, repair)
// without ever losing the current one: it is checked first, the current file
// is kept as a safety copy, and when the new file cannot be opened the old
// one goes back into place and is opened again.
#include <QString>
#include <functional>

// Checks a private copy that is to become the data file: a readable SQLite
// database that passes the integrity check, is of this program's version or
// an older one (brought up to date in the copy), has every table and column
// of this program and an administrator who can log in. Opens it on a
// connection of its own.
bool CheckCandidateFile(const QString &path, QString *error);

// AutoBackupDir() + "/yyyy-MM-dd_hhmmss_" + label + ".bak", made unique when
// such a file exists already.
QString SafetyCopyPath(const QString &label);

enum class SwapResult {
  Installed,  // the candidate is the data file now and is open
  KeptOld,    // nothing replaced, or the old file was put back; it is open
  NotOpen     // no data file could be opened again; *error says where the old
              // data is (in place or in the safety copy)
};

// Closes the shared connection, copies the data file to `safetyCopy`, moves
// `candidate` (a file in the data file's folder) over the data file in one
// step and opens it. On any failure the previous data file is in place and
// open again. The candidate file is gone afterwards in every case.
SwapResult InstallDataFile(const QString &candidate, const QString &safetyCopy, QString *error);

// How the data file is (re)opened; tests replace it to make the opening of
// the new file fail. Returns the previous opener.
using DataFileOpener = std::function<bool(const QString &path, QString *error)>;
DataFileOpener SetDataFileOpener(DataFileOpener opener);
