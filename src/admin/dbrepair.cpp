#include "admin/dbrepair.h"

#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <limits>

#include "admin/datafileswap.h"
#include "admin/dbmaintenance.h"
#include "core/session.h"
#include "data/database.h"
#include "data/ownerfiles.h"
#include "data/salvagecopy.h"
#include "data/schema.h"

namespace {

constexpr qint64 kMinRowid = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxRowid = std::numeric_limits<qint64>::max();

// Tables whose keys come from xt_tablekey, with their key column.
const char *const kCountedTables[][2] = {{"aa_chargetype", "chargetypeid"},
                                         {"aa_company", "companyid"},
                                         {"aa_companytype", "companytypeid"},
                                         {"aa_goods", "goodsid"},
                                         {"aa_goodstype", "goodstypeid"},
                                         {"aa_remark", "remarkid"},
                                         {"aa_unit", "unitid"},
                                         {"aa_staff", "staffid"},
                                         {"ss_sale", "saleid"},
                                         {"ss_saledetail", "saledetailid"},
                                         {"sm_sms", "smsid"},
                                         {"xt_log", "logid"}};

// Column names of a table; empty when they cannot be read.
QStringList columnsOf(QSqlDatabase db, const QString &table) {
  QStringList columns;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("pragma table_info(\"") + table + QStringLiteral("\")"))) return {};
  while (q.next()) columns << q.value(1).toString();
  if (q.lastError().isValid()) return {};
  return columns;
}

// Sorted names of the ordinary tables of a database.
QStringList tablesOf(QSqlDatabase db) {
  QStringList tables;
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                            "order by name")))
    while (q.next()) tables << q.value(0).toString();
  return tables;
}

struct TableSalvage {
  int rows = 0;
  bool readError = false;
};

// Reads the rows of `table` in rowid order from the damaged database and
// writes those the page reader did not find into the new one. Where reading breaks off, the reader looks
// for the first rowid after the damaged part it can start from again: wider
// and wider steps until a start works, then halving back towards the break.
class TableCopier {
 public:
  TableCopier(QSqlDatabase from, QSqlDatabase to, const QString &table, const QStringList &columns)
      : from_(from), table_(table) {
    const QString list = columns.join(QLatin1Char(','));
    select_ = QStringLiteral("select rowid,") + list + QStringLiteral(" from ") + table +
              QStringLiteral(" where rowid>? order by rowid");
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    insert_ = QSqlQuery(to);
    insertReady_ = insert_.prepare(QStringLiteral("insert or ignore into ") + table + QLatin1Char('(') + list +
                                   QStringLiteral(")values(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    columnCount_ = columns.size();
  }

  TableSalvage run() {
    TableSalvage result;
    if (!insertReady_) {
      result.readError = true;
      return result;
    }
    qint64 after = kMinRowid;
    for (;;) {
      if (readFrom(after, &after, &result)) break;
      result.readError = true;
      if (!findRestart(&after)) break;
    }
    return result;
  }

 private:
  // True when the rows after `start` were read to the end.
  bool readFrom(qint64 start, qint64 *last, TableSalvage *result) {
    QSqlQuery q(from_);
    q.setForwardOnly(true);
    if (!q.prepare(select_)) return false;
    q.addBindValue(start);
    if (!q.exec()) return false;
    while (q.next()) {
      *last = q.value(0).toLongLong();
      for (int i = 0; i < columnCount_; ++i) insert_.bindValue(i, q.value(i + 1));
      if (insert_.exec())
        ++result->rows;
      else
        result->readError = true;
    }
    return !q.lastError().isValid();
  }

  // Can reading start after `start`? (Reaching the end counts as yes.)
  bool startsAfter(qint64 start) {
    QSqlQuery q(from_);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select rowid from ") + table_ +
                   QStringLiteral(" where rowid>? order by rowid limit 1")))
      return false;
    q.addBindValue(start);
    if (!q.exec()) return false;
    q.next();
    return !q.lastError().isValid();
  }

  // `*after` is the last rowid read (or the failing start). Sets it to the
  // smallest start found that works; false when none does.
  bool findRestart(qint64 *after) {
    qint64 bad = *after;
    qint64 step = 1;
    qint64 good = 0;
    bool found = false;
    while (!found) {
      if (bad > kMaxRowid - step) return false;
      const qint64 probe = bad + step;
      if (startsAfter(probe)) {
        good = probe;
        found = true;
      } else {
        bad = probe;
        if (step > kMaxRowid / 2) return false;
        step *= 2;
      }
    }
    while (good - bad > 1) {
      const qint64 mid = bad + (good - bad) / 2;
      if (startsAfter(mid))
        good = mid;
      else
        bad = mid;
    }
    *after = good;
    return true;
  }

  QSqlDatabase from_;
  QString table_;
  QString select_;
  QSqlQuery insert_;
  bool insertReady_ = false;
  int columnCount_ = 0;
};

bool exec(QSqlQuery &q, const QString &sql, QString *error) {
  if (q.exec(sql)) return true;
  if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
  return false;
}

// Key counters at least as high as the keys present, so that new rows do not
// collide with recovered ones when the counter rows were damaged.
bool raiseCounters(QSqlDatabase db, QString *error) {
  QSqlQuery q(db);
  for (const auto &t : kCountedTables) {
    const QString table = QString::fromLatin1(t[0]);
    if (!exec(q, QStringLiteral("select max(") + QLatin1String(t[1]) + QStringLiteral(") from ") + table, error))
      return false;
    if (!q.next() || q.value(0).isNull()) continue;
    const qint64 top = q.value(0).toLongLong();
    q.finish();
    QSqlQuery w(db);
    w.prepare(
        QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?) "
                       "on conflict(tablename) do update set maxkey=max(maxkey,excluded.maxkey)"));
    w.addBindValue(table);
    w.addBindValue(top);
    if (!w.exec()) {
      if (error) *error = w.lastError().text();
      return false;
    }
  }
  return true;
}

// Builds the new file: this program's tables and first rows, then for every
// table the rows on the damaged file's intact pages (SqliteSalvage) and those
// still readable through the shared connection, in place of the first rows. A table nothing can be read from keeps the
// first rows, so that at least the installed administrator can log in again.
bool rebuildInto(const QString &path, RepairReport *report) {
  const OwnerOnlyCreation ownerOnly;  // the new file holds everything the old one did
  const QString conn = QStringLiteral("repair-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
    to.setDatabaseName(path);
    QString why;
    if (!to.open()) {
      why = to.lastError().text();
    } else if (CreateSchema(to, &why)) {
      QSqlDatabase from = DbConnection();
      SqliteSalvage pages;
      const bool pagesRead = pages.load(TheDatabase().FilePath(), nullptr);
      QHash<QString, SqliteSalvage::TableShape> shapes;  // the damaged file's layout, else ours
      for (const QString &table : tablesOf(to)) {
        SqliteSalvage::TableShape shape = TableShapeOf(from, table);
        shapes.insert(table, shape.columns.isEmpty() ? TableShapeOf(to, table) : shape);
      }
      if (pagesRead) pages.read(shapes.values());
      QSqlQuery q(to);
      // Receipt numbers that the damaged file holds twice are copied too;
      // opening the repaired file makes them unique again where it can and
      // names the ones that repeat.
      ok = exec(q, QStringLiteral("drop index ") + QLatin1String(kUniqueBillCodeIndex), &why) &&
           exec(q, QStringLiteral("create index ix_ss_sale_billcode on ss_sale(billcode)"), &why);
      ok = ok && exec(q, QStringLiteral("begin"), &why);
      for (const QString &table : tablesOf(to)) {
        if (!ok) break;
        const QStringList ours = columnsOf(to, table);
        QStringList theirs = columnsOf(from, table);
        if (theirs.isEmpty() && pagesRead) theirs = shapes.value(table).columns;
        QStringList common;
        for (const QString &c : ours)
          if (theirs.contains(c, Qt::CaseInsensitive)) common << c;
        ok = exec(q, QStringLiteral("savepoint one"), &why) && exec(q, QStringLiteral("delete from ") + table, &why);
        TableSalvage salvage;
        int fromPages = 0;
        if (ok && pagesRead && !common.isEmpty())
          ok = InsertSalvagedRows(pages, to, table, shapes.value(table), common, &fromPages, &why);
        if (ok && !common.isEmpty()) salvage = TableCopier(from, to, table, common).run();
        salvage.rows += fromPages;
        if (pagesRead && pages.rows(table).damaged) salvage.readError = true;
        if (common.isEmpty()) salvage.readError = true;
        if (ok && salvage.readError && salvage.rows == 0) {
          ok = exec(q, QStringLiteral("rollback to one"), &why);
          report->unreadableTables << table;
        } else if (salvage.readError) {
          report->damagedTables << table;
        }
        ok = ok && exec(q, QStringLiteral("release one"), &why);
      }
      if (ok && pagesRead)
        ok = AccountSalvage(pages, to, report->unreadableTables, CurrentSession().operatorName, &report->salvage, &why);
      ok = ok && raiseCounters(to, &why) && exec(q, QStringLiteral("commit"), &why);
      if (ok) {
        ok = exec(q, QStringLiteral("pragma integrity_check"), &why) && q.next() &&
             q.value(0).toString() == QLatin1String("ok");
        if (!ok && why.isEmpty()) why = QStringLiteral("新文件检查未通过");
      }
      q.finish();
      ok = ok && CheckDataFile(to, &why);
      q = QSqlQuery();
    }
    if (!ok) report->error = why;
    to.close();
  }
  QSqlDatabase::removeDatabase(conn);
  return ok;
}

// The integrity check of the open data file; true when it says "ok".
bool isHealthy(QString *problems) {
  QSqlQuery q = NewQuery();
  if (!q.exec(QStringLiteral("pragma integrity_check"))) {
    *problems = q.lastError().text();
    return false;
  }
  QStringList lines;
  while (q.next()) lines << q.value(0).toString();
  if (q.lastError().isValid()) lines << q.lastError().text();
  *problems = lines.join(QLatin1Char('\n'));
  return lines == QStringList{QStringLiteral("ok")};
}

}  // namespace

RepairReport RepairDataFile() {
  RepairReport report;
  if (!TheDatabase().IsOpen()) {
    report.error = QStringLiteral("数据库未打开");
    return report;
  }
  QString problems;
  if (isHealthy(&problems)) {
    CompactDataFile();  // as a repair always did; a failure here changes nothing
    report.outcome = RepairReport::Healthy;
    return report;
  }
  const QString candidate = TheDatabase().FilePath() + QStringLiteral(".repair.tmp");
  QFile::remove(candidate);
  if (!rebuildInto(candidate, &report)) {
    QFile::remove(candidate);
    report.outcome = RepairReport::Failed;
    return report;
  }
  const QString kept = SafetyCopyPath(QStringLiteral("修复前"));
  QString why;
  switch (InstallDataFile(candidate, kept, &why)) {
    case SwapResult::Installed:
      report.outcome = RepairReport::Repaired;
      report.damagedCopy = kept;
      report.notes = TheDatabase().OpenNotes();
      break;
    case SwapResult::KeptOld:
      report.outcome = RepairReport::Failed;
      report.error = why;
      break;
    case SwapResult::NotOpen:
      report.outcome = RepairReport::NotOpen;
      report.error = why;
      break;
  }
  return report;
}

QString RepairMessage(const RepairReport &report) {
  const QString sep = QStringLiteral("、");
  switch (report.outcome) {
    case RepairReport::Healthy:
      return QStringLiteral("数据库检查完毕，未发现损坏。");
    case RepairReport::Repaired: {
      QString text = QStringLiteral("修复成功！\n");
      if (!report.damagedTables.isEmpty())
        text += QStringLiteral("\n以下数据表有损坏，已恢复其中能读取的数据：") + report.damagedTables.join(sep);
      if (!report.unreadableTables.isEmpty())
        text += QStringLiteral("\n以下数据表无法读取，已恢复为初始数据：") + report.unreadableTables.join(sep);
      for (const QString &note : report.notes) text += QStringLiteral("\n") + note;
      text += QStringLiteral("\n\n损坏的原数据文件已保存为：") + report.damagedCopy;
      return text + SalvageSummaryText(report.salvage);
    }
    case RepairReport::Failed:
      return QStringLiteral("修复失败！\n\n原因：") + report.error;
    case RepairReport::NotOpen:
      break;
  }
  return QStringLiteral("修复失败！\n\n") + report.error + QStringLiteral("\n请退出系统后再试。");
}
