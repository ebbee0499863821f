/*
 * Carries out maintenance on whichever database the shared connection targets, and onServer()
 * chooses between the local-file path and the server path. Clearing runs in one transaction while
 * a DataFileChange keeps other connections off the tables. Backup refuses the live file as its
 * target. Restore first copies the source, either beside the data file or into a temporary folder,
 * and checks that copy with CheckCandidateFile. Only after the check does it install the copy with
 * InstallDataFile, or load it into the server once the server's data has been backed up.
 */
#include "admin/dbmaintenance.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "admin/datafileswap.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/datafilewatch.h"
#include "data/gridconfig.h"
#include "data/ownerfiles.h"
#include "data/serverbackup.h"
#include "receipts/receiptstore.h"

namespace {

// Two existing paths are compared after resolving symlinks and dot parts. When either path is
// missing, only the absolute paths are compared, so a target that is not yet created is judged by
// its spelling.
bool sameFile(const QString &a, const QString &b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

bool onServer() { return TheDatabase().Target().isServer(); }

// A backup file loaded into the server: checked in a private copy first,
// and what the server holds now is kept as a backup before it is replaced.
RestoreResult restoreIntoServer(const QString &source, QString *message, QString *safetyCopy) {
  auto result = [message](RestoreResult r, const QString &text) {
    if (message) *message = text;
    return r;
  };
  const OwnerOnlyCreation ownerOnly;
  // The temporary folder and the candidate copy in it are deleted when `work` goes out of scope,
  // on every return path.
  QTemporaryDir work;
  const QString candidate = work.filePath(QStringLiteral("restore.sqlite"));
  if (!work.isValid() || !QFile::copy(source, candidate) || !RestrictToOwner(candidate))
    return result(RestoreResult::Refused, QStringLiteral("无法读取所选文件：") + source);
  QString why;
  if (!CheckCandidateFile(candidate, &why))
    return result(RestoreResult::Refused,
                  QStringLiteral("所选文件不是本程序的数据文件或已损坏，不能恢复！\n原因：") + why);
  const QString safety = SafetyCopyPath(QStringLiteral("恢复前"));
  // The server's current data is written to the safety path before anything is loaded. If that
  // fails, the restore stops with Failed and LoadFileIntoServer is never reached.
  if (!MakeOwnerFolder(QFileInfo(safety).absolutePath()) || !WriteServerBackup(TheDatabase().Target(), safety, &why))
    return result(RestoreResult::Failed, QStringLiteral("无法先备份服务器上的现有数据：") + why);
  const DataFileChange change;  // the SMS worker stays off the tables meanwhile
  // Any result other than Loaded reports Failed with the loader's text, and the safety copy path
  // is then not handed back.
  if (LoadFileIntoServer(DbConnection(), candidate, false, &why) != LoadResult::Loaded)
    return result(RestoreResult::Failed, why);
  if (safetyCopy) *safetyCopy = safety;
  return result(RestoreResult::Restored, QString());
}

}  // namespace

const QStringList &ClearedTables() {
  static const QStringList tables = {
      QStringLiteral("aa_chargetype"), QStringLiteral("aa_company"),   QStringLiteral("aa_companytype"),
      QStringLiteral("aa_goods"),      QStringLiteral("aa_goodstype"), QStringLiteral("aa_remark"),
      QStringLiteral("aa_unit"),       QStringLiteral("ss_sale"),      QStringLiteral("ss_saledetail"),
      QStringLiteral("sm_sms"),        QStringLiteral("xt_log")};
  return tables;
}

bool ClearBusinessData() {
  const DataFileChange change;  // no other connection writes meanwhile
  try {
    Transaction t;
    // ss_sale and ss_saledetail both start with "ss_sale", so they are skipped here and emptied by
    // DeleteAllReceipts. A false return from that call leaves the transaction uncommitted.
    for (const QString &table : ClearedTables())
      if (!table.startsWith(QLatin1String("ss_sale"))) ExecSql(QStringLiteral("delete from ") + table);
    // The receipt tables are emptied by their own store.
    if (!DeleteAllReceipts(DbConnection())) return false;
    ResetAllGridConfigs();
    // The aa_staff counter stays because the operators are kept.
    ExecSql(QStringLiteral("delete from xt_tablekey where tablename<>'aa_staff'"));
    // xt_log was emptied earlier in this same transaction, so this line becomes its only row, and
    // it exists only if the commit succeeds.
    WriteLog(CurrentSession().operatorName, QStringLiteral("清空数据"), QString(), -1, 0);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

QString SuggestedBackupName() {
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_data.bak");
}

bool BackupDataFile(const QString &target, QString *error, const BackupProgress &progress) {
  // On a server, WriteServerBackup writes the target and the same-file check does not apply.
  if (onServer()) return WriteServerBackup(TheDatabase().Target(), target, error, progress);
  // Renaming a copy over the open data file would cut the connection off its
  // file: everything written afterwards would be lost.
  if (sameFile(target, TheDatabase().FilePath())) {
    if (error) *error = QStringLiteral("不能备份到正在使用的数据文件");
    return false;
  }
  return BackupDatabaseTo(target, error, progress);
}

RestoreResult RestoreDataFile(const QString &source, QString *message, QString *safetyCopy) {
  auto result = [message](RestoreResult r, const QString &text) {
    if (message) *message = text;
    return r;
  };
  const QString data = TheDatabase().FilePath();
  if (!QFileInfo(source).isFile()) return result(RestoreResult::Refused, QStringLiteral("所选文件不存在！"));
  // Server targets branch off before the same-file test, which only concerns a local data file.
  if (onServer()) return restoreIntoServer(source, message, safetyCopy);
  if (sameFile(source, data))
    return result(RestoreResult::Refused, QStringLiteral("所选文件就是正在使用的数据文件，不能用它恢复！"));

  // The copy beside the data file is what gets checked and then renamed into
  // place, so what was checked is exactly what is installed.
  const QString candidate = data + QStringLiteral(".restore.tmp");
  // A candidate left over from an earlier run is removed first, because QFile::copy fails when the
  // destination exists.
  QFile::remove(candidate);
  const OwnerOnlyCreation ownerOnly;
  if (!QFile::copy(source, candidate) || !RestrictToOwner(candidate)) {
    QFile::remove(candidate);
    return result(RestoreResult::Refused, QStringLiteral("无法读取所选文件：") + source);
  }
  QString why;
  if (!CheckCandidateFile(candidate, &why)) {
    QFile::remove(candidate);
    return result(RestoreResult::Refused,
                  QStringLiteral("所选文件不是本程序的数据文件或已损坏，不能恢复！\n原因：") + why);
  }
  const QString safety = SafetyCopyPath(QStringLiteral("恢复前"));
  // KeptOld becomes Failed, with the old data open, and NotOpen stays NotOpen. The safety path is
  // reported only after Installed.
  switch (InstallDataFile(candidate, safety, &why)) {
    case SwapResult::Installed:
      if (safetyCopy) *safetyCopy = safety;
      return result(RestoreResult::Restored, QString());
    case SwapResult::KeptOld:
      return result(RestoreResult::Failed, why);
    case SwapResult::NotOpen:
      break;
  }
  return result(RestoreResult::NotOpen, why);
}

bool CompactDataFile(QString *error) {
  // This runs on a new query of the shared connection, and the command text depends only on the
  // target type.
  QSqlQuery q = NewQuery();
  // A server reclaims space in place and refreshes its planner statistics.
  if (q.exec(onServer() ? QStringLiteral("vacuum (analyze)") : QStringLiteral("vacuum"))) return true;
  if (error) *error = q.lastError().text();
  return false;
}

bool RepairKeptByServer() { return onServer(); }

QString ServerRepairNote() {
  return QStringLiteral(
      "数据保存在数据库服务器上，由服务器自行保证数据的完整性（事务日志与崩溃恢复），无需在本机修复。\n"
      "如怀疑数据有误，请由服务器管理员检查服务器日志，或用“恢复数据库”载入备份。");
}
