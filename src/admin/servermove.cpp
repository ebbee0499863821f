/*
 * Moves a desk's data file into an empty PostgreSQL database. A verified SQLite backup in a
 * temporary folder is checked there, the server schema is created if missing and checked, then
 * LoadFileIntoServer copies the rows and returns per-table tallies that summaryOf turns into the
 * success message. Each failure returns early through refused with moved false.
 */
#include "admin/servermove.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>

#include "admin/datafileswap.h"
#include "data/ownerfiles.h"
#include "data/schema.h"
#include "data/scopedconnection.h"
#include "data/serverbackup.h"
#include "data/verifiedbackup.h"

namespace {
MoveReport refused(const QString &why) { return {false, QStringLiteral("未迁移：") + why}; }

// Counts rows over all tables; receipts and the received-amount sum come from ss_sale and lines
// from ss_saledetail, staying 0 when those tables or the factamt column are absent. Tallies of
// 120, 300 and 8 rows give "3 个数据表共 428 行".
QString summaryOf(const QList<TableTally> &tallies) {
  qint64 receipts = 0, lines = 0, rows = 0;
  double received = 0;
  for (const TableTally &t : tallies) {
    rows += t.rows;
    if (t.table == QLatin1String("ss_sale")) {
      receipts = t.rows;
      const int at = t.columns.indexOf(QStringLiteral("factamt"));
      if (at >= 0) received = t.sums[at];
    }
    if (t.table == QLatin1String("ss_saledetail")) lines = t.rows;
  }
  return QStringLiteral("%1 个数据表共 %2 行，其中单据 %3 张、明细 %4 行，实收金额合计 %5。")
      .arg(tallies.size())
      .arg(rows)
      .arg(receipts)
      .arg(lines)
      .arg(QString::number(received, 'f', 2));
}
}  // namespace

MoveReport MoveDataFileToServer(const QString &dataFile, const DatabaseTarget &server, const CopyProgress &progress) {
  if (!server.isServer())
    return refused(QStringLiteral("config.ini 的 [Database] 节没有设置 PostgreSQL 服务器（Driver=postgresql）。"));
  if (!QFileInfo(dataFile).isFile()) return refused(QStringLiteral("数据文件不存在：") + dataFile);
  QElapsedTimer timer;
  timer.start();

  // The checks bring an older file up to date; that happens in a private
  // copy, so the desk's file stays exactly as it was. The copy is SQLite's
  // online backup: the file may be in use by a program that is saving.
  const OwnerOnlyCreation ownerOnly;
  // The folder and the copy inside it are removed when the function returns, on every path.
  QTemporaryDir work;
  const QString copy = work.filePath(QStringLiteral("move.sqlite"));
  QString why;
  if (!work.isValid()) return refused(QStringLiteral("无法建立临时文件夹"));
  if (!WriteVerifiedBackup(dataFile, copy, &why) || !CheckCandidateFile(copy, &why))
    return refused(QStringLiteral("所选文件不是本程序的数据文件或已损坏（%1）。").arg(why));

  ScopedConnection target(QStringLiteral("QPSQL"));
  ApplyDatabaseTarget(target.db(), server);
  if (!target.db().open())
    return refused(QStringLiteral("无法连接%1：%2").arg(server.describe(), target.db().lastError().text().trimmed()));
  bool created = false;
  if (!CreateServerSchemaIfMissing(target.db(), &created, &why) || !CheckDataFile(target.db(), &why))
    return refused(QStringLiteral("%1上的数据库不能使用：%2").arg(server.describe(), why));

  QList<TableTally> tallies;
  // Only Loaded goes on; NotEmpty and Failed each return their own reason.
  switch (LoadFileIntoServer(target.db(), copy, true, &why, progress, &tallies)) {
    case LoadResult::Loaded:
      break;
    case LoadResult::NotEmpty:
      return refused(QStringLiteral("%1上的数据库不是空的：%2").arg(server.describe(), why));
    case LoadResult::Failed:
      return refused(QStringLiteral("迁移失败，服务器上的数据库没有改变（%1）。").arg(why));
  }
  // elapsed() is in milliseconds: 2345 ms shows as "2.3" seconds.
  return {true, QStringLiteral("已将数据文件迁入%1，用时 %2 秒：%3行数与合计已逐表核对一致。")
                    .arg(server.describe())
                    .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                    .arg(summaryOf(tallies))};
}
