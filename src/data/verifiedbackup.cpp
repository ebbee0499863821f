#include "data/verifiedbackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include "data/atomicrename.h"
#include "data/ownerfiles.h"

namespace {

// Pages copied per step: small enough that a save of the program waits at
// most a few milliseconds for the backup's read lock.
constexpr int kPagesPerStep = 256;
constexpr int kAttempts = 3;

class Connection {
 public:
  Connection(const QString &path, int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
      error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("无法打开数据库");
      sqlite3_close(db_);
      db_ = nullptr;
    } else {
      sqlite3_busy_timeout(db_, 5000);
    }
  }
  ~Connection() {
    if (db_) sqlite3_close(db_);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  sqlite3 *get() const { return db_; }
  QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : error_; }
  bool exec(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3 *db_ = nullptr;
  QString error_;
};

// First column of each row of `sql`, as text.
bool column(sqlite3 *db, const QString &sql, QStringList *out) {
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    *out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// "table=count" for every table, read in one transaction.
bool rowCounts(sqlite3 *db, QStringList *counts, QString *error) {
  QStringList tables;
  if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK ||
      !column(db, QStringLiteral("select name from sqlite_master where type='table' order by name"), &tables)) {
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    return false;
  }
  for (const QString &table : tables) {
    QStringList n;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (!column(db, QStringLiteral("select count(*) from \"%1\"").arg(quoted), &n)) {
      *error = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
      return false;
    }
    *counts << table + QLatin1Char('=') + n.value(0);
  }
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  return true;
}

bool syncFile(const QString &path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void removeTemp(const QString &temp) {
  QFile::remove(temp);
  QFile::remove(temp + QStringLiteral("-journal"));
}

// One copy of `source` into the new file `temp`.
bool copyOnce(const QString &source, const QString &temp, QString *error, const BackupProgress &progress,
              const std::atomic<bool> *cancel) {
  Connection from(source, SQLITE_OPEN_READONLY);
  if (!from.get()) {
    *error = from.error();
    return false;
  }
  Connection to(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!to.get()) {
    *error = to.error();
    return false;
  }
  // The copy is a new file nobody else sees; it is synced once at the end.
  to.exec("pragma journal_mode=off");
  to.exec("pragma synchronous=off");
  sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
  if (!backup) {
    *error = to.error();
    return false;
  }
  int rc;
  do {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    const int total = sqlite3_backup_pagecount(backup);
    if (progress && total > 0) progress(int(1000LL * (total - sqlite3_backup_remaining(backup)) / total));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(20);
    if (cancel && cancel->load()) {
      sqlite3_backup_finish(backup);
      *error = QStringLiteral("备份已取消");
      return false;
    }
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  if (sqlite3_backup_finish(backup) != SQLITE_OK || rc != SQLITE_DONE) {
    *error = to.error();
    return false;
  }
  return true;
}

}  // namespace

bool IsBackupLeftover(const QString &fileName) {
  static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{12}\\.tmp(-journal)?$"));
  return pattern.match(fileName).hasMatch();
}

QString CompareWithSource(const QString &source, const QString &copy) {
  Connection c(copy, SQLITE_OPEN_READONLY);
  if (!c.get()) return c.error();
  // The quick check reads every page of the copy and checks its structure
  // and records; the copy is page for page, so comparing each index with its
  // table (the full check, ten times slower on a large file) would only
  // repeat what the source holds. Row counts below catch a short copy.
  QStringList check;
  if (!column(c.get(), QStringLiteral("pragma quick_check"), &check)) return c.error();
  if (check != QStringList{QStringLiteral("ok")})
    return QStringLiteral("备份文件校验失败：") + check.mid(0, 3).join(QLatin1Char(' '));
  Connection s(source, SQLITE_OPEN_READONLY);
  if (!s.get()) return s.error();
  QStringList fromCounts, copyCounts;
  QString why;
  if (!rowCounts(s.get(), &fromCounts, &why) || !rowCounts(c.get(), &copyCounts, &why)) return why;
  if (fromCounts != copyCounts) return QStringLiteral("备份文件的记录数与数据文件不一致");
  return {};
}

bool WriteVerifiedBackup(const QString &source, const QString &target, QString *error, const BackupProgress &progress,
                         const std::atomic<bool> *cancel) {
  const QFileInfo info(target);
  const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                       QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
  const OwnerOnlyCreation ownerOnly;
  QString why;
  // A save made while the copy is checked changes the counts; the copy is
  // then made again. A difference that stays is a real failure.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    removeTemp(temp);
    if (!copyOnce(source, temp, &why, progress, cancel)) break;
    why = CompareWithSource(source, temp);
    if (why.isEmpty()) break;
    if (cancel && cancel->load()) break;
  }
  if (why.isEmpty() && !(RestrictToOwner(temp) && syncFile(temp) && RenameReplacing(temp, target)))
    why = QStringLiteral("无法写入备份文件：") + target;
  if (!why.isEmpty()) {
    removeTemp(temp);
    if (error) *error = why;
    return false;
  }
  return true;
}
