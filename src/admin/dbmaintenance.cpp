#include "admin/dbmaintenance.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "admin/datafileswap.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/datafilewatch.h"
#include "data/gridconfig.h"
#include "data/ownerfiles.h"
#include "receipts/receiptstore.h"

namespace {

bool sameFile(const QString &a, const QString &b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return fa.absoluteFilePath() == fb.absoluteFilePath();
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
    for (const QString &table : ClearedTables())
      if (!table.startsWith(QLatin1String("ss_sale"))) ExecSql(QStringLiteral("delete from ") + table);
    // The receipt tables are emptied by their own store.
    if (!DeleteAllReceipts(DbConnection())) return false;
    ResetAllGridConfigs();
    ExecSql(QStringLiteral("delete from xt_tablekey where tablename<>'aa_staff'"));
    WriteLog(QStringLiteral("清空数据"), QString(), -1, 0);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

QString SuggestedBackupName() {
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_data.bak");
}

bool BackupDataFile(const QString &target, QString *error, const BackupProgress &progress) {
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
  if (sameFile(source, data))
    return result(RestoreResult::Refused, QStringLiteral("所选文件就是正在使用的数据文件，不能用它恢复！"));

  // The copy beside the data file is what gets checked and then renamed into
  // place, so what was checked is exactly what is installed.
  const QString candidate = data + QStringLiteral(".restore.tmp");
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
  QSqlQuery q = NewQuery();
  if (q.exec(QStringLiteral("vacuum"))) return true;
  if (error) *error = q.lastError().text();
  return false;
}
