/*
 * Moves the program's tables between a PostgreSQL server and a SQLite data file, in either
 * direction. WriteServerBackup creates a fresh data file under a hidden temporary name and fills
 * it from a read-only snapshot (copyDown). It then runs SQLite's integrity check, restricts the
 * file to its owner and renames it over the target. LoadFileIntoServer opens the file read-only,
 * locks the server's program tables and can refuse a server that already holds data. It copies,
 * compares and commits in one server transaction. Both directions compare the tables after copying
 * and roll back on any mismatch.
 */
#include "data/serverbackup.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "data/atomicrename.h"
#include "data/ownerfiles.h"
#include "data/schema.h"
#include "data/scopedconnection.h"

namespace {

// Best-effort statements such as a rollback pass nullptr as error, so their failure is ignored.
bool run(QSqlDatabase db, const QString &sql, QString *error) {
  QSqlQuery q(db);
  if (q.exec(sql)) return true;
  if (error) *error = q.lastError().text().trimmed();
  return false;
}

// The second name is SQLite's rollback journal beside the file.
void removeTemp(const QString &temp) {
  QFile::remove(temp);
  QFile::remove(temp + QStringLiteral("-journal"));
}

// The rows of the server snapshot into the open, new data file `file`.
bool copyDown(QSqlDatabase server, QSqlDatabase file, QString *error, const CopyProgress &progress) {
  // The snapshot starts before any read, so every table and the later comparison see the same
  // moment. A difference therefore comes from the copy itself, not from other desks writing.
  if (!run(server, QStringLiteral("start transaction isolation level repeatable read, read only"), error)) return false;
  bool ok = run(file, QStringLiteral("begin"), error) && CopyProgramTables(server, file, error, progress);
  if (ok) {
    const QString difference = CompareProgramTables(server, file);
    if (!difference.isEmpty()) {
      if (error) *error = QStringLiteral("备份与服务器数据不一致：") + difference;
      ok = false;
    }
  }
  ok = ok && run(file, QStringLiteral("commit"), error);
  // The file is rolled back only on failure. The server's read-only transaction is always ended.
  if (!ok) run(file, QStringLiteral("rollback"), nullptr);
  run(server, QStringLiteral("rollback"), nullptr);
  return ok;
}

bool checkedFile(QSqlDatabase file, QString *error) {
  QSqlQuery q(file);
  // integrity_check returns a single row "ok" when the file is sound; otherwise the first row
  // names a problem.
  if (!q.exec(QStringLiteral("pragma integrity_check")) || !q.next()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  if (q.value(0).toString() == QLatin1String("ok")) return true;
  if (error) *error = QStringLiteral("备份文件校验失败：") + q.value(0).toString();
  return false;
}

}  // namespace

bool WriteServerBackup(const DatabaseTarget &server, const QString &target, QString *error,
                       const CopyProgress &progress) {
  const QFileInfo info(target);
  // The temporary file sits in the target's own directory with a leading dot. Twelve hex digits of
  // a UUID keep two backups running at once apart.
  const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                       QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
  const OwnerOnlyCreation ownerOnly;
  QString why;
  bool ok = CreateDataFile(temp, &why);
  if (ok) {
    // Both connections belong to this block, so they are closed before the file is restricted and
    // renamed.
    ScopedConnection source(QStringLiteral("QPSQL"));
    ApplyDatabaseTarget(source.db(), server);
    ScopedConnection copy(QStringLiteral("QSQLITE"));
    copy.db().setDatabaseName(temp);
    if (!source.db().open()) {
      why = QStringLiteral("无法连接") + server.describe() + QStringLiteral("：") + source.db().lastError().text();
      ok = false;
    } else if (!copy.db().open()) {
      why = copy.db().lastError().text();
      ok = false;
    } else {
      // Nobody else sees the new file; its one commit is synced in full.
      run(copy.db(), QStringLiteral("pragma journal_mode=off"), nullptr);
      run(copy.db(), QStringLiteral("pragma synchronous=full"), nullptr);
      ok = copyDown(source.db(), copy.db(), &why, progress) && checkedFile(copy.db(), &why);
    }
  }
  // Renaming happens only after every step succeeded; until then the target is untouched.
  if (ok && !(RestrictToOwner(temp) && RenameReplacing(temp, target))) {
    why = QStringLiteral("无法写入备份文件：") + target;
    ok = false;
  }
  if (!ok) {
    removeTemp(temp);
    // A blank message is replaced by a generic one, so the caller always gets text.
    if (error) *error = why.trimmed().isEmpty() ? QStringLiteral("备份失败") : why.trimmed();
  }
  return ok;
}

// Only these five tables count. Staff, settings and the other first rows exist in every new
// database.
bool ServerHoldsData(QSqlDatabase db, bool *holds, QString *error) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select exists(select 1 from ss_sale) or exists(select 1 from ss_saledetail) or "
                             "exists(select 1 from aa_company) or exists(select 1 from aa_goods) or "
                             "exists(select 1 from sm_sms)")) ||
      !q.next()) {
    if (error) *error = q.lastError().text().trimmed();
    return false;
  }
  *holds = q.value(0).toBool();
  return true;
}

LoadResult LoadFileIntoServer(QSqlDatabase db, const QString &file, bool requireEmpty, QString *error,
                              const CopyProgress &progress, QList<TableTally> *tallies) {
  ScopedConnection source(QStringLiteral("QSQLITE"));
  source.db().setDatabaseName(file);
  source.db().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!source.db().open()) {
    if (error) *error = source.db().lastError().text();
    return LoadResult::Failed;
  }
  QString why;
  // The file's transaction gives consistent reads. If the server's begin fails, the file's
  // transaction is ended before returning.
  if (!run(source.db(), QStringLiteral("begin"), &why) || !run(db, QStringLiteral("begin"), &why)) {
    run(source.db(), QStringLiteral("rollback"), nullptr);
    if (error) *error = why;
    return LoadResult::Failed;
  }
  // Other desks wait with their writes until the new data is in whole.
  bool ok = run(
      db,
      QStringLiteral("lock table ") + ProgramTableNames().join(QLatin1Char(',')) + QStringLiteral(" in exclusive mode"),
      &why);
  LoadResult result = LoadResult::Failed;
  bool holds = false;
  // The check runs after the lock, so no desk can add data between the check and the copy.
  if (ok && requireEmpty) ok = ServerHoldsData(db, &holds, &why);
  if (ok && holds) {
    result = LoadResult::NotEmpty;
    why = QStringLiteral("目标数据库中已有单据、客户、房间或短信，只能迁入空的数据库。");
    ok = false;
  }
  ok = ok && CopyProgramTables(source.db(), db, &why, progress) && ResetServerIdentities(db, &why);
  if (ok) {
    const QString difference = CompareProgramTables(source.db(), db, tallies);
    if (!difference.isEmpty()) {
      why = QStringLiteral("服务器上的数据与数据文件不一致：") + difference;
      ok = false;
    }
  }
  // ok is false on the NotEmpty path, so that path also rolls back. result keeps NotEmpty while
  // every other failure stays Failed.
  ok = ok && run(db, QStringLiteral("commit"), &why);
  if (!ok) run(db, QStringLiteral("rollback"), nullptr);
  run(source.db(), QStringLiteral("rollback"), nullptr);
  if (ok) return LoadResult::Loaded;
  if (error) *error = why.trimmed().isEmpty() ? QStringLiteral("数据库错误") : why.trimmed();
  return result;
}
