/*
 * Checks data files with SQLite's quick check and picks the newest backup that passes it. Each
 * call opens a ReadOnlyFile, a read-only connection closed when it goes out of scope, and reads
 * through rows(), which keeps at most a given number of first-column texts and records SQLite's
 * message on failure.
 */
#include "data/datafilecheck.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Problems listed at most; a badly damaged file yields thousands of lines.
constexpr int kProblemsShown = 5;

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const QString &path) {
    // A failed open may still return a handle that holds the message, so the error is read from it
    // before closing; a null handle gets the fixed text.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("无法打开文件");
      sqlite3_close(db_);
      db_ = nullptr;
    } else {
      // Waits up to five seconds for another connection's lock instead of failing at once.
      sqlite3_busy_timeout(db_, 5000);
    }
  }
  ~ReadOnlyFile() {
    if (db_) sqlite3_close(db_);
  }
  ReadOnlyFile(const ReadOnlyFile &) = delete;
  ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

  // Text of the first column of each row; false with error() on failure.
  bool rows(const char *sql, QStringList *out, int limit) {
    if (!db_) return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
      error_ = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_finalize(st);
      return false;
    }
    int rc;
    // Steps past `limit` too, so rc ends as SQLITE_DONE or shows a later error; only the first
    // `limit` rows are kept.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (out->size() < limit) *out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE) error_ = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }
  QString error() const { return error_; }

 private:
  sqlite3 *db_ = nullptr;
  QString error_;
};

}  // namespace

QString QuickCheckDataFile(const QString &path) {
  if (!QFileInfo(path).isFile()) return QStringLiteral("文件不存在：%1").arg(path);
  ReadOnlyFile file(path);
  QStringList problems;
  if (!file.rows("pragma quick_check", &problems, kProblemsShown)) return file.error();
  if (problems.size() == 1 && problems[0] == QLatin1String("ok")) return {};
  return problems.join(QLatin1Char('\n'));
}

BackupCandidate NewestSoundBackup(const QString &folder) {
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.bak")}, QDir::Files | QDir::Readable, QDir::Time);
  for (const QFileInfo &f : files) {
    if (!QuickCheckDataFile(f.filePath()).isEmpty()) continue;
    ReadOnlyFile file(f.filePath());
    QStringList count;
    // A file without ss_sale fails to prepare and is skipped.
    if (!file.rows("select count(*) from ss_sale", &count, 1) || count.isEmpty()) continue;
    return {f.filePath(), f.lastModified(), count[0].toLongLong()};
  }
  return {};
}
