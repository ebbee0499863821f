#include "data/dataupgrade.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/billnumbering.h"
#include "data/passwordupgrade.h"
#include "data/schema.h"
#include "data/schemacatalog.h"
#include "data/seeddata.h"

namespace {

bool run(QSqlQuery &q, const QString &sql, QString *error) {
  if (q.exec(sql)) return true;
  if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
  return false;
}

}  // namespace

BillCodeIndex EnsureUniqueBillCodes(QSqlDatabase db, QStringList *repeated, QString *error, int limit) {
  constexpr auto Failed = BillCodeIndex::Failed;
  bool exists = false;
  if (!IndexExists(db, QString::fromLatin1(kUniqueBillCodeIndex), &exists, error)) return Failed;
  if (exists) return BillCodeIndex::Unique;
  QSqlQuery q(db);
  // Savepoint: a failing index creation must not end the caller's transaction.
  if (!run(q, QStringLiteral("savepoint uniquecodes"), error)) return Failed;
  if (q.exec(QStringLiteral("create unique index ") + QLatin1String(kUniqueBillCodeIndex) +
             QStringLiteral(" on ss_sale(billcode)"))) {
    // The unique index serves every lookup the plain one did.
    if (!run(q, QStringLiteral("drop index if exists ix_ss_sale_billcode"), error) ||
        !run(q, QStringLiteral("release uniquecodes"), error))
      return Failed;
    return BillCodeIndex::Unique;
  }
  if (!run(q, QStringLiteral("rollback to uniquecodes"), error) ||
      !run(q, QStringLiteral("release uniquecodes"), error))
    return Failed;

  // Numbers stored twice keep the plain index for the searches.
  if (!run(q, QStringLiteral("create index if not exists ix_ss_sale_billcode on ss_sale(billcode)"), error))
    return Failed;
  if (!run(q,
           QStringLiteral("select billcode,count(*) from ss_sale group by billcode having count(*)>1 "
                          "order by billcode"),
           error))
    return Failed;
  int listed = 0, more = 0;
  while (q.next()) {
    if (listed >= limit) {
      ++more;
      continue;
    }
    const QString code = q.value(0).toString();
    if (repeated)
      repeated->append(QStringLiteral("%1（%2张）")
                           .arg(code.isEmpty() ? QStringLiteral("空编号") : code)
                           .arg(q.value(1).toLongLong()));
    ++listed;
  }
  if (more > 0 && repeated) repeated->append(QStringLiteral("另有%1个编号重复").arg(more));
  // A failed creation with no repeated number is an error of its own.
  if (listed == 0) {
    if (error) *error = QStringLiteral("无法建立单据编号索引");
    return Failed;
  }
  return BillCodeIndex::Repeated;
}

bool UpgradeDataFile(QSqlDatabase db, QStringList *notes, QString *error) {
  QSqlQuery q(db);
  int version = 0;
  if (!ReadSchemaVersion(db, &version, error)) return false;
  if (!db.transaction()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  // Desks of one server opening together upgrade one after the other.
  if (!LockServerSchema(db, error)) {
    db.rollback();
    return false;
  }
  QStringList repeated;
  QStringList restored;
  // Version 2: receipt numbers unique. A file whose stored numbers repeat
  // keeps opening; the index is tried again at every opening.
  bool ok = EnsureUniqueBillCodes(db, &repeated, error) != BillCodeIndex::Failed;
  // Version 3: passwords are hashes. Runs on every open, so that a plain
  // password written into the file by hand or by an old copy never stays.
  int hashed = 0;
  ok = ok && HashPlainPasswords(db, error, &hashed);
  ok = ok && RestoreMissingFirstRows(db, &restored, error);
  // The numbering's code-length indexes, for files made before them.
  for (const QString &sql : CodeLengthIndexSql(EngineOf(db))) ok = ok && run(q, sql, error);
  if (ok && version < kSchemaVersion) ok = WriteSchemaVersion(db, kSchemaVersion, error);
  if (!ok) {
    db.rollback();
    return false;
  }
  if (!db.commit()) {
    if (error) *error = db.lastError().text();
    db.rollback();
    return false;
  }
  if (notes) {
    if (hashed > 0) notes->append(QStringLiteral("%1 个登陆密码已改为加密保存").arg(hashed));
    if (!repeated.isEmpty())
      notes->append(QStringLiteral("数据文件中有重复的单据编号，请在单据查询中修改或删除重复的单据：\n") +
                    repeated.join(QLatin1Char('\n')));
    if (!restored.isEmpty())
      notes->append(QStringLiteral("数据文件缺少的初始设置已恢复：") + restored.join(QStringLiteral("、")));
  }
  return true;
}
